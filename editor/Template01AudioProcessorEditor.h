#pragma once

#include "KestruneEditorComponent.h"
#include "OrvaneResizeCorner.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Template01AudioProcessor;

/** The plug-in's editor window. It lays the main component out at its design size of 420 by
    435 and scales it as a whole by the window's height over 435, from 1x to 3x; the resize
    corner and the host resize it within that range at the design ratio. The factor is kept in
    the plug-in state as "scale_fac_id", so the editor opens again at the size it had. */
class Template01AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit Template01AudioProcessorEditor (Template01AudioProcessor& ownerProcessor);

    /** The same editor whose main component takes its presets from elsewhere. */
    Template01AudioProcessorEditor (Template01AudioProcessor& ownerProcessor,
                                    KestruneEditorComponent::PresetSource presets);

    ~Template01AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    const juce::Identifier scaleId { "scale_fac_id" };
    const int designWidth = 420;
    const int designHeight = 435;
    Template01AudioProcessor& audioProcessor;
    KestruneEditorComponent mainComponent;
    OrvaneResizeCorner resizeCorner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Template01AudioProcessorEditor)
};
