#pragma once

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

/** Whether the main output (channels 0 and 1) of a hosted block equals that of the same block
    run through a processor of our own; also counts the samples in which the hosted block differs
    from the block as a processor with default settings left it. */
inline testing::AssertionResult mainOutputsMatch (const juce::AudioBuffer<float>& hosted,
                                                  const juce::AudioBuffer<float>& reference,
                                                  const juce::AudioBuffer<float>& untouched,
                                                  int& samplesThatDifferFromDefaults)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < hosted.getNumSamples(); ++i)
        {
            if (hosted.getSample (channel, i) != reference.getSample (channel, i))
                return testing::AssertionFailure()
                       << "channel " << channel << " sample " << i << ": hosted " << hosted.getSample (channel, i)
                       << ", reference " << reference.getSample (channel, i);

            if (hosted.getSample (channel, i) != untouched.getSample (channel, i))
                ++samplesThatDifferFromDefaults;
        }

    return testing::AssertionSuccess();
}
