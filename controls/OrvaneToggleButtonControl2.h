#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The kit's text toggle: a toggle button bound to one parameter, its text centred in a light
    colour with a dot near the right edge, orange while on and light grey while off. */
class OrvaneToggleButtonControl2 : public juce::ToggleButton
{
public:
    /** Draws the text and the dot; hovering and pressing change nothing. */
    class OrvaneLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawToggleButton (juce::Graphics& g,
                               juce::ToggleButton& button,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

        juce::Font font;
    };

    /** Binds the toggle to the parameter with the ID; unbound when the state has none. */
    OrvaneToggleButtonControl2 (juce::AudioProcessorValueTreeState& state, const juce::String& parameterIdToUse);
    ~OrvaneToggleButtonControl2() override;

    /** The text's font, always at height 13. */
    void setFont (juce::Font newFont);

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::String parameterID;
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment;

public:
    OrvaneLookAndFeel customLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneToggleButtonControl2)
};
