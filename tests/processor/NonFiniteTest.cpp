#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

// No NaN or infinity ever leaves the plug-in or stays in its state: a sample that is not finite
// counts as silence wherever it enters (main input, side-chain), and the filters stay bounded
// under abusive automation at every sample rate.

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct AbuseCase
{
    double sampleRate;
    int slope;
    int type;
};

std::string caseName (const testing::TestParamInfo<AbuseCase>& info)
{
    return std::to_string (static_cast<int> (info.param.sampleRate)) + "Hz_Slope" + std::to_string (info.param.slope) +
           (info.param.type == 0 ? "_LowPass" : "_HighPass");
}

class AbusiveAutomation : public testing::TestWithParam<AbuseCase>
{
};
} // namespace

// START and END jump between 20 Hz and 20 kHz every 50 ms (together, then against each other) at
// resonance 100 %, on full-scale noise with a pulsing side-chain; now and then NaN or an infinity
// arrives on the main input or the side-chain. The output equals, bit for bit, that of an
// instance that got silence in those samples, is always finite, and stays bounded.
TEST_P (AbusiveAutomation, OutputIsFiniteBoundedAndNonFiniteInputCountsAsSilence)
{
    const auto& c = GetParam();
    constexpr int blockSize = 64;

    Template01AudioProcessor poisoned, clean;
    for (auto* p : { &poisoned, &clean })
    {
        ProcessorDriver driver (*p);
        driver.set (ParameterIds::resonance, 100.0f);
        driver.set (ParameterIds::slope, static_cast<float> (c.slope));
        driver.set (ParameterIds::type, static_cast<float> (c.type));
        driver.set (ParameterIds::input, 12.0f);
        driver.set (ParameterIds::release, 0.0f);
        driver.prepare (c.sampleRate, blockSize);
    }

    std::mt19937 rng (23);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::uniform_int_distribution<int> position (0, blockSize - 1);
    const float poisons[] = { notANumber, infinity, -infinity };

    juce::AudioBuffer<float> a (4, blockSize), b (4, blockSize);
    juce::MidiBuffer midi;
    const auto period = static_cast<long> (0.05 * c.sampleRate);
    const long numSamples = static_cast<long> (3.0 * c.sampleRate);
    float peak = 0.0f;
    long jumps = 0;

    for (long done = 0; done < numSamples; done += blockSize)
    {
        if (done / period >= jumps)
        {
            const bool up = jumps % 2 == 0, apart = (jumps / 8) % 2 == 1;
            for (auto* p : { &poisoned, &clean })
            {
                p->parameterManager.setValue (ParameterIds::start, up ? 20000.0f : 20.0f);
                p->parameterManager.setValue (ParameterIds::end, up != apart ? 20000.0f : 20.0f);
            }
            ++jumps;
        }

        const float pulse = (done / (period * 3)) % 2 == 0 ? 0.9f : 0.0f;
        for (int i = 0; i < blockSize; ++i)
        {
            a.setSample (0, i, noise (rng));
            a.setSample (1, i, noise (rng));
            a.setSample (2, i, pulse);
            a.setSample (3, i, -pulse);
        }
        b.makeCopyOf (a);

        if ((done / blockSize) % 37 == 5)
        {
            const int channel = static_cast<int> ((done / blockSize) % 4);
            const int at = position (rng);
            a.setSample (channel, at, poisons[(done / blockSize) % 3]);
            b.setSample (channel, at, 0.0f);
        }

        poisoned.processBlock (a, midi);
        clean.processBlock (b, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float y = a.getSample (channel, i);
                ASSERT_TRUE (std::isfinite (y)) << "sample " << done + i;
                ASSERT_EQ (y, b.getSample (channel, i)) << "sample " << done + i;
                peak = std::max (peak, std::abs (y));
            }
    }

    // The level this abuse reaches at 44.1 kHz and above (resonant filters whose cutoff jumps ten
    // octaves); lower rates stay within it.
    EXPECT_LT (20.0f * std::log10 (peak), 80.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates,
                          AbusiveAutomation,
                          testing::Values (AbuseCase { 8000.0, 0, 0 },
                                           AbuseCase { 8000.0, 3, 1 },
                                           AbuseCase { 11025.0, 0, 1 },
                                           AbuseCase { 16000.0, 0, 0 },
                                           AbuseCase { 16000.0, 3, 0 },
                                           AbuseCase { 22050.0, 1, 1 },
                                           AbuseCase { 32000.0, 0, 0 },
                                           AbuseCase { 44100.0, 3, 0 },
                                           AbuseCase { 48000.0, 0, 1 },
                                           AbuseCase { 96000.0, 2, 0 },
                                           AbuseCase { 192000.0, 3, 1 }),
                          caseName);

// The largest finite input there is, raised by the input gain: the output is clamped to the largest
// float instead of overflowing to infinity, and once the burst has passed the output is ordinary
// again.
TEST (NonFiniteOutput, HugeInputIsClampedAndTheFiltersResume)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.set (ParameterIds::input, 48.0f);
    driver.set (ParameterIds::resonance, 100.0f);
    driver.prepare (48000.0, 256);

    juce::AudioBuffer<float> buffer (4, 256);
    juce::MidiBuffer midi;
    float lastPeak = 0.0f;

    for (int block = 0; block < 400; ++block)
    {
        buffer.clear();
        for (int i = 0; i < 256; ++i)
        {
            const float x = block == 20 && i < 8 ? (i % 2 == 0 ? FLT_MAX : -FLT_MAX)
                                                 : 0.001f * std::sin (0.05f * static_cast<float> (256 * block + i));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        processor.processBlock (buffer, midi);

        lastPeak = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "block " << block << " sample " << i;
                lastPeak = std::max (lastPeak, std::abs (buffer.getSample (channel, i)));
            }
    }

    // Two seconds later the quiet sine comes through at an ordinary level again.
    EXPECT_GT (lastPeak, 0.0f);
    EXPECT_LT (lastPeak, 10.0f);
}
