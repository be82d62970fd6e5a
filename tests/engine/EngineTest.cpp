/*
 * Drives the engine with steady levels, noise and silence, and checks its cutoff, settings,
 * displayed response and output against worked-out values and against ReferenceEngine. Tests of
 * the audio path build an engine, prepare it, apply settings and then run it sample by sample,
 * because the glides and the envelope need samples to settle. The parameterised suites keep their
 * numbers in tables, where each entry reaches its test through GetParam. Random input comes from
 * fixed seeds, so a failure repeats from run to run.
 */
#include "AudioThreadCounter.h"
#include "EngineReferenceModel.h"
#include "Kestrune.h"
#include "NoDenormals.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace
{
/** Feeds a steady level on both channels until everything has settled; returns the cutoff. */
double
settleCutoff (Kestrune& engine, double level, double seconds = 1.0, double sampleRate = 44100.0, double sidechain = 0.0)
{
    for (int n = 0; n < static_cast<int> (seconds * sampleRate); ++n)
    {
        // Both are set anew on each pass because process overwrites them with its output. The
        // opposite signs also check that the detector averages magnitudes: a plain sum of the
        // channels would cancel to silence.
        double l = level, r = -level;
        engine.process (l, r, sidechain, 2);
    }
    return engine.getCutoff();
}

// std::isnormal is false for zero as well as for denormals, infinities and NaN, so zero has to be
// let through separately.
bool isNormalOrZero (double v)
{
    return v == 0.0 || std::isnormal (v);
}

// The same engine runs on after the flip, so the second check also shows that one second is enough
// to travel the whole range from 20 to 20000 Hz.
TEST (Engine, SilenceSweepsToStartAndFlippedToEnd)
{
    Kestrune engine;
    engine.prepare (44100.0);
    EXPECT_NEAR (settleCutoff (engine, 0.0), 20.0, 1e-9);

    engine.setFlip (true);
    EXPECT_NEAR (settleCutoff (engine, 0.0), 20000.0, 1e-6);
}

// One steady input, as linear amplitude rather than dB, with the cutoff it must reach and the
// allowed error in Hz.
struct LevelCase
{
    double level;
    double expectedCutoff;
    double tolerance;
};

class DetectorAndSweep : public testing::TestWithParam<LevelCase>
{
};

TEST_P (DetectorAndSweep, SteadyLevelSettlesTheCutoff)
{
    Kestrune engine;
    engine.prepare (44100.0);
    EXPECT_NEAR (settleCutoff (engine, GetParam().level), GetParam().expectedCutoff, GetParam().tolerance);
}

// With the default 20 to 20000 Hz range, 0.5 is -6.02 dB, which gives 1 - 6.02 / 96 = 0.937 of the
// sweep and about 12968 Hz, inside the 10 Hz tolerance. The level 4.0 is clamped to full scale and
// so ends where 1.0 does, while 1e-6 is -120 dB, below the -96 dB floor, and stays at the start.
INSTANTIATE_TEST_SUITE_P (
    ReferenceLevels,
    DetectorAndSweep,
    testing::Values (LevelCase { 0.00398107170553497, 632.456, 1e-3 }, // -48 dB: the geometric mean
                     LevelCase { 0.5, 12970.0, 10.0 },
                     LevelCase { 1.0, 20000.0, 1e-6 },
                     LevelCase { 4.0, 20000.0, 1e-6 },
                     LevelCase { 1e-6, 20.0, 1e-9 }));

// Full bias is +24 dB, a gain of 10^(24 / 20) = 15.8489. An input of 0.1 then becomes about 1.58,
// which is clamped to 1.0 and drives the cutoff to the end.
TEST (Engine, PositiveBiasLiftsTheDetectedLevel)
{
    Kestrune engine;
    engine.prepare (44100.0);
    engine.setBias (100.0);
    EXPECT_NEAR (engine.getBiasGain().getTargetGain(), 15.8489, 1e-4);
    EXPECT_NEAR (settleCutoff (engine, 0.1), 20000.0, 1e-6);
}

// Each of the two runs lasts a second, so the side-chain glide has faded out the main input before
// the cutoff is read.
TEST (Engine, SidechainReplacesTheMainInputAfterTheGlide)
{
    Kestrune engine;
    engine.prepare (44100.0);
    engine.setSidechain (true);

    // A loud main input with a silent side-chain drives the cutoff to the start.
    EXPECT_NEAR (settleCutoff (engine, 1.0, 1.0, 44100.0, 0.0), 20.0, 1e-6);
    // A quiet main input with a -48 dB side-chain gives the geometric mean.
    EXPECT_NEAR (settleCutoff (engine, 0.0, 1.0, 44100.0, 0.00398107170553497), 632.456, 1e-3);
}

TEST (Engine, MonoInputNeverReadsTheRightChannel)
{
    Kestrune engine;
    engine.prepare (48000.0);
    std::mt19937 rng (2);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);

    for (int n = 0; n < 20000; ++n)
    {
        double l = noise (rng);
        // A NaN makes a stray read visible: once it entered the detector or a filter, it would
        // carry through to the output. The check that l equals r then requires the mono result on
        // both outputs.
        double r = std::numeric_limits<double>::quiet_NaN();
        engine.process (l, r, 0.0, 1);
        ASSERT_TRUE (std::isfinite (l));
        ASSERT_EQ (l, r);
    }
}

