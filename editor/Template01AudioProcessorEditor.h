/*
 * Declares a JUCE editor whose constructor takes the processor it belongs to. The processor is
 * only forward-declared, so including this header does not pull in its definition.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Template01AudioProcessor;

/** The plug-in's editor window: 420 by 435, for now a plain background. */
class Template01AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int designWidth = 420;
    static constexpr int designHeight = 435;

    explicit Template01AudioProcessorEditor (Template01AudioProcessor& ownerProcessor);
    ~Template01AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Template01AudioProcessorEditor)
};
