/*
 * Tests BiquadCascade from three sides: the coefficients in its sections, the gain that
 * getResponseDb calculates, and the audio that process returns. Slope 0 to 3 selects one to four
 * identical stages, whose outputs are mixed by smoothed weights. The response query follows a
 * slope change at once while the audio crossfades, so tests that compare the two must first let
 * the weights settle. Most of the expected values come from the filter formulas or from the fade
 * law 1 - e^(-4.605 t / 0.25 s).
 */
#include "BiquadCascade.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace
{
// The cascade holds a mutex; this builds one in place instead of copying.
void configure (
    BiquadCascade& cascade, bool lowpass, double cutoff, double q, double sampleRate = 44100.0, int slope = 0)
{
    // The cutoff is set last, when the mode, Q and sample rate that its coefficients depend on are
    // in place.
    cascade.setLowpass (lowpass);
    cascade.setSlope (slope);
    cascade.setQ (q);
    cascade.setSampleRate (sampleRate);
    cascade.setCutoff (cutoff);
}

// The input has amplitude 1, so the left output's peak is the gain itself. The cascade must have
// coefficients, since silence would give log10 (0). State and weights carry over from earlier
// calls, which lets a test measure again after changing the slope.
double measureGainDb (BiquadCascade& cascade, double frequency, double sampleRate)
{
    // Settle the slope weights and the filter, then measure the steady-state peak.
    const double w = 2.0 * M_PI * frequency / sampleRate;
    double peak = 0.0;
    const int settle = static_cast<int> (sampleRate * 2.0);
    const int measure = static_cast<int> (sampleRate * 0.5);

    for (int n = 0; n < settle + measure; ++n)
    {
        double l = std::sin (w * n), r = l;
        cascade.process (l, r);
        if (n >= settle)
            peak = std::max (peak, std::abs (l));
    }

    return 20.0 * std::log10 (peak);
}

TEST (BiquadCascade, WithoutCoefficientUpdateOutputsSilence)
{
    BiquadCascade cascade;
    // At 44.1 kHz a stage weight would be almost fully open after 20000 samples, so lasting
    // silence comes from the unset coefficients and not from the fade-in.
    for (int i = 0; i < 20000; ++i)
    {
        double l = 1.0, r = -1.0;
        cascade.process (l, r);
        ASSERT_EQ (l, 0.0);
        ASSERT_EQ (r, 0.0);
    }
}

struct CoefficientCase
{
    bool lowpass;
    double b0, b1, a1, a2;
};

class CookbookCoefficients : public testing::TestWithParam<CoefficientCase>
{
};

TEST_P (CookbookCoefficients, OneKilohertzAtQHalf)
{
    const auto& c = GetParam();
    BiquadCascade cascade;
    configure (cascade, c.lowpass, 1000.0, 0.5);

    for (int i = 0; i < 8; ++i)
    {
        const auto& s = cascade.getSection (i);
        EXPECT_NEAR (s.b0, c.b0, std::abs (c.b0) * 1e-5);
        // Both filter types have symmetric outer taps; b1 is 2 * b0 for the low-pass and -2 * b0
        // for the high-pass, and the feedback terms are the same.
        EXPECT_EQ (s.b2, s.b0);
        EXPECT_NEAR (s.b1, c.b1, std::abs (c.b1) * 1e-5);
        EXPECT_NEAR (s.a1, c.a1, std::abs (c.a1) * 1e-5);
        EXPECT_NEAR (s.a2, c.a2, std::abs (c.a2) * 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P (LowAndHighPass,
                          CookbookCoefficients,
                          testing::Values (CoefficientCase { true, 0.00457866, 0.00915731, -1.78919, 0.807508 },
                                           CoefficientCase { false, 0.899175, -1.79835, -1.78919, 0.807508 }));

struct QCase
{
    double q;
    double equivalentQ;
};

class BandwidthForm : public testing::TestWithParam<QCase>
{
};

// The bandwidth is 1 / q octaves, and 1 / Qe = 2^(1 / (2q)) - 2^(-1 / (2q)). For q = 0.5 that is 2
// - 0.5 = 1.5, so Qe = 0.6667.
TEST_P (BandwidthForm, QActsAsReciprocalBandwidthInOctaves)
{
    // alpha = (1 - a2) / (1 + a2), and alpha = sin(w0) / (2 Qe).
    const double cutoff = 3000.0, sampleRate = 48000.0;
    BiquadCascade cascade;
    configure (cascade, true, cutoff, GetParam().q, sampleRate);

    // The stored a2 is already divided by a0 = 1 + alpha, making it (1 - alpha) / (1 + alpha),
    // which the next line inverts.
    const double a2 = cascade.getSection (0).a2;
    const double alpha = (1.0 - a2) / (1.0 + a2);
    const double qe = std::sin (cutoff * 2.0 * M_PI / sampleRate) / (2.0 * alpha);
    EXPECT_NEAR (qe, GetParam().equivalentQ, GetParam().equivalentQ * 1e-5);
}

INSTANTIATE_TEST_SUITE_P (ReferenceValues,
                          BandwidthForm,
                          testing::Values (QCase { 0.5, 0.666667 }, QCase { 1.0, 1.41421 }, QCase { 5.0, 7.20770 }));

TEST (BiquadCascade, ResponseQueryReferenceValues)
{
    BiquadCascade cascade;
    configure (cascade, true, 1000.0, 0.5);

    // At the cutoff a stage's gain equals its Qe: 20 log10 (0.66667) = -3.5218 dB.
    EXPECT_NEAR (cascade.getResponseDb (1000.0), -3.52183, 1e-4);
    EXPECT_NEAR (cascade.getResponseDb (2000.0), -12.6341, 1e-4);

    const double single = cascade.getResponseDb (1000.0);
    cascade.setSlope (3);
    EXPECT_NEAR (cascade.getResponseDb (1000.0), -14.0873, 1e-4);
    // Identical stages in series multiply their gains, so the decibels add up: four times -3.52183
    // is -14.0873.
    EXPECT_DOUBLE_EQ (cascade.getResponseDb (1000.0), 4.0 * single);
}

struct ResponseCase
{
    bool lowpass;
    int slope;
    double cutoff, q, frequency, sampleRate;
};

class ResponseAgainstAudio : public testing::TestWithParam<ResponseCase>
{
};

TEST_P (ResponseAgainstAudio, QueryMatchesTheMeasuredSteadyStateGain)
{
    const auto& c = GetParam();
    BiquadCascade cascade;
    configure (cascade, c.lowpass, c.cutoff, c.q, c.sampleRate, c.slope);

    const double measured = measureGainDb (cascade, c.frequency, c.sampleRate);
    EXPECT_NEAR (measured, cascade.getResponseDb (c.frequency), 0.05);
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          ResponseAgainstAudio,
                          testing::Values (ResponseCase { true, 0, 1000.0, 0.5, 1000.0, 44100.0 },
                                           ResponseCase { true, 3, 1000.0, 0.5, 1500.0, 44100.0 },
                                           ResponseCase { false, 1, 2000.0, 5.0, 2000.0, 48000.0 },
                                           ResponseCase { false, 2, 500.0, 2.0, 300.0, 96000.0 },
                                           ResponseCase { true, 0, 5000.0, 5.0, 5000.0, 44100.0 }));

TEST (BiquadCascade, SlopeChangeCrossfadesTheOutputButNotTheQuery)
{
    BiquadCascade cascade;
    configure (cascade, true, 1000.0, 0.5);
    const double single = cascade.getResponseDb (1500.0);
    const double singleGain = measureGainDb (cascade, 1500.0, 44100.0);

    cascade.setSlope (3);
    EXPECT_DOUBLE_EQ (cascade.getResponseDb (1500.0), 4.0 * single);

    // Shortly after the change the output still carries mostly the single stage.
    const double w = 2.0 * M_PI * 1500.0 / 44100.0;
    double peak = 0.0;
    for (int n = 0; n < 441; ++n) // 10 ms
    {
        double l = std::sin (w * n), r = l;
        cascade.process (l, r);
        peak = std::max (peak, std::abs (l));
    }
    // A weight covers about 17 % of its way in 10 ms, so the old stage still counts for about
    // 0.83, or -1.6 dB, inside the 3 dB margin.
    EXPECT_GT (20.0 * std::log10 (peak), singleGain - 3.0);

    EXPECT_NEAR (measureGainDb (cascade, 1500.0, 44100.0), 4.0 * single, 0.05);
}

TEST (BiquadCascade, SteadyInputFadesInWithTheSelectedWeight)
{
    BiquadCascade cascade;
    configure (cascade, false, 20.0, 0.5);

    double l = 0.0, r = 0.0;
    for (int n = 0; n < 11025; ++n)
    {
        l = 1.0;
        r = 1.0;
        cascade.process (l, r);
        if (n == 0)
        {
            // The fade starts from zero, so even a full-scale first sample must not produce a
            // jump.
            EXPECT_LT (std::abs (l), 0.01);
        }
    }

    // 11025 samples are 0.25 s, and 1 - e^(-4.605) = 0.9899983.
    EXPECT_NEAR (cascade.getSlopeSelector().getWeight (0).getCurrentValue(), 0.98999830, 1e-8);
    for (int stage = 1; stage < 4; ++stage)
        EXPECT_EQ (cascade.getSlopeSelector().getWeight (stage).getCurrentValue(), 0.0);
}

// The weights advance with each process call whatever the input, so silence is enough to follow
// them at 10, 50 and 250 ms.
TEST (BiquadCascade, FadeInMilestonesAtFortyFourKilohertz)
{
    BiquadCascade cascade;
    configure (cascade, true, 1000.0, 0.5);
    const auto& weight = cascade.getSlopeSelector().getWeight (0);

    for (int n = 1; n <= 11025; ++n)
    {
        double l = 0.0, r = 0.0;
        cascade.process (l, r);
        if (n == 441)
        {
            EXPECT_NEAR (weight.getCurrentValue(), 0.168, 1e-3);
        }
        if (n == 2205)
        {
            EXPECT_NEAR (weight.getCurrentValue(), 0.602, 1e-3);
        }
    }
    EXPECT_NEAR (weight.getCurrentValue(), 0.990, 1e-3);
}

TEST (BiquadCascade, MovingTheCutoffKeepsTheState)
{
    BiquadCascade cascade;
    configure (cascade, true, 1000.0, 1.0);

    for (int n = 0; n < 100; ++n)
    {
        double l = std::sin (n * 0.1), r = std::cos (n * 0.1);
        cascade.process (l, r);
    }

    // Holds copies, so the values from before the cutoff change remain available for comparison.
    std::array<BiquadSection, 8> before {};
    for (int i = 0; i < 8; ++i)
        before[static_cast<std::size_t> (i)] = cascade.getSection (i);

    cascade.setCutoff (3000.0);

    for (int i = 0; i < 8; ++i)
    {
        const auto& s = cascade.getSection (i);
        const auto& b = before[static_cast<std::size_t> (i)];
        // The filter history must survive a cutoff change; clearing it would cause a click while
        // the control moves.
        EXPECT_EQ (s.x1, b.x1);
        EXPECT_EQ (s.x2, b.x2);
        EXPECT_EQ (s.y1, b.y1);
        EXPECT_EQ (s.y2, b.y2);
        EXPECT_NE (s.b0, b.b0);
    }
}

TEST (BiquadCascade, ChannelsAreIndependent)
{
    BiquadCascade cascade;
    configure (cascade, false, 200.0, 5.0, 44100.0, 3);

    std::mt19937 rng (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int n = 0; n < 20000; ++n)
    {
        double l = noise (rng), r = 0.0;
        cascade.process (l, r);
        // Exact zero is required, because any state shared between the channels would leak the
        // left noise into the right.
        ASSERT_EQ (r, 0.0);
    }
}

TEST (BiquadCascade, SlopeOutsideTheRangeFadesToSilence)
{
    BiquadCascade cascade;
    configure (cascade, true, 1000.0, 0.5);
    for (int n = 0; n < 20000; ++n)
    {
        double l = 1.0, r = 1.0;
        cascade.process (l, r);
    }

    // No stage matches 7, so all four weights head for zero. After one second about e^(-18.4) =
    // 1e-8 of the old output is left.
    cascade.setSlope (7);
    double l = 0.0;
    for (int n = 0; n < 44100; ++n)
    {
        l = 1.0;
        double r = 1.0;
        cascade.process (l, r);
    }
    EXPECT_LT (std::abs (l), 1e-6);
}

TEST (BiquadCascade, CutoffAboveNyquistStaysStable)
{
    // At 32 kHz a 20 kHz cutoff lies above half the sample rate; unlimited, the sections'
    // poles leave the unit circle and the output grows without bound within milliseconds.
    struct Setting
    {
        int slope;
        double q; // the engine's highest q for that slope
    };

    // Every rate here puts 20 kHz above half the sample rate. At 32 kHz an unlimited w0 would be
    // 1.25 pi with a negative sine; at q = 5 alpha would be about -0.049 and a2 about 1.10, beyond
    // the stability limit of 1.
    for (const double sampleRate : { 8000.0, 22050.0, 32000.0 })
    {
        for (const auto setting : { Setting { 0, 5.0 }, Setting { 3, 1.625 } })
        {
            for (const bool lowpass : { true, false })
            {
                BiquadCascade cascade;
                configure (cascade, lowpass, 20000.0, setting.q, sampleRate, setting.slope);

                std::mt19937 rng (1);
                std::uniform_real_distribution<double> noise (-1.0, 1.0);
                double peak = 0.0;
                for (int n = 0; n < static_cast<int> (sampleRate) * 2; ++n)
                {
                    double l = noise (rng), r = noise (rng);
                    cascade.process (l, r);
                    ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << sampleRate;
                    peak = std::max ({ peak, std::abs (l), std::abs (r) });
                }
                // The bound leaves room for resonance: the gain at the cutoff is about 7.2 for the
                // first setting and 2.33^4, about 29, for the second.
                EXPECT_LT (peak, 100.0) << sampleRate;
            }
        }
    }
}

// 12000 Hz at a rate of 8000 Hz is one full turn past 4000 Hz, so it lands on the same low-pass
// zero. An unguarded logarithm would return minus infinity there.
TEST (BiquadCascade, ResponseAtAZeroOfTheFilterIsFinite)
{
    // Half the sample rate is the low-pass zero and 0 Hz the high-pass zero; the display
    // asks for frequencies up to 20 kHz whatever the sample rate.
    for (const auto& [lowpass, frequency] :
         { std::pair { true, 4000.0 }, std::pair { false, 0.0 }, std::pair { true, 12000.0 } })
    {
        BiquadCascade cascade;
        configure (cascade, lowpass, 1000.0, 0.5, 8000.0, 3);
        const double db = cascade.getResponseDb (frequency);
        EXPECT_TRUE (std::isfinite (db)) << frequency;
        EXPECT_LT (db, -200.0) << frequency;
    }
}

TEST (BiquadCascade, CutoffLimitChangesNothingFromFortyFourKilohertzUp)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        BiquadCascade cascade;
        configure (cascade, true, 20000.0, 0.5, sampleRate);

        // Uses the class's own twoPi, so the tight 1e-12 comparison does not hinge on how the
        // constant is written.
        const double w0 = 20000.0 * BiquadCascade::twoPi / sampleRate;
        const double c = std::cos (w0);
        const double a2 = cascade.getSection (0).a2;
        const double alpha = (1.0 - a2) / (1.0 + a2);
        // alpha is recovered from a2, leaving a1 to reveal the cosine of the cutoff actually used;
        // a cutoff limited below 20 kHz would shift it.
        EXPECT_NEAR (cascade.getSection (0).a1, -2.0 * c / (1.0 + alpha), 1e-12);
    }
}
} // namespace
