#include "Kestrune.h"
#include "NoDenormals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

// A slope change crossfades over 250 ms from the old slope's output to the new one's, each at its
// own resonance per stage: whatever the resonance, cutoff and input, the output never rises more
// than 1 dB above the louder of the two steady outputs, and it does not click.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int settleSamples = 28800; // 0.6 s: fade-in and resonance settled
constexpr int changeSamples = 38400; // 0.8 s after the change: the crossfade is over
constexpr int windowSamples = 480;   // levels compared over 10 ms windows
constexpr int blockLength = 480;

struct SlopeCase
{
    double cutoff;
    double resonance;
    bool noise; ///< noise, or else a sine on the cutoff
};

/** An engine at a fixed cutoff (START = END) on the low-pass, rendered sample by sample. */
struct FixedCutoffEngine
{
    FixedCutoffEngine (const SlopeCase& c, int slope)
    {
        engine.prepare (sampleRate);
        engine.setType (0);
        engine.setStart (c.cutoff);
        engine.setEnd (c.cutoff);
        engine.setResonance (c.resonance);
        engine.setSlope (slope);
    }

    /** Renders the signal through the engine, switching the slope once if asked. */
    std::vector<double> render (const std::vector<double>& input, int switchAt = -1, int newSlope = 0)
    {
        std::vector<double> left (input), right (input), level (input.size(), 0.0);
        for (int start = 0; start < static_cast<int> (input.size()); start += blockLength)
        {
            if (start == switchAt)
                engine.setSlope (newSlope);
            const auto at = static_cast<size_t> (start);
            engine.processBlock (left.data() + at, right.data() + at, level.data() + at, 2, blockLength);
        }
        return left;
    }

    Kestrune engine;
};

std::vector<double> makeInput (const SlopeCase& c)
{
    std::vector<double> x (settleSamples + changeSamples);
    std::mt19937 rng (17);
    std::normal_distribution<double> noise (0.0, 0.05);
    for (size_t n = 0; n < x.size(); ++n)
        x[n] = c.noise ? noise (rng) : 0.1 * std::sin (2.0 * M_PI * c.cutoff * static_cast<double> (n) / sampleRate);
    return x;
}

double windowPeak (const std::vector<double>& x, size_t from)
{
    double peak = 0.0;
    for (size_t n = from; n < from + windowSamples; ++n)
        peak = std::max (peak, std::abs (x[n]));
    return peak;
}

double largestStep (const std::vector<double>& x, size_t from, size_t to)
{
    double step = 0.0;
    for (size_t n = from + 1; n < to; ++n)
        step = std::max (step, std::abs (x[n] - x[n - 1]));
    return step;
}

class SlopeChange : public testing::TestWithParam<SlopeCase>
{
};

std::string caseName (const testing::TestParamInfo<SlopeCase>& info)
{
    return std::to_string (static_cast<int> (info.param.cutoff)) + "Hz_Resonance" +
           std::to_string (static_cast<int> (info.param.resonance)) + (info.param.noise ? "_Noise" : "_Sine");
}
} // namespace

// Every pair of slopes: an engine switching from one to the other, against two engines that stay at
// either, all fed the same signal. Window by window, the switching engine is never more than 1 dB
// louder than the louder of the two, and it does not click.
TEST_P (SlopeChange, NeverRisesAboveTheLouderSteadyStateByMoreThanOneDecibel)
{
    const ScopedNoDenormals noDenormals;
    const auto& c = GetParam();
    const auto input = makeInput (c);

    std::array<std::vector<double>, 4> steady;
    for (int slope = 0; slope < 4; ++slope)
        steady[static_cast<size_t> (slope)] = FixedCutoffEngine (c, slope).render (input);

    const double bound = std::pow (10.0, 1.0 / 20.0);

    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to)
        {
            if (from == to)
                continue;

            SCOPED_TRACE (testing::Message() << "slope " << from << " to " << to);
            const auto switched = FixedCutoffEngine (c, from).render (input, settleSamples, to);
            const auto& before = steady[static_cast<size_t> (from)];
            const auto& after = steady[static_cast<size_t> (to)];

            for (size_t w = settleSamples; w + windowSamples <= switched.size(); w += windowSamples)
            {
                const double louder = std::max (windowPeak (before, w), windowPeak (after, w));
                ASSERT_LE (windowPeak (switched, w), louder * bound)
                    << "window at " << (w - settleSamples) << " samples";
            }

            // The crossfade's own motion adds a few per cent to the slope of a low, resonant sine at
            // its start; a click is many times the steady step.
            const double steadyStep = std::max (largestStep (before, settleSamples, switched.size()),
                                                largestStep (after, settleSamples, switched.size()));
            EXPECT_LE (largestStep (switched, settleSamples - 1, switched.size()), steadyStep * 1.1);
        }
}

INSTANTIATE_TEST_SUITE_P (CutoffsResonancesAndInputs,
                          SlopeChange,
                          testing::Values (SlopeCase { 40.0, 100.0, false },
                                           SlopeCase { 1000.0, 100.0, false },
                                           SlopeCase { 1000.0, 50.0, false },
                                           SlopeCase { 1000.0, 0.0, false },
                                           SlopeCase { 12000.0, 100.0, false },
                                           SlopeCase { 300.0, 100.0, true },
                                           SlopeCase { 5000.0, 70.0, true }),
                          caseName);
