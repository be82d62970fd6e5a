/*
 * Feeds known signals into SpectrumAnalyser one sample at a time and compares the smoothed bins
 * with closed-form values. Bins change only when a frame of 1024 samples is full, and each then
 * moves towards its new magnitude by the smoothing coefficient. The expected numbers therefore
 * depend on the count of whole frames and on the sample rate set beforehand.
 */
#include "Analyser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace
{
// A whole number of cycles fits into 1024 samples, so restarting the phase at each frame leaves no
// jump, not even between calls.
void pushSineFrames (SpectrumAnalyser& analyser, int bin, int frames)
{
    for (int n = 0; n < frames * 1024; ++n)
        analyser.pushSample (std::sin (2.0 * M_PI * bin * (n % 1024) / 1024.0));
}

TEST (SpectrumAnalyser, PublishesOnTheThousandTwentyFourthSample)
{
    SpectrumAnalyser analyser;
    for (int n = 0; n < 1023; ++n)
        analyser.pushSample (1.0);

    EXPECT_EQ (analyser.getFillCount(), 1023);
    for (int k = 0; k < 1024; ++k)
        ASSERT_EQ (analyser.getBinMagnitude (k), 0.0);

    analyser.pushSample (1.0);
    EXPECT_EQ (analyser.getFillCount(), 0);
    EXPECT_GT (analyser.getBinMagnitude (0), 0.0);
}

TEST (SpectrumAnalyser, BinSmoothingCoefficients)
{
    SpectrumAnalyser analyser;
    // Before setSampleRate is called the coefficient is 1 - e^(-4.605 / 44100), so tests that
    // expect smoothing per frame set the rate first.
    EXPECT_NEAR (analyser.getBinSmoother().getCoefficient(), 1.04416e-4, 1e-9);

    analyser.setSampleRate (44100.0);
    // 44100 / 1024 gives 43.066 frames a second, and 1 - e^(-4.605 / 43.066) = 0.10141.
    EXPECT_EQ (analyser.getBinSmoother().getFrameRate(), 43.06640625);
    EXPECT_NEAR (analyser.getBinSmoother().getCoefficient(), 0.101410, 1e-6);
}

TEST (SpectrumAnalyser, SineOnBinTenRisesFrameByFrame)
{
    SpectrumAnalyser analyser;
    analyser.setSampleRate (44100.0);

    pushSineFrames (analyser, 10, 1);
    EXPECT_NEAR (analyser.getBinMagnitude (10), 0.101410, 1e-6);
    EXPECT_NEAR (analyser.getBinDb (10), -19.88, 0.01);

    pushSineFrames (analyser, 10, 1);
    // Each frame closes 10.141 % of the remaining gap to 1: 0.10141 + 0.10141 * 0.89859 = 0.19253.
    EXPECT_NEAR (analyser.getBinMagnitude (10), 0.192535, 1e-6);
    EXPECT_NEAR (analyser.getBinDb (10), -14.31, 0.01);

    // Makes 43 frames in all, about one second, after which 0.89859^43, or 1 %, of the gap is
    // left.
    pushSineFrames (analyser, 10, 41);
    EXPECT_NEAR (analyser.getBinMagnitude (10), 0.989927, 1e-6);
    EXPECT_NEAR (analyser.getBinDb (10), -0.088, 0.001);
    EXPECT_NEAR (analyser.getBinMagnitude (1014), analyser.getBinMagnitude (10), 1e-12);
}

TEST (SpectrumAnalyser, ConstantInputSettlesInBinZero)
{
    SpectrumAnalyser analyser;
    analyser.setSampleRate (44100.0);
    for (int n = 0; n < 1024 * 400; ++n)
        analyser.pushSample (1.0);

    // The scaling that takes a unit sine to 1 in its bin takes a constant 1 to 2, hence 6.02 dB.
    EXPECT_NEAR (analyser.getBinMagnitude (0), 2.0, 1e-9);
    EXPECT_NEAR (analyser.getBinDb (0), 6.0206, 1e-4);
    for (int k = 1; k < 1024; ++k)
        ASSERT_EQ (analyser.getBinDb (k), -96.0f) << k;
}

TEST (SpectrumAnalyser, FreshAnalyserReadsTheFloorEverywhere)
{
    SpectrumAnalyser analyser;
    for (int k = 0; k < 1024; ++k)
        ASSERT_EQ (analyser.getBinDb (k), -96.0f);
    EXPECT_EQ (analyser.getSampleRate(), 44100.0);
}

TEST (SpectrumAnalyser, LevelConversionAndFloor)
{
    // A constant c settles bin 0 at 2c; with frame rate 1 per 1024 samples at 1024 Hz the
    // coefficient is 1 - e^-4.605 per frame, so a few frames suffice.
    for (const auto& [input, expectedDb] :
         { std::pair { 0.5, 0.0 }, std::pair { 0.25, -6.0206 }, std::pair { 0.125, -12.0412 } })
    {
        SpectrumAnalyser analyser;
        analyser.setSampleRate (1024.0);
        for (int n = 0; n < 1024 * 20; ++n)
            analyser.pushSample (input);
        EXPECT_NEAR (analyser.getBinDb (0), expectedDb, 1e-3) << input;
    }

    SpectrumAnalyser quiet;
    quiet.setSampleRate (1024.0);
    for (int n = 0; n < 1024 * 20; ++n)
        quiet.pushSample (0.5e-5); // bin 0 settles near 1e-5, below 10^-4.8
    EXPECT_GT (quiet.getBinMagnitude (0), 0.0);
    // 1e-5 would be -100 dB, so the floor applies although the magnitude is not zero.
    EXPECT_EQ (quiet.getBinDb (0), -96.0f);
}

TEST (SpectrumAnalyser, MirroredBinsOfARealInputAreEqual)
{
    SpectrumAnalyser analyser;
    analyser.setSampleRate (48000.0);
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int n = 0; n < 1024 * 3; ++n)
        analyser.pushSample (noise (rng));

    for (int k = 1; k < 512; ++k)
        EXPECT_NEAR (analyser.getBinMagnitude (k), analyser.getBinMagnitude (1024 - k), 1e-12) << k;
}

TEST (SpectrumAnalyser, SampleRateChangeKeepsTheRunningFrame)
{
    SpectrumAnalyser analyser;
    for (int n = 0; n < 500; ++n)
        analyser.pushSample (1.0);
    analyser.setSampleRate (96000.0);
    EXPECT_EQ (analyser.getFillCount(), 500);
    EXPECT_EQ (analyser.getSampleRate(), 96000.0);
}
} // namespace
