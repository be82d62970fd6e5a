/*
 * Checks the building blocks that glide a value towards its target: the time-to-coefficient rule,
 * the plain smoother, the gain stage and the envelope follower. Their process calls take the
 * target by reference and write the smoothed value back, so the loops here set the variable again
 * before each call. Many checks ask for exact equality, because settled stages must not add
 * rounding noise. The rest compare with the exponential curve after a known number of samples.
 */
#include "Smoother.h"
#include "EnvelopeFollower.h"
#include "SmoothedGain.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
struct CoefficientCase
{
    double timeMs;
    double sampleRate;
    double curveConstant;
    double expected;
};

class CoefficientRule : public testing::TestWithParam<CoefficientCase>
{
};

TEST_P (CoefficientRule, MatchesReferenceValue)
{
    const auto& c = GetParam();
    // The tolerance is relative, one part in 100000, because the expected values span several
    // powers of ten.
    EXPECT_NEAR (timeToCoefficient (c.timeMs, c.sampleRate, c.curveConstant), c.expected, c.expected * 1e-5);
}

// The rule is 1 - exp (constant / samples). For 20 ms at 44100 Hz that is 882 samples, and 1 - exp
// (-4.605 / 882) = 0.0052075. A time of zero must give exactly the full step of 1.0 and no
// division by zero.
INSTANTIATE_TEST_SUITE_P (ReferenceValues,
                          CoefficientRule,
                          testing::Values (CoefficientCase { 20.0, 44100.0, -4.605, 0.00520748 },
                                           CoefficientCase { 1.0, 44100.0, -4.605, 0.0991547 },
                                           CoefficientCase { 250.0, 48000.0, -4.605, 3.83676e-4 },
                                           CoefficientCase { 1.0, 44100.0, -1.00239343, 0.0224736 },
                                           CoefficientCase { 100.0, 44100.0, -1.00239343, 2.27274e-4 },
                                           CoefficientCase { 0.0, 44100.0, -4.605, 1.0 }));

// The threshold of 2.22507e-308 lies a little under the smallest normal double, and only
// magnitudes strictly below it become zero.
TEST (FlushDenormal, FlushesOnlyBelowTheDecimalThreshold)
{
    const double smallestNormal = std::numeric_limits<double>::min();

    EXPECT_EQ (flushDenormal (2.2250e-308), 0.0);
    EXPECT_EQ (flushDenormal (-2.2250e-308), 0.0);
    EXPECT_EQ (flushDenormal (std::numeric_limits<double>::denorm_min()), 0.0);
    EXPECT_EQ (flushDenormal (2.22507e-308), 2.22507e-308); // the threshold itself stays
    EXPECT_EQ (flushDenormal (-2.22507e-308), -2.22507e-308);
    EXPECT_EQ (flushDenormal (smallestNormal), smallestNormal);
    EXPECT_EQ (flushDenormal (1e-300), 1e-300);
    // Needs signbit because -0.0 compares equal to 0.0.
    EXPECT_TRUE (std::signbit (flushDenormal (-0.0))); // zero itself is left alone
}

// With no time set, the first call lands on the target at once, and the true result reports that a
// step was taken.
TEST (Smoother, FreshSmootherJumpsToItsTarget)
{
    Smoother smoother;
    double value = 5.0;
    EXPECT_TRUE (smoother.process (value));
    EXPECT_EQ (value, 5.0);
    EXPECT_EQ (smoother.getCurrentValue(), 5.0);
}

TEST (Smoother, TwentyMillisecondsCoverNinetyNinePercent)
{
    Smoother smoother;
    smoother.setSampleRate (44100.0);
    smoother.setTimeMs (20.0);

    double value = 0.0;
    // 882 samples are 20 ms at 44100 Hz, and 1 - exp (-4.605) = 0.98999.
    for (int i = 0; i < 882; ++i)
    {
        value = 1.0;
        smoother.process (value);
    }

    EXPECT_NEAR (value, 0.98999829, 1e-8);
}

TEST (Smoother, TimeZeroLandsExactlyOnTheTarget)
{
    Smoother smoother;
    smoother.setTimeMs (20.0);
    // The nonzero time set first makes sure that zero really replaces an earlier coefficient.
    smoother.setTimeMs (0.0);

    for (const double target : { 0.3, -7.25, 1e6, 0.0 })
    {
        double value = target;
        smoother.process (value);
        EXPECT_EQ (value, target);
    }
}

// A false result tells the caller that the value already equals the target and nothing moved.
TEST (Smoother, SettledSmootherSkipsTheStep)
{
    Smoother smoother;
    smoother.setTimeMs (20.0);
    smoother.setCurrentValue (0.25);

    double value = 0.25;
    EXPECT_FALSE (smoother.process (value));
    EXPECT_EQ (value, 0.25);
}

TEST (Smoother, TinyValuesDecayAndThenFlushToExactZero)
{
    Smoother smoother;
    smoother.setTimeMs (1.0);
    smoother.setCurrentValue (1e-300);

    double previous = 1e-300;
    int steps = 0;
    // The step limit keeps a smoother that sticks at a tiny value from hanging the test.
    while (smoother.getCurrentValue() != 0.0 && steps < 100000)
    {
        double value = 0.0;
        ASSERT_TRUE (smoother.process (value));
        // Values between zero and the threshold must not appear, as they would be slow denormals.
        EXPECT_TRUE (value == 0.0 || value >= denormalThreshold) << value;
        EXPECT_LT (value, previous);
        previous = value;
        ++steps;
    }

    EXPECT_GT (steps, 1);
    EXPECT_EQ (smoother.getCurrentValue(), 0.0);

    double value = 0.0;
    EXPECT_FALSE (smoother.process (value));
}

