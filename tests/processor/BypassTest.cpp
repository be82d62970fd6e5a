#include "AudioThreadCounter.h"
#include "LayoutCases.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The host's bypass (processBlockBypassed): the engine keeps running under it, and entering and
// leaving it crossfade between the processed output and the dry input over 10 ms.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int fadeSamples = 480; // 10 ms at 48 kHz

struct BypassCase
{
    const char* name;
    std::vector<std::pair<juce::String, float>> settings;
    int blockSize;
};

/** One processor driven through bypass on and off, and one that is never bypassed, on the same
    100 Hz sine at -1 dBFS; records the input and both main outputs (left channel). */
struct BypassRun
{
    explicit BypassRun (const BypassCase& c) : blockSize (c.blockSize), buffer (4, c.blockSize)
    {
        for (auto* p : { &bypassed, &never })
        {
            ProcessorDriver driver (*p);
            for (const auto& [id, plain] : c.settings)
                driver.set (id, plain);
            driver.prepare (sampleRate, blockSize);
        }
    }

    void run (int numBlocks, bool bypass)
    {
        juce::MidiBuffer midi;
        for (int block = 0; block < numBlocks; ++block)
        {
            buffer.clear();
            for (int i = 0; i < blockSize; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 100.0 / sampleRate)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, static_cast<float> (0.891 * std::sin (phase)));

            juce::AudioBuffer<float> copy;
            copy.makeCopyOf (buffer);
            input.insert (input.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);

            if (bypass)
                bypassed.processBlockBypassed (buffer, midi);
            else
                bypassed.processBlock (buffer, midi);
            never.processBlock (copy, midi);

            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            reference.insert (reference.end(), copy.getReadPointer (0), copy.getReadPointer (0) + blockSize);
            rightMatchesLeft =
                rightMatchesLeft && buffer.getSample (1, blockSize - 1) == buffer.getSample (0, blockSize - 1);
        }
    }

    size_t position() const { return output.size(); }

    static float largestStep (const std::vector<float>& x, size_t from, size_t to)
    {
        float step = 0.0f;
        for (size_t i = from + 1; i < to; ++i)
            step = std::max (step, std::abs (x[i] - x[i - 1]));
        return step;
    }

    Template01AudioProcessor bypassed, never;
    int blockSize;
    juce::AudioBuffer<float> buffer;
    double phase = 0.0;
    std::vector<float> input, output, reference;
    bool rightMatchesLeft = true;
};

class HostBypass : public testing::TestWithParam<BypassCase>
{
};

std::string caseName (const testing::TestParamInfo<BypassCase>& info)
{
    return info.param.name;
}
} // namespace

TEST_P (HostBypass, FadesBothWaysOverTheRunningEngine)
{
    BypassRun run (GetParam());
    const int second = static_cast<int> (sampleRate) / run.blockSize;

    run.run (second, false);
    const size_t bypassStart = run.position();
    run.run (second / 2, true);
    const size_t bypassEnd = run.position();
    run.run (second, false);

    // Neither fade steps further from one sample to the next than the steady signals do (the
    // processed output and the dry input), but for the 2 % by which the fade's own slope can
    // add to a blend of two slightly shifted sines.
    const float steadyStep = 1.02f * std::max (BypassRun::largestStep (run.reference, bypassStart - 4800, bypassStart),
                                               BypassRun::largestStep (run.input, 0, run.input.size()));
    EXPECT_LE (BypassRun::largestStep (run.output, bypassStart - 1, bypassStart + 2 * fadeSamples), steadyStep);
    EXPECT_LE (BypassRun::largestStep (run.output, bypassEnd - 1, bypassEnd + 2 * fadeSamples), steadyStep);

    // The fade into the bypass takes 10 ms, after which the input comes out bit for bit.
    EXPECT_NE (run.output[bypassStart + fadeSamples / 2], run.input[bypassStart + fadeSamples / 2]);
    for (size_t i = bypassStart + fadeSamples; i < bypassEnd; ++i)
        ASSERT_EQ (run.output[i], run.input[i]) << "sample " << i;

    // The fade out of it takes 10 ms too, after which the output is that of an instance that was
    // never bypassed, bit for bit: the engine ran on underneath.
    EXPECT_NE (run.output[bypassEnd + fadeSamples / 2], run.reference[bypassEnd + fadeSamples / 2]);
    for (size_t i = bypassEnd + fadeSamples; i < run.output.size(); ++i)
        ASSERT_EQ (run.output[i], run.reference[i]) << "sample " << i;

    EXPECT_TRUE (run.rightMatchesLeft);
}

INSTANTIATE_TEST_SUITE_P (
    Settings,
    HostBypass,
    testing::Values (
        BypassCase { "Defaults", {}, 512 },
        BypassCase { "DarkAndResonant", { { ParameterIds::flip, 1.0f }, { ParameterIds::resonance, 100.0f } }, 512 },
        BypassCase { "SteepHighPass",
                     { { ParameterIds::type, 1.0f }, { ParameterIds::slope, 3.0f }, { ParameterIds::start, 60.0f } },
                     64 },
        BypassCase {
            "OddBlocksAndGains",
            { { ParameterIds::input, 9.0f }, { ParameterIds::output, -12.0f }, { ParameterIds::start, 400.0f } },
            100 }),
    caseName);

// An instance that the host bypasses from its first block passes the input from its first sample,
// and leaving the bypass fades into the engine that ran all along, not into a fade-in from silence.
TEST (HostBypass, FromTheFirstBlockPassesTheInputAndLeavesIntoTheRunningEngine)
{
    BypassRun run ({ "Defaults", {}, 512 });
    const int second = static_cast<int> (sampleRate) / run.blockSize;

    run.run (second, true);
    EXPECT_EQ (run.output, run.input);

    const size_t bypassEnd = run.position();
    run.run (second, false);

    const float steadyStep =
        1.02f * BypassRun::largestStep (run.reference, run.reference.size() - 4800, run.reference.size());
    EXPECT_LE (BypassRun::largestStep (run.output, bypassEnd - 1, bypassEnd + 2 * fadeSamples), steadyStep);
    for (size_t i = bypassEnd + fadeSamples; i < run.output.size(); ++i)
        ASSERT_EQ (run.output[i], run.reference[i]) << "sample " << i;
}

TEST (HostBypass, MonoBusPassesItsOneChannelAndLeavesTheOthers)
{
    Template01AudioProcessor processor;
    ASSERT_TRUE (processor.setBusesLayout (
        makeLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    ProcessorDriver driver (processor);
    driver.prepare (sampleRate, 256);

    juce::AudioBuffer<float> buffer (3, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (channel,
                                  i,
                                  0.25f * static_cast<float> (channel + 1) *
                                      std::sin (0.01f * static_cast<float> (i + 256 * block)));
        const juce::AudioBuffer<float> before (buffer);

        processor.processBlockBypassed (buffer, midi);

        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (buffer.getSample (channel, i), before.getSample (channel, i))
                    << block << " " << channel << " " << i;
    }
}

TEST (HostBypass, BypassedBlocksAllocateNothing)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();
    driver.runSilentBlock();

    juce::AudioBuffer<float> buffer (4, 512);
    buffer.clear();
    juce::MidiBuffer midi;

    for (const bool bypass : { true, true, false, true })
    {
        driver.set (ParameterIds::start, bypass ? 300.0f : 900.0f);
        const AudioThreadCounter counter;
        if (bypass)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        EXPECT_EQ (counter.counts(), AudioThreadCounts {});
    }
}
