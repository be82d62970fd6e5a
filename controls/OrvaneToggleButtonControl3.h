#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The kit's icon toggle: a toggle button bound to one parameter that shows one drawable while
    on and another while off, fitted into its area less a margin. */
class OrvaneToggleButtonControl3 : public juce::ToggleButton
{
public:
    /** Draws the drawable of the current state; hovering and pressing change nothing. The owner
        sets the fields before the toggle is first painted and keeps the drawables alive. */
    class OrvaneLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawToggleButton (juce::Graphics& g,
                               juce::ToggleButton& button,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

        /** Shown while on; not owned. */
        juce::Drawable* onDrawable = nullptr;
        /** Shown while off; not owned. */
        juce::Drawable* offDrawable = nullptr;
        /** The inset on every side, in units. */
        double margin = 0.0;
    };

    /** Binds the toggle to the parameter with the ID; unbound when the state has none. */
    OrvaneToggleButtonControl3 (juce::AudioProcessorValueTreeState& state, const juce::String& parameterIdToUse);
    ~OrvaneToggleButtonControl3() override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::String parameterID;
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment;

public:
    OrvaneLookAndFeel customLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneToggleButtonControl3)
};