// The one percentage goes to both attack and release, which map it differently.
struct TimeCase
{
    double percent, attackMs, releaseMs;
};

class EnvelopeTimes : public testing::TestWithParam<TimeCase>
{
};

TEST_P (EnvelopeTimes, PercentMapsToMilliseconds)
{
    Kestrune engine;
    engine.setAttack (GetParam().percent);
    engine.setRelease (GetParam().percent);
    EXPECT_DOUBLE_EQ (engine.getEnvelope().getAttackMs(), GetParam().attackMs);
    EXPECT_DOUBLE_EQ (engine.getEnvelope().getReleaseMs(), GetParam().releaseMs);
}

// Attack is linear, so 50 percent gives 0.5 * 99 + 1 = 50.5 ms. Release follows the fourth power,
// so 50 percent gives 0.0625 * 9999 + 1 = 625.9375 ms. Both start at 1 ms, not 0.
INSTANTIATE_TEST_SUITE_P (ReferenceTimes,
                          EnvelopeTimes,
                          testing::Values (TimeCase { 0.0, 1.0, 1.0 },
                                           TimeCase { 50.0, 50.5, 625.9375 },
                                           TimeCase { 100.0, 100.0, 10000.0 }));

struct QCase
{
    int slope;
    double resonance, q;
};

class ResonancePerSlope : public testing::TestWithParam<QCase>
{
};

// Both filters must get the same Q and slope, whichever type is selected.
TEST_P (ResonancePerSlope, MoreStagesLessResonancePerStage)
{
    Kestrune engine;
    engine.setSlope (GetParam().slope);
    engine.setResonance (GetParam().resonance);
    EXPECT_DOUBLE_EQ (engine.getHighpass().getQ(), GetParam().q);
    EXPECT_DOUBLE_EQ (engine.getLowpass().getQ(), GetParam().q);
    EXPECT_EQ (engine.getHighpass().getSlope(), GetParam().slope);
    EXPECT_EQ (engine.getLowpass().getSlope(), GetParam().slope);
}

// The resonance is divided by the number of stages before scaling: at slope 2 and 100 percent, 100
// / 3 / 100 * 4.5 + 0.5 = 2.0.
INSTANTIATE_TEST_SUITE_P (ReferenceQ,
                          ResonancePerSlope,
                          testing::Values (QCase { 0, 0.0, 0.5 },
                                           QCase { 0, 50.0, 2.75 },
                                           QCase { 0, 100.0, 5.0 },
                                           QCase { 1, 100.0, 2.75 },
                                           QCase { 2, 100.0, 2.0 },
                                           QCase { 3, 100.0, 1.625 }));

// The reported resonance of 50 would mean a Q of 2.75 at slope 0, yet the filters hold 0.5 until a
// setter runs. The reference model starts the same way, so changing one of them alone would break
// the exact comparison.
TEST (Engine, ConstructionKeepsTheFiltersAtQHalfUntilTheFirstSetting)
{
    Kestrune engine;
    EXPECT_EQ (engine.getResonance(), 50.0);
    EXPECT_EQ (engine.getHighpass().getQ(), 0.5);
    EXPECT_EQ (engine.getHighpass().getCutoff(), 20.0);
    EXPECT_FALSE (engine.getHighpass().isLowpass());
    EXPECT_EQ (engine.getLowpass().getCutoff(), 20000.0);
    EXPECT_TRUE (engine.getLowpass().isLowpass());
}

TEST (Engine, ResponseFollowsTheTypeAtOnce)
{
    Kestrune engine;
    engine.prepare (44100.0);
    // A tenth of a second of signal moves the filters off their initial state before the responses
    // are compared.
    settleCutoff (engine, 0.01, 0.1);

    EXPECT_EQ (engine.getResponseDb (300.0), engine.getHighpass().getResponseDb (300.0));
    // No sample is processed between setType and the read, so the response has to switch directly
    // and not wait for the audio crossfade.
    engine.setType (0);
    EXPECT_EQ (engine.getResponseDb (300.0), engine.getLowpass().getResponseDb (300.0));
    engine.setType (2);
    for (const double f : { 20.0, 1000.0, 19000.0 })
        EXPECT_EQ (engine.getResponseDb (f), 24.0);
}

