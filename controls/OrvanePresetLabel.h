#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset bar's name of the current preset, centred, ending in an ellipsis when too wide. */
class OrvanePresetLabel : public juce::Component
{
public:
    OrvanePresetLabel();
    ~OrvanePresetLabel() override;

    /** Shows the text, repainting even when it is unchanged. */
    void setText (juce::String newText);

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String text { "Default" };

public:
    /** The text's font; the owner assigns it. */
    juce::Font font;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePresetLabel)
};
