/*
 * Draws a parameter-bound text toggle through its own look-and-feel. The attachment keeps the
 * button's state and the parameter in step, and each paint reads that state to pick the dot's
 * colour. The look-and-feel is a member that the button only points to, so the constructor sets it
 * and the destructor clears it.
 */
#include "OrvaneToggleButtonControl2.h"

namespace
{
const juce::Colour textColour { 0xFFFFF6E6 };
const juce::Colour dotOnColour { 0xFFF9A20C };
const juce::Colour dotOffColour { 0xFFD3D3D3 };
constexpr float textHeight = 13.0f;
} // namespace

void OrvaneToggleButtonControl2::OrvaneLookAndFeel::drawToggleButton (juce::Graphics& g,
                                                                      juce::ToggleButton& button,
                                                                      bool,
                                                                      bool)
{
    const auto width = static_cast<float> (button.getWidth());
    const auto height = static_cast<float> (button.getHeight());

    g.setColour (textColour);
    g.setFont (font);
    g.drawText (
        button.getButtonText(), juce::Rectangle<float> (0.0f, 1.0f, width, height), juce::Justification::centred, true);

    // A dot of diameter 6 centred at (W - H/4 - 2, H/2 + 1), drawn over the text where they meet.
    g.setColour (button.getToggleState() ? dotOnColour : dotOffColour);
    // At 103 by 30 the dot's box starts at (90.5, 13), which puts its centre at (93.5, 16).
    g.fillEllipse (width - height / 4.0f - 5.0f, height / 2.0f - 2.0f, 6.0f, 6.0f);
}

OrvaneToggleButtonControl2::OrvaneToggleButtonControl2 (juce::AudioProcessorValueTreeState& state,
                                                        const juce::String& parameterIdToUse)
    : juce::ToggleButton (juce::String())
    , valueTreeState (state)
    , parameterID (parameterIdToUse)
    , attachment (valueTreeState, parameterID, *this)
{
    setLookAndFeel (&customLookAndFeel);
}

OrvaneToggleButtonControl2::~OrvaneToggleButtonControl2()
{
    // Off the look-and-feel before it goes: the members die after this body.
    setLookAndFeel (nullptr);
}

void OrvaneToggleButtonControl2::setFont (juce::Font newFont)
{
    // Only the typeface and style of the given font survive; its height is replaced.
    customLookAndFeel.font = newFont.withHeight (textHeight);
}