// Before any audio each bin reads the -96 dB floor, and the reported rate is the whole part of the
// prepared one: 48000.9 becomes 48000.
TEST (Engine, DataSourceAnswersBeforeAndAfterPrepare)
{
    Kestrune engine;
    EXPECT_EQ (engine.getFFTSize(), 1024);
    EXPECT_EQ (engine.getSampleRate(), 44100);
    for (int k = 0; k < 1024; ++k)
        ASSERT_EQ (engine.getBinDb (k), -96.0f);

    engine.prepare (48000.9);
    EXPECT_EQ (engine.getSampleRate(), 48000);
}

// The weight of the selected slope rises from 0 and covers 99 percent of the way in 250 ms. After
// 50 ms it is therefore 1 - 10^(-2 * 50 / 250) = 0.602, and after 500 ms 0.9999.
TEST (Engine, OutputFadesInOverAQuarterSecond)
{
    Kestrune engine;
    engine.prepare (44100.0);
    engine.setType (0);
    // Start now equals the default end, so the cutoff target is 20000 Hz whatever the envelope
    // does and the constant input shows the fade alone.
    engine.setStart (20000.0); // a wide-open low-pass passes the signal at full level

    double first = 0.0, at50ms = 0.0, at250ms = 0.0, at500ms = 0.0;
    for (int n = 0; n < 22050; ++n)
    {
        double l = 1.0, r = 1.0;
        engine.process (l, r, 0.0, 2);
        if (n == 0)
            first = l;
        // Counting from 0, sample 2204 is the 2205th, which completes 50 ms at 44100 Hz.
        if (n == 2204)
            at50ms = l;
        if (n == 11024)
            at250ms = l;
        if (n == 22049)
            at500ms = l;
    }

    EXPECT_LT (std::abs (first), 0.01);
    EXPECT_NEAR (at50ms, 0.602, 0.02);
    EXPECT_NEAR (at250ms, 0.990, 0.01);
    EXPECT_NEAR (at500ms, 1.0, 0.001);
}

struct ModelCase
{
    double sampleRate;
    int slope;
    int numChannels;
};

class MatchesReferenceModel : public testing::TestWithParam<ModelCase>
{
};

