/*
 * Sets a JUCE text editor's colours and typed-value settings once, in the constructor;
 * setTextColour can be called again later and leaves the outline and background as they are.
 */
#include "OrvanePopupTextEditor.h"

#include "TypedValueEditing.h"

OrvanePopupTextEditor::OrvanePopupTextEditor() : juce::TextEditor (juce::String(), 0)
{
    initialise();
}

void OrvanePopupTextEditor::initialise()
{
    setTextColour (juce::Colours::white);
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00FFFFFF));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00FFFFFF));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour::fromString ("FF3B032D"));
    TypedValueEditing::applyEditorSettings (*this);
}

void OrvanePopupTextEditor::setTextColour (juce::Colour colour)
{
    setColour (juce::TextEditor::highlightedTextColourId, colour);
    setColour (juce::TextEditor::textColourId, colour);
    // The cast picks the 0 to 255 overload of withAlpha: 0x73 is 115 of 255, about 45 per cent
    // opaque.
    setColour (juce::TextEditor::highlightColourId, colour.withAlpha (juce::uint8 (0x73)));
}
