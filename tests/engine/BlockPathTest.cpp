#include "Kestrune.h"
#include "NoDenormals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// The block path against one Kestrune::process call per sample, over seeded scenarios: noise,
// silence, overload and tones, with settings changed between blocks as the processor's
// hand-over changes them, and blocks cut at odd lengths.
namespace
{
struct Scenario
{
    double sampleRate;
    unsigned seed;
    int numChannels;
    std::vector<int> blockLengths; // cycled through
    int numSamples = 24000;
    // Silences long enough for the envelope to decay below the smallest normal double, run
    // without the processor's flush-to-zero mode so that the engine's own flush is what acts.
    bool longSilences = false;
    // Now and then an input sample so large that the filters run away and are cleared.
    bool runaways = true;
};

/** What a comparison is told after every block. */
struct BlockResult
{
    const std::vector<double>& expectedLeft;
    const std::vector<double>& expectedRight;
    const std::vector<double>& left;
    const std::vector<double>& right;
    int position;
};

/** Runs both engines through the scenario, each block through `perSample` one process() call
    at a time and through `blocked` in one processBlock() call. */
void runScenario (const Scenario& scenario,
                  Kestrune& perSample,
                  Kestrune& blocked,
                  const std::function<void (const BlockResult&)>& compareBlock)
{
    std::optional<ScopedNoDenormals> noDenormals;
    if (!scenario.longSilences)
        noDenormals.emplace();

    std::mt19937 rng (scenario.seed);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    const auto both = [&] (const std::function<void (Kestrune&)>& change)
    {
        change (perSample);
        change (blocked);
    };

    both ([&] (Kestrune& e) { e.prepare (scenario.sampleRate); });
    std::vector<double> left, right, sidechain;
    int position = 0;
    int material = 0;

    for (std::size_t block = 0; position < scenario.numSamples; ++block)
    {
        // A few settings change before most blocks; any of them may come between two runs.
        const bool holding = scenario.longSilences && material == 1;
        const int numChanges = holding ? 0 : static_cast<int> (unit (rng) * 4.0);
        for (int change = 0; change < numChanges; ++change)
        {
            const double v = unit (rng);
            switch (static_cast<int> (unit (rng) * 11.0))
            {
                case 0: both ([&] (Kestrune& e) { e.setStart (20.0 * std::pow (1000.0, v)); }); break;
                case 1: both ([&] (Kestrune& e) { e.setEnd (20.0 * std::pow (1000.0, v)); }); break;
                case 2: both ([&] (Kestrune& e) { e.setSlope (static_cast<int> (v * 4.0)); }); break;
                case 3: both ([&] (Kestrune& e) { e.setType (v > 0.5 ? 1 : 0); }); break;
                case 4: both ([&] (Kestrune& e) { e.setFlip (v > 0.5); }); break;
                case 5: both ([&] (Kestrune& e) { e.setSidechain (v > 0.6); }); break;
                case 6: both ([&] (Kestrune& e) { e.setResonance (v * 100.0); }); break;
                case 7: both ([&] (Kestrune& e) { e.setBias (v * 200.0 - 100.0); }); break;
                case 8: both ([&] (Kestrune& e) { e.setAttack (v * 100.0); }); break;
                case 9: both ([&] (Kestrune& e) { e.setRelease (v * 60.0); }); break;
                default: both ([&] (Kestrune& e) { e.prepare (scenario.sampleRate); }); break;
            }
        }

        if (block % 5 == 0 && !(scenario.longSilences && material == 1 && block % 60 != 0))
        {
            material = static_cast<int> (unit (rng) * 5.0);
            if (scenario.longSilences && material == 1)
                both (
                    [&] (Kestrune& e)
                    {
                        e.setRelease (0.0);
                        e.setSidechain (false);
                    });
        }

        const int length = scenario.blockLengths[block % scenario.blockLengths.size()];
        left.resize (static_cast<std::size_t> (length));
        right.resize (left.size());
        sidechain.resize (left.size());
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            const double n = position + static_cast<int> (i);
            const double envelope = 0.5 + 0.5 * std::sin (n * 0.0009);
            switch (material)
            {
                case 0: // noise under a slow envelope
                    left[i] = noise (rng) * envelope;
                    right[i] = noise (rng) * envelope;
                    break;
                case 1: // digital silence: the detector sits at the floor and the glides settle
                    left[i] = 0.0;
                    right[i] = 0.0;
                    break;
                case 2: // overload, clamped by the detector
                    left[i] = noise (rng) * 3.0;
                    right[i] = -left[i];
                    break;
                case 3: // a quiet tone
                    left[i] = 0.01 * std::sin (n * 0.05);
                    right[i] = 0.01 * std::cos (n * 0.031);
                    break;
                default: // noise with now and then a sample that is not finite, or so large that the filters run away
                {
                    const double pick = unit (rng);
                    const double odd = pick < 0.01                        ? std::numeric_limits<double>::quiet_NaN()
                                       : pick < 0.02                      ? -std::numeric_limits<double>::infinity()
                                       : pick < 0.03 && scenario.runaways ? std::pow (10.0, 99.0 + 4.0 * unit (rng))
                                                                          : noise (rng);
                    left[i] = unit (rng) < 0.5 ? odd : noise (rng);
                    right[i] = unit (rng) < 0.5 ? odd : noise (rng);
                    break;
                }
            }
            sidechain[i] =
                unit (rng) < 0.005 ? std::numeric_limits<double>::infinity() : std::abs (noise (rng)) * envelope;
        }

        auto expectedLeft = left, expectedRight = right;
        for (std::size_t i = 0; i < left.size(); ++i)
            perSample.process (expectedLeft[i], expectedRight[i], sidechain[i], scenario.numChannels);
        blocked.processBlock (left.data(), right.data(), sidechain.data(), scenario.numChannels, length);

        compareBlock ({ expectedLeft, expectedRight, left, right, position });
        position += length;
    }
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

const std::vector<Scenario>& scenarios()
{
    static const std::vector<Scenario> all {
        { 48000.0, 21, 2, { 512 } },
        { 44100.0, 5, 2, { 1, 31, 32, 33, 63, 64, 65, 0, 1000, 129 } },
        { 96000.0, 7, 1, { 17, 256, 3 } },
        { 8000.0, 11, 2, { 64, 13, 128 } },
        { 192000.0, 13, 2, { 480, 7 } },
        { 22050.0, 17, 1, { 33, 95 } },
        { 8000.0, 3, 2, { 256, 77 }, 60000, true },
    };
    return all;
}

struct ExactCase
{
    std::size_t scenario;
    bool avxFilter;
};

class BlockPathExact : public testing::TestWithParam<ExactCase>
{
};

TEST_P (BlockPathExact, MatchesOneCallPerSampleBitForBit)
{
    const auto& c = GetParam();
    if (c.avxFilter && !Kestrune::supportedBlockPathFeatures().avxFilter)
        GTEST_SKIP() << "this processor has no AVX";

    Kestrune perSample, blocked;
    Kestrune::BlockPathFeatures features;
    features.avxFilter = c.avxFilter;
    blocked.setBlockPathFeatures (features);
    ASSERT_EQ (blocked.getBlockPathFeatures().avxFilter, c.avxFilter);

    runScenario (
        scenarios()[c.scenario],
        perSample,
        blocked,
        [&] (const BlockResult& result)
        {
            for (std::size_t i = 0; i < result.left.size(); ++i)
            {
                const int n = result.position + static_cast<int> (i);
                ASSERT_TRUE (sameBits (result.left[i], result.expectedLeft[i]))
                    << "sample " << n << ": " << result.left[i] << " against " << result.expectedLeft[i];
                ASSERT_TRUE (sameBits (result.right[i], result.expectedRight[i]))
                    << "sample " << n << ": " << result.right[i] << " against " << result.expectedRight[i];
            }

            // What the displays read agrees too: the coefficient set published for the
            // block's last sample and the cutoff.
            for (const bool lowpass : { false, true })
            {
                const auto& expected = (lowpass ? perSample.getLowpass() : perSample.getHighpass()).getCoefficients();
                const auto& actual = (lowpass ? blocked.getLowpass() : blocked.getHighpass()).getCoefficients();
                for (std::size_t chain = 0; chain < expected.size(); ++chain)
                {
                    ASSERT_TRUE (sameBits (actual[chain].b0, expected[chain].b0));
                    ASSERT_TRUE (sameBits (actual[chain].b1, expected[chain].b1));
                    ASSERT_TRUE (sameBits (actual[chain].a1, expected[chain].a1));
                    ASSERT_TRUE (sameBits (actual[chain].a2, expected[chain].a2));
                }
            }
            ASSERT_TRUE (sameBits (blocked.getHighpass().getCutoff(), perSample.getHighpass().getCutoff()));
            ASSERT_TRUE (sameBits (blocked.getResponseDb (1000.0), perSample.getResponseDb (1000.0)));
            ASSERT_TRUE (sameBits (blocked.getEnvelope().getCurrentValue(), perSample.getEnvelope().getCurrentValue()));
        });

    for (int k = 0; k < 1024; ++k)
        ASSERT_TRUE (sameBits (blocked.getBinDb (k), perSample.getBinDb (k))) << "bin " << k;
}

std::vector<ExactCase> exactCases()
{
    std::vector<ExactCase> cases;
    for (std::size_t s = 0; s < scenarios().size(); ++s)
        for (const bool avx : { false, true })
            cases.push_back ({ s, avx });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Scenarios,
                          BlockPathExact,
                          testing::ValuesIn (exactCases()),
                          [] (const testing::TestParamInfo<ExactCase>& param)
                          {
                              const auto& s = scenarios()[param.param.scenario];
                              return std::to_string (static_cast<int> (s.sampleRate)) + "Hz_seed" +
                                     std::to_string (s.seed) + (param.param.avxFilter ? "_avx" : "_sse2");
                          });

//==============================================================================
// With vector maths the logarithm, power of two, sine and cosine differ from the C library's in
// their last bits; the block path must stay within these bounds of the per-sample path.
constexpr double outputTolerance = 1.0e-9; // absolute, far below a float sample's resolution
constexpr double responseToleranceDb = 1.0e-9;
constexpr double binToleranceDb = 0.01; // wherever the bin is above binFloorDb
constexpr float binFloorDb = -90.0f;

/** The response query's tolerance: 1e-9 dB where the query frequency and the cutoff are both at
    least a fiftieth of the sample rate. Below, the Part's formulas subtract nearly equal terms
    (the magnitude's numerator or denominator falls with the fourth power of the frequency or the
    cutoff, while its terms stay near 1), and a change in the last bit of a sine or cosine moves
    the per-sample path's own answer by about 1e-15 dB times the fourth power of the sample rate
    over the lower of the two, up to tenths of a dB at 20 Hz and 176.4 kHz. */
double responseToleranceAt (double frequency, double cutoff, double sampleRate)
{
    const double ratio = std::min (frequency, cutoff) / sampleRate;
    return ratio >= 0.02 ? responseToleranceDb : responseToleranceDb + 1.0e-15 / std::pow (ratio, 4.0);
}

class BlockPathVectorMath : public testing::TestWithParam<double>
{
};

TEST_P (BlockPathVectorMath, StaysWithinBoundsOfOneCallPerSample)
{
    if (!Kestrune::supportedBlockPathFeatures().vectorMath)
        GTEST_SKIP() << "no vector maths in this build or on this processor";

    const double sampleRate = GetParam();
    for (const int numChannels : { 2, 1 })
    {
        Kestrune perSample, blocked;
        const auto features = Kestrune::supportedBlockPathFeatures();
        blocked.setBlockPathFeatures (features);
        ASSERT_TRUE (blocked.getBlockPathFeatures().vectorMath);

        const Scenario scenario { sampleRate,  static_cast<unsigned> (sampleRate) + static_cast<unsigned> (numChannels),
                                  numChannels, { 512, 1, 33, 100, 7, 256 },
                                  40000,       false,
                                  false };
        double largestError = 0.0, largestResponseError = 0.0, largestStrictResponseError = 0.0;
        int strictResponsePoints = 0;

        runScenario (
            scenario,
            perSample,
            blocked,
            [&] (const BlockResult& result)
            {
                for (std::size_t i = 0; i < result.left.size(); ++i)
                {
                    largestError = std::max ({ largestError,
                                               std::abs (result.left[i] - result.expectedLeft[i]),
                                               std::abs (result.right[i] - result.expectedRight[i]) });
                    ASSERT_LE (largestError, outputTolerance) << "sample " << result.position + static_cast<int> (i);
                }

                const auto& reference = perSample.getType() == 0 ? perSample.getLowpass() : perSample.getHighpass();
                for (const double frequency : { 20.0, 60.0, 250.0, 1000.0, 3000.0, 6000.0, 10000.0, 15000.0 })
                {
                    const double expected = perSample.getResponseDb (frequency);
                    const double error = std::abs (blocked.getResponseDb (frequency) - expected);
                    largestResponseError = std::max (largestResponseError, error);
                    const double tolerance = responseToleranceAt (frequency, reference.getCutoff(), sampleRate);
                    if (tolerance == responseToleranceDb)
                    {
                        ++strictResponsePoints;
                        largestStrictResponseError = std::max (largestStrictResponseError, error);
                    }
                    ASSERT_LE (error, tolerance)
                        << frequency << " Hz, " << expected << " dB, cutoff " << reference.getCutoff();
                }
            });

        int comparedBins = 0;
        double largestBinError = 0.0;
        for (int k = 0; k < 1024; ++k)
        {
            const float expected = perSample.getBinDb (k);
            if (expected <= binFloorDb)
                continue;
            ++comparedBins;
            largestBinError =
                std::max (largestBinError, static_cast<double> (std::abs (blocked.getBinDb (k) - expected)));
            EXPECT_NEAR (blocked.getBinDb (k), expected, binToleranceDb) << "bin " << k;
        }

        // The bounds were tested where they bite.
        EXPECT_GT (comparedBins, 100);
        EXPECT_GT (strictResponsePoints, 50);
        // The largest deviations, for the record (--gtest_output=xml shows them).
        const auto record = [numChannels] (const std::string& name, double value)
        {
            std::ostringstream text;
            text << value;
            RecordProperty (name + "_" + std::to_string (numChannels) + "ch", text.str());
        };
        record ("largest_output_error", largestError);
        record ("largest_response_error_db", largestResponseError);
        record ("largest_strict_response_error_db", largestStrictResponseError);
        record ("largest_bin_error_db", largestBinError);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Rates,
    BlockPathVectorMath,
    testing::Values (
        8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0),
    [] (const testing::TestParamInfo<double>& param)
    { return std::to_string (static_cast<int> (param.param)) + "Hz"; });
} // namespace