// Equality is exact, so even a reordered floating-point expression in the engine can fail here.
// The assertions stop at the first differing sample, since the filter and smoother states carry a
// difference into later ones.
TEST_P (MatchesReferenceModel, BitForBitUnderChangingSettings)
{
    const auto& c = GetParam();
    Kestrune engine;
    ReferenceEngine model;
    engine.prepare (c.sampleRate);
    model.prepare (c.sampleRate);

    std::mt19937 rng (static_cast<unsigned> (c.sampleRate) + static_cast<unsigned> (c.slope));
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::uniform_real_distribution<double> unit (0.0, 1.0);

    // The generic lambda lets one change run on two unrelated classes, which only need setters of
    // the same names.
    auto applyBoth = [&] (auto&& change)
    {
        change (engine);
        change (model);
    };
    applyBoth (
        [&] (auto& e)
        {
            e.setSlope (c.slope);
            e.setResonance (80.0);
            e.setAttack (10.0);
            e.setRelease (30.0);
        });

    for (int n = 0; n < 40000; ++n)
    {
        // Settings change ten times, at samples 1000, 5000 and so on to 37000, in the middle of
        // running glides. The random values are drawn outside the lambda so that engine and model
        // receive identical ones.
        if (n % 4000 == 1000)
        {
            // 20 * 1000^u spreads the frequencies evenly by octave from 20 to 20000 Hz. End may
            // fall below start, which covers downward sweeps too.
            const double start = 20.0 * std::pow (1000.0, unit (rng));
            const double end = 20.0 * std::pow (1000.0, unit (rng));
            const double bias = unit (rng) * 200.0 - 100.0;
            const int type = n % 8000 == 1000 ? 0 : 1;
            const bool flip = unit (rng) > 0.5, sidechain = unit (rng) > 0.7;
            // The draw lies below 1.0, so truncation gives 0 to 3 and never 4.
            const int slope = static_cast<int> (unit (rng) * 4.0);
            const double resonance = unit (rng) * 100.0;
            applyBoth (
                [&] (auto& e)
                {
                    e.setStart (start);
                    e.setEnd (end);
                    e.setBias (bias);
                    e.setType (type);
                    e.setFlip (flip);
                    e.setSidechain (sidechain);
                    e.setSlope (slope);
                    e.setResonance (resonance);
                });
        }

        // A slow swell between 0 and 1, with a period of about 8976 samples, keeps the detected
        // level and the cutoff moving.
        const double envelope = 0.5 + 0.5 * std::sin (n * 0.0007);
        const double l = noise (rng) * envelope, r = noise (rng) * envelope, s = std::abs (noise (rng));
        double el = l, er = r, ml = l, mr = r;
        engine.process (el, er, s, c.numChannels);
        model.process (ml, mr, s, c.numChannels);
        ASSERT_EQ (el, ml) << "sample " << n;
        ASSERT_EQ (er, mr) << "sample " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Settings,
                          MatchesReferenceModel,
                          testing::Values (ModelCase { 44100.0, 0, 2 },
                                           ModelCase { 48000.0, 3, 2 },
                                           ModelCase { 96000.0, 1, 1 },
                                           ModelCase { 32000.0, 2, 2 }));

class OutputStaysClean : public testing::TestWithParam<double>
{
};

TEST_P (OutputStaysClean, NoNaNInfinityOrDenormalAtAnySampleRate)
{
    // As in the plug-in's block callback, denormal arithmetic is flushed for the whole run.
    const ScopedNoDenormals noDenormals;
    const double sampleRate = GetParam();

    // These are the shortest and the longest filter chain, with one and four stages per channel.
    for (const int slope : { 0, 3 })
    {
        Kestrune engine;
        engine.prepare (sampleRate);
        engine.setEnd (20000.0);
        engine.setStart (20.0);
        engine.setResonance (100.0);
        engine.setSlope (slope);
        engine.setAttack (0.0);
        engine.setRelease (0.0);

        std::mt19937 rng (9);
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        const int numSamples = static_cast<int> (sampleRate * 3.0);

        for (int n = 0; n < numSamples; ++n)
        {
            // The run falls into thirds. At 44100 Hz noise starts through the default high-pass,
            // the type changes at sample 44100 with the noise still on, and silence begins at
            // sample 88200.
            if (n == numSamples / 3)
                engine.setType (0);

            // Full-scale noise, then silence so that the filters decay toward zero.
            const bool loud = n < 2 * numSamples / 3;
            double l = loud ? noise (rng) : 0.0;
            double r = loud ? noise (rng) : 0.0;
            engine.process (l, r, 0.0, 2);

            ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << "sample " << n;
            ASSERT_TRUE (isNormalOrZero (l) && isNormalOrZero (r)) << "sample " << n;
            // This allows for resonant gain at full resonance but catches a filter that grows
            // without limit while still finite.
            ASSERT_LT (std::abs (l), 1000.0);
        }

        for (int k = 0; k < 512; ++k)
            ASSERT_TRUE (std::isfinite (engine.getBinDb (k)));
        // At 8000 Hz, 3999 lies just under half the sample rate and 20000 far above it; the
        // display may ask for either and must still get a finite value.
        for (const double f : { 20.0, 1000.0, 3999.0, 20000.0 })
            ASSERT_TRUE (std::isfinite (engine.getResponseDb (f)));
    }
}

INSTANTIATE_TEST_SUITE_P (SampleRates,
                          OutputStaysClean,
                          testing::Values (8000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0));

TEST (Engine, ProcessBlockAndSettersNeverAllocateFreeOrLock)
{
    if (!AudioThreadCounter::isAvailable())
        GTEST_SKIP() << "a sanitizer run-time replaces the counted functions";

    Kestrune engine;
    engine.prepare (48000.0);
    std::mt19937 rng (4);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);

    // Created after the engine's construction and first prepare, so the work of setting up stays
    // outside the counter's lifetime.
    const AudioThreadCounter counter;
    for (int n = 0; n < 48000; ++n) // many analyser frames
    {
        if (n % 5000 == 0)
        {
            engine.setSlope ((n / 5000) % 4);
            engine.setResonance (n % 100);
            engine.setStart (100.0);
            engine.setEnd (5000.0);
            engine.setAttack (20.0);
            engine.setRelease (40.0);
            engine.setBias (10.0);
            engine.setType (n % 2);
        }
        double l = noise (rng), r = noise (rng);
        engine.process (l, r, 0.5, 2);
    }

    // These arrays live on the stack, so the test's own buffers add no allocation to the count.
    std::array<double, 512> left {}, right {}, sidechain {};
    for (int block = 0; block < 100; ++block)
    {
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            left[i] = noise (rng);
            right[i] = noise (rng);
        }
        engine.processBlock (left.data(), right.data(), sidechain.data(), 2, static_cast<int> (left.size()));
    }
    // Preparing again at a new rate falls within the counted span, so it is held to the same rule
    // as the processing calls.
    engine.prepare (96000.0);
    EXPECT_EQ (counter.counts(), AudioThreadCounts {});
}
} // namespace
