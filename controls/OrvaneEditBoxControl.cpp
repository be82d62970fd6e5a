#include "OrvaneEditBoxControl.h"

#include "TypedValueEditing.h"

#include <cmath>

namespace
{
double toSixSignificantDigits (double value)
{
    if (value == 0.0 || !std::isfinite (value))
        return value;

    const double digitsBeforePoint = std::ceil (std::log10 (std::abs (value)));
    const double factor = std::pow (10.0, 6.0 - digitsBeforePoint);
    return std::round (value * factor) / factor;
}
} // namespace

OrvaneEditBoxControl::OrvaneLookAndFeel::OrvaneLookAndFeel() = default;

OrvaneEditBoxControl::OrvaneLookAndFeel::~OrvaneLookAndFeel() = default;

void OrvaneEditBoxControl::OrvaneLookAndFeel::drawRotarySlider (
    juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    if (!showValueText)
        return;

    g.setFont (font);
    g.setColour (textColour);

    auto text = slider.getTextFromValue (slider.getValue());
    if (appendSuffix)
        text += slider.getTextValueSuffix();

    g.drawText (text, slider.getLocalBounds().toFloat(), juce::Justification::centred, false);
}

juce::CaretComponent* OrvaneEditBoxControl::OrvaneLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    return TypedValueEditing::createWhiteCaret (keyFocusOwner);
}

OrvaneEditBoxControl::OrvaneEditBoxControl (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    : juce::Slider (juce::String())
    , valueTreeState (state)
    , parameterID (id)
    , attachment (state, parameterID, *this)
    , textEditor (juce::String(), 0)
{
    setMouseDragSensitivity (112);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setBufferedToImage (true);
    setLookAndFeel (&customLookAndFeel);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setWantsKeyboardFocus (true);

    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00FFFFFF));
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00FFFFFF));
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour::fromString ("FFDCEDFF"));
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colour::fromString ("FFDCEDFF"));
    textEditor.setColour (juce::TextEditor::highlightColourId, juce::Colours::white.withAlpha (juce::uint8 (0x73)));
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00FFFFFF));

    TypedValueEditing::applyEditorSettings (textEditor);

    addAndMakeVisible (textEditor);
    textEditor.setVisible (false);
    textEditor.addListener (this);
    customLookAndFeel.showValueText = true;
}

OrvaneEditBoxControl::~OrvaneEditBoxControl()
{
    setLookAndFeel (nullptr);
}

void OrvaneEditBoxControl::setFont (juce::Font newFont)
{
    customLookAndFeel.font = newFont.withHeight (15.0f);
    textEditor.setFont (newFont.withHeight (15.0f));
}

void OrvaneEditBoxControl::setTextColour (juce::Colour colour)
{
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, colour);
    textEditor.setColour (juce::TextEditor::textColourId, colour);
    customLookAndFeel.textColour = colour;
}

void OrvaneEditBoxControl::resized()
{
    // One unit to the left and one unit short at the bottom.
    textEditor.setBounds (-1, 0, getWidth(), juce::jmax (getHeight() - 1, 0));
}

void OrvaneEditBoxControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (!isEnabled())
        return;

    customLookAndFeel.showValueText = false;
    repaint();

    // The integer part of the value as it reads to six significant digits: a frequency carries
    // single precision, so 2500 Hz comes back as 2499.9995, and its truncated digits would move the
    // value at a commit of the untouched text.
    const double value = toSixSignificantDigits (getValue());

    textEditor.setVisible (true);
    textEditor.setText (juce::String (static_cast<int> (value)), false);
    // The editor selects all of its text as it takes the focus, so typing replaces the number.
    textEditor.grabKeyboardFocus();
}

void OrvaneEditBoxControl::textEditorTextChanged (juce::TextEditor&) {}

void OrvaneEditBoxControl::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commit();
}

void OrvaneEditBoxControl::textEditorEscapeKeyPressed (juce::TextEditor&) {}

void OrvaneEditBoxControl::textEditorFocusLost (juce::TextEditor&)
{
    commit();
}

void OrvaneEditBoxControl::commit()
{
    if (auto* parameter = valueTreeState.getParameter (parameterID))
        TypedValueEditing::setTypedValue (*parameter, static_cast<float> (textEditor.getText().getDoubleValue()));

    // Hiding the focused editor hands the focus to this box; the editor's focus-lost
    // notification then commits the same text once more, which changes nothing.
    textEditor.setVisible (false);
    customLookAndFeel.showValueText = true;
    repaint();
}
