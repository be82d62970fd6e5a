#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestrune::test
{
/** The fixed input that the editor's pictures are made from: white noise from a seeded
    generator at about -12 dBFS on both main channels and silence on the side chain. */
class SeededAudio
{
public:
    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;

    explicit SeededAudio (juce::int64 seed = 11);

    /** Fills the next block: the processor's input and output channels, all of them. */
    void fill (juce::AudioBuffer<float>& block);

    /** Prepares the processor at 44.1 kHz with this block size. */
    static void prepare (juce::AudioProcessor& processor);

    /** Runs the given number of blocks through the prepared processor. */
    void process (juce::AudioProcessor& processor, int blocks);

private:
    juce::Random random;
};
} // namespace kestrune::test
