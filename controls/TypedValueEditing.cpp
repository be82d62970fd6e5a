#include "TypedValueEditing.h"

#include <cmath>

namespace TypedValueEditing
{
void applyEditorSettings (juce::TextEditor& editor)
{
    editor.setJustification (juce::Justification::centred);
    editor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (maximumLength, allowedCharacters),
                           true);
    editor.setMultiLine (false);
    editor.setReadOnly (false);
    editor.setWantsKeyboardFocus (true);
    editor.setSelectAllWhenFocused (true);
    editor.setBounds (0, 0, 50, 50);
}

juce::CaretComponent* createWhiteCaret (juce::Component* keyFocusOwner)
{
    auto* caret = new juce::CaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    return caret;
}

void setTypedValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    float normalised = parameter.getNormalisableRange().convertTo0to1 (plainValue);

    // The range's own limit lets a NaN through, and a NaN would reach the engine.
    if (std::isnan (normalised))
        normalised = 0.0f;

    // setValueNotifyingHost in its two steps, with no gesture around them.
    parameter.setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
}
} // namespace TypedValueEditing
