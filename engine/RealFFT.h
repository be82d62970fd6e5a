#pragma once

#include "ComplexFFT.h"

/** A 1024-point forward FFT of real samples, scaled by 2^-9, through a 512-point complex FFT. */
class RealFFT
{
public:
    static constexpr int size = 1024;

    RealFFT();

    /** Transforms the real samples in real (imag holding zeros) into the spectrum, in place. */
    void perform (double* real, double* imag) const noexcept;

    int getOrder() const noexcept { return order; }

private:
    /** Splits the half-size transform into the spectra of the even and of the odd samples. */
    static void splitEvenOdd (double* real, double* imag) noexcept;

    int order;
    ComplexFFT halfSizeFFT;
    ComplexFFT fullSizeFFT;
};
