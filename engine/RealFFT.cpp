#include "RealFFT.h"

#include <cmath>

namespace
{
constexpr int half = RealFFT::size / 2;
constexpr double outputScale = 1.0 / 512.0; // 2^-9
} // namespace

RealFFT::RealFFT()
    : order (static_cast<int> (std::log2 (static_cast<double> (size)))), halfSizeFFT (half), fullSizeFFT (size)
{
}

void RealFFT::perform (double* real, double* imag) const noexcept
{
    // Pack the even samples as real and the odd ones as imaginary parts. Each read lies at or
    // beyond the entry being written, so the packing can run in place.
    for (int j = 0; j < half; ++j)
    {
        imag[j] = real[2 * j + 1];
        real[j] = real[2 * j];
    }

    halfSizeFFT.perform (real, imag);
    splitEvenOdd (real, imag);
    fullSizeFFT.butterflyStage (real, imag, order);

    for (int k = 0; k < size; ++k)
    {
        real[k] *= outputScale;
        imag[k] *= outputScale;
    }
}

void RealFFT::splitEvenOdd (double* real, double* imag) noexcept
{
    // E(k) = (Z(k) + conj Z(512 - k)) / 2 goes to entry k, O(k) = (Z(k) - conj Z(512 - k)) / 2i
    // to entry 512 + k. The pair k, 512 - k is read before either is written.
    for (int k = 1; k < half / 2; ++k)
    {
        const int m = half - k;
        const double zr = real[k], zi = imag[k];
        const double mr = real[m], mi = imag[m];

        real[k] = (zr + mr) * 0.5;
        imag[k] = (zi - mi) * 0.5;
        real[half + k] = (zi + mi) * 0.5;
        imag[half + k] = (mr - zr) * 0.5;

        real[m] = (mr + zr) * 0.5;
        imag[m] = (mi - zi) * 0.5;
        real[half + m] = (mi + zi) * 0.5;
        imag[half + m] = (zr - mr) * 0.5;
    }

    // Bins 0 and 256 pair with themselves: E is the real part, O the imaginary part.
    for (const int k : { 0, half / 2 })
    {
        real[half + k] = imag[k];
        imag[half + k] = 0.0;
        imag[k] = 0.0;
    }
}
