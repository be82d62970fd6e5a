/*
 * Feeds a processor with repeatable noise: the same seed and block sizes give the same samples.
 * The generator's position carries over from one fill() to the next, and prepare() must have run
 * on a processor before process().
 */
#include "SeededAudio.h"

namespace kestrune::test
{
SeededAudio::SeededAudio (juce::int64 seed) : random (seed) {}

void SeededAudio::fill (juce::AudioBuffer<float>& block)
{
    block.clear();

    for (int sample = 0; sample < block.getNumSamples(); ++sample)
    {
        // nextFloat() lies in [0, 1), so a draw of 0.75 gives 0.125. One draw serves both
        // channels.
        const float noise = 0.25f * (2.0f * random.nextFloat() - 1.0f);

        for (int channel = 0; channel < std::min (2, block.getNumChannels()); ++channel)
            block.setSample (channel, sample, noise);
    }
}

void SeededAudio::prepare (juce::AudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void SeededAudio::process (juce::AudioProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> block (
        std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;

    for (int index = 0; index < blocks; ++index)
    {
        fill (block);
        processor.processBlock (block, midi);
    }
}
} // namespace kestrune::test
