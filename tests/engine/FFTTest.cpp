/*
 * Checks two FFT classes against a directly summed discrete Fourier transform and against signals
 * whose spectrum is known in closed form. The transforms work in place on separate real and
 * imaginary arrays, so a test keeps a copy of its input for the reference before it calls perform.
 * Random signals come from fixed seeds, which makes a failing bin repeatable.
 */
#include "ComplexFFT.h"
#include "RealFFT.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
std::vector<std::complex<double>> naiveDft (const std::vector<std::complex<double>>& x)
{
    const auto n = x.size();
    std::vector<std::complex<double>> result (n);
    // Reducing k * t modulo n keeps the angle within one turn, where it loses no precision to
    // large multiples of 2 pi. With n = 8, k = 5 and t = 7, the product 35 becomes 3, the same
    // point on the circle. The sum is not scaled, and its cost grows with n squared: about a
    // million terms for 1024.
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t t = 0; t < n; ++t)
            result[k] +=
                x[t] * std::polar (1.0, -2.0 * M_PI * static_cast<double> (k * t % n) / static_cast<double> (n));
    return result;
}

std::vector<double> randomSignal (std::size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> x (n);
    for (auto& v : x)
        v = dist (rng);
    return x;
}

class ComplexTransform : public testing::TestWithParam<int>
{
};

TEST_P (ComplexTransform, MatchesTheDiscreteFourierTransform)
{
    const int n = GetParam();
    ComplexFFT fft (n);
    EXPECT_EQ (fft.getOrder(), static_cast<int> (std::log2 (n)));

    auto re = randomSignal (static_cast<std::size_t> (n), 3);
    auto im = randomSignal (static_cast<std::size_t> (n), 4);
    // The complex copy has to be filled before perform, which overwrites re and im with the
    // spectrum.
    std::vector<std::complex<double>> x (static_cast<std::size_t> (n));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = { re[i], im[i] };

    fft.perform (re.data(), im.data());
    const auto expected = naiveDft (x);

    for (std::size_t k = 0; k < x.size(); ++k)
    {
        EXPECT_NEAR (re[k], expected[k].real(), 1e-9) << k;
        EXPECT_NEAR (im[k], expected[k].imag(), 1e-9) << k;
    }
}

INSTANTIATE_TEST_SUITE_P (Sizes, ComplexTransform, testing::Values (8, 512, 1024));

TEST_P (ComplexTransform, WideButterfliesGiveTheSameBits)
{
    const int n = GetParam();
    ComplexFFT wide (n), narrow (n);
    wide.setWideButterflies (true);
    narrow.setWideButterflies (false);
    // Asking for wide butterflies may not turn them on. Without them there is nothing to compare,
    // so the test reports a skip instead of an empty pass.
    if (!wide.usesWideButterflies())
        GTEST_SKIP() << "this processor has no AVX";
    ASSERT_FALSE (narrow.usesWideButterflies());

    auto re = randomSignal (static_cast<std::size_t> (n), 5), im = randomSignal (static_cast<std::size_t> (n), 6);
    auto narrowRe = re, narrowIm = im;
    wide.perform (re.data(), im.data());
    narrow.perform (narrowRe.data(), narrowIm.data());

    for (std::size_t k = 0; k < re.size(); ++k)
    {
        // Comparing bytes is stricter than comparing values: 0.0 and -0.0 are equal as doubles but
        // fail here.
        ASSERT_EQ (std::memcmp (&re[k], &narrowRe[k], sizeof (double)), 0) << k;
        ASSERT_EQ (std::memcmp (&im[k], &narrowIm[k], sizeof (double)), 0) << k;
    }
}

TEST (RealFFT, IsTheScaledTransformOfTheRealSamples)
{
    RealFFT fft;
    EXPECT_EQ (fft.getOrder(), 10);

    auto re = randomSignal (1024, 11);
    std::vector<double> im (1024, 0.0);
    std::vector<std::complex<double>> x (1024);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = re[i];

    fft.perform (re.data(), im.data());
    const auto expected = naiveDft (x);

    for (std::size_t k = 0; k < 1024; ++k)
    {
        // RealFFT divides by half the length, 1024 / 2 = 512. The outputs are that much smaller
        // than the unscaled sums, which allows a tighter tolerance than for ComplexFFT.
        EXPECT_NEAR (re[k], expected[k].real() / 512.0, 1e-12) << k;
        EXPECT_NEAR (im[k], expected[k].imag() / 512.0, 1e-12) << k;
    }
}

struct ScaleCase
{
    int bin;
    double magnitude;
};

class RealFFTScale : public testing::TestWithParam<ScaleCase>
{
};

TEST_P (RealFFTScale, FullScaleSineOnABinReadsOne)
{
    const int bin = GetParam().bin;
    RealFFT fft;
    std::vector<double> re (1024), im (1024, 0.0);
    // An integer bin puts a whole number of periods into the 1024 samples, so no energy leaks into
    // neighbouring bins.
    for (int n = 0; n < 1024; ++n)
        re[static_cast<std::size_t> (n)] = std::sin (2.0 * M_PI * bin * n / 1024.0);

    fft.perform (re.data(), im.data());

    for (int k = 0; k < 1024; ++k)
    {
        const auto i = static_cast<std::size_t> (k);
        const double magnitude = std::hypot (re[i], im[i]);
        // A real sine splits evenly between its bin and the mirror bin: bin 10 also shows at 1014.
        // Each holds 1024 / 2 = 512 before scaling, hence 1.0 after it.
        const bool onBin = (k == bin || k == 1024 - bin);
        EXPECT_NEAR (magnitude, onBin ? GetParam().magnitude : 0.0, 1e-9) << k;
    }
}

INSTANTIATE_TEST_SUITE_P (Bins,
                          RealFFTScale,
                          testing::Values (ScaleCase { 1, 1.0 },
                                           ScaleCase { 10, 1.0 },
                                           ScaleCase { 255, 1.0 },
                                           ScaleCase { 256, 1.0 },
                                           ScaleCase { 257, 1.0 },
                                           ScaleCase { 511, 1.0 }));

TEST (RealFFT, ConstantOneGivesTwoInBinZero)
{
    RealFFT fft;
    std::vector<double> re (1024, 1.0), im (1024, 0.0);
    fft.perform (re.data(), im.data());

    // The 1024 ones add up to 1024, and 1024 / 512 = 2. Bin zero has no mirror to share with, so
    // it reads twice what a full-scale sine does.
    EXPECT_NEAR (re[0], 2.0, 1e-12);
    EXPECT_NEAR (im[0], 0.0, 1e-12);
    for (std::size_t k = 1; k < 1024; ++k)
        EXPECT_NEAR (std::hypot (re[k], im[k]), 0.0, 1e-12) << k;
}
} // namespace
