/*
 * Draws a parameter-bound toggle as one of two borrowed drawables, picked by the button's state at
 * each paint. The attachment moves that state with the parameter; the look-and-feel holds the
 * pointers and the margin, and is detached before it is destroyed.
 */
#include "OrvaneToggleButtonControl3.h"

void OrvaneToggleButtonControl3::OrvaneLookAndFeel::drawToggleButton (juce::Graphics& g,
                                                                      juce::ToggleButton& button,
                                                                      bool,
                                                                      bool)
{
    const auto inset = static_cast<float> (margin);
    // A 16 by 16 toggle with margin 4 leaves 8 by 8 at (4, 4). A toggle narrower than twice the
    // margin gets a width of 0, not a negative one.
    const juce::Rectangle<float> area (inset,
                                       inset,
                                       std::max (static_cast<float> (button.getWidth()) - 2.0f * inset, 0.0f),
                                       std::max (static_cast<float> (button.getHeight()) - 2.0f * inset, 0.0f));

    // Nothing while the state's drawable is unset.
    if (auto* drawable = button.getToggleState() ? onDrawable : offDrawable)
        drawable->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

OrvaneToggleButtonControl3::OrvaneToggleButtonControl3 (juce::AudioProcessorValueTreeState& state,
                                                        const juce::String& parameterIdToUse)
    : juce::ToggleButton (juce::String())
    , valueTreeState (state)
    , parameterID (parameterIdToUse)
    , attachment (valueTreeState, parameterID, *this)
{
    setLookAndFeel (&customLookAndFeel);
}

OrvaneToggleButtonControl3::~OrvaneToggleButtonControl3()
{
    // Off the look-and-feel before it goes: the members die after this body.
    setLookAndFeel (nullptr);
}