// A NaN compares unequal to everything, itself included, so it does not count as settled and
// enters the state.
TEST (Smoother, NotANumberTargetIsTakenIn)
{
    Smoother smoother;
    smoother.setTimeMs (20.0);
    double value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE (smoother.process (value));
    EXPECT_TRUE (std::isnan (smoother.getCurrentValue()));
}

TEST (Smoother, SampleRateChangeKeepsTheCurrentValue)
{
    Smoother smoother;
    smoother.setTimeMs (20.0);
    smoother.setCurrentValue (0.7);
    smoother.setSampleRate (96000.0);
    EXPECT_EQ (smoother.getCurrentValue(), 0.7);
    // 20 ms at 96000 Hz are 1920 samples; the new rate must reach the coefficient without touching
    // the value.
    EXPECT_NEAR (smoother.getCoefficient(), 1.0 - std::exp (-4.605 / (20.0 * 0.001 * 96000.0)), 1e-15);
}

// Exact equality over 100 calls shows that the untouched gain is 1.0 itself and not merely close.
TEST (SmoothedGain, NewStageIsExactlyUnity)
{
    SmoothedGain gain;
    for (int i = 0; i < 100; ++i)
    {
        double x = 0.123456789;
        gain.processMono (x);
        EXPECT_EQ (x, 0.123456789);
    }
}

TEST (SmoothedGain, MinusSixDecibelsGlidesOverTwentyMilliseconds)
{
    SmoothedGain gain;
    gain.setSampleRate (44100.0);
    gain.setDb (-6.0);
    EXPECT_NEAR (gain.getTargetGain(), 0.501187, 1e-6);
    EXPECT_EQ (gain.getTargetGain(), std::pow (10.0, -0.3));

    double first = 1.0;
    gain.processMono (first);
    EXPECT_GT (first, 0.99);

    // Counting starts at 1 because the call above was the first of the 882 steps.
    for (int i = 1; i < 882; ++i)
    {
        double x = 1.0;
        gain.processMono (x);
    }

    // 99 % of the way from 1 to 0.501187 after 20 ms.
    EXPECT_NEAR (gain.getCurrentGain(), 1.0 - 0.99 * (1.0 - 0.501187), 1e-3);
}

TEST (SmoothedGain, StereoStepAdvancesOncePerCall)
{
    SmoothedGain mono, stereo;
    mono.setDb (12.0);
    stereo.setDb (12.0);

    for (int i = 0; i < 50; ++i)
    {
        double m = 0.5;
        mono.processMono (m);
        double l = 0.5, r = -0.25;
        stereo.processStereo (l, r);
        EXPECT_EQ (l, m);
        EXPECT_EQ (r, -0.5 * m);
    }
}

TEST (EnvelopeFollower, ZeroTimesFollowTheInputExactly)
{
    EnvelopeFollower envelope;
    envelope.initCoefficients();
    envelope.setAttackMs (0.0);
    envelope.setReleaseMs (0.0);

    // A coefficient of 1 lands on the input up to the rounding of e + (x - e).
    for (const double level : { 0.0, 0.8, 0.2, 1.0, 1e-9, 0.0 })
    {
        double x = level;
        envelope.process (x);
        EXPECT_NEAR (x, level, 1e-16);
    }
}

TEST (EnvelopeFollower, AttackWhileRisingReleaseWhileFalling)
{
    EnvelopeFollower envelope;
    envelope.initCoefficients();
    envelope.setSampleRate (44100.0);
    envelope.setAttackMs (1.0);
    envelope.setReleaseMs (100.0);

    EXPECT_NEAR (envelope.getAttackCoefficient(), 0.0224736, 1e-7);
    EXPECT_NEAR (envelope.getReleaseCoefficient(), 2.27274e-4, 1e-9);

    double x = 1.0;
    envelope.process (x);
    // The envelope starts at 0, so a step to 1 moves it by exactly the attack coefficient.
    EXPECT_EQ (x, envelope.getAttackCoefficient());

    // The very next sample falls, so it moves with the release coefficient.
    const double before = envelope.getCurrentValue();
    x = 0.0;
    envelope.process (x);
    EXPECT_DOUBLE_EQ (x, before - before * envelope.getReleaseCoefficient());

    // One attack time covers one time constant (63.3 %) of a step.
    EnvelopeFollower rising;
    rising.initCoefficients();
    rising.setSampleRate (44100.0);
    rising.setAttackMs (10.0);
    // 441 samples are 10 ms at 44100 Hz, and 1 - exp (-1.00239) = 0.633.
    for (int i = 0; i < 441; ++i)
    {
        x = 1.0;
        rising.process (x);
    }
    EXPECT_NEAR (x, 0.633, 2e-3);
}

TEST (EnvelopeFollower, InputEqualToTheEnvelopeChangesNothing)
{
    EnvelopeFollower envelope;
    envelope.setCurrentValue (0.4);
    double x = 0.4;
    envelope.process (x);
    EXPECT_EQ (x, 0.4);
    EXPECT_EQ (envelope.getCurrentValue(), 0.4);
}

// A NaN is neither above nor below the envelope. Unlike the smoother, the follower keeps its value
// and writes that back, so one bad sample does not stay in the state.
TEST (EnvelopeFollower, NotANumberLeavesTheEnvelope)
{
    EnvelopeFollower envelope;
    envelope.setCurrentValue (0.4);
    double x = std::numeric_limits<double>::quiet_NaN();
    envelope.process (x);
    EXPECT_EQ (x, 0.4);
}
} // namespace
