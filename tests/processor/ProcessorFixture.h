#pragma once

#include "ParameterTable.h"
#include "Template01AudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Drives a processor the way a host does: prepare, then blocks of a buffer that holds the
    main channels followed by the side-chain channels. */
struct ProcessorDriver
{
    explicit ProcessorDriver (Template01AudioProcessor& p) : processor (p) {}

    void prepare (double sampleRate = 48000.0, int blockSize = 512)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** One block of silence on every channel. */
    void runSilentBlock (int numSamples = 64)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (1, numBufferChannels()), numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    int numBufferChannels() const
    {
        return juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    }

    void set (const juce::String& id, float plainValue) { processor.parameterManager.setValue (id, plainValue); }
    float value (const juce::String& id) const { return processor.parameterManager.getValue (id); }
    float normalised (const juce::String& id) const { return processor.parameterManager.getValueNormalised (id); }

    Template01AudioProcessor& processor;
};
