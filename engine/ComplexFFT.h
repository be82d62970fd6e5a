#pragma once

#include "QuadFilter.h"

#include <vector>

/** An iterative radix-2 decimation-in-time complex FFT of a fixed power-of-two size, in place. */
class ComplexFFT
{
public:
    /** Builds the twiddle and bit-reversal tables for numPoints (a power of two). */
    explicit ComplexFFT (int numPoints);

    /** Forward transform of numPoints complex values, without scaling. */
    void perform (double* real, double* imag) const noexcept;

    /** Runs butterfly stage s (1 to order) over all groups of span 2^s. */
    void butterflyStage (double* real, double* imag, int stage) const noexcept;

    /** Chooses whether stages with four or more butterflies per group run four at a time in
        AVX (the default where the processor has it); the result is the same bit for bit. */
    void setWideButterflies (bool shouldUseAvx) noexcept { wideButterflies = shouldUseAvx && QuadFilter::hasAvx(); }
    bool usesWideButterflies() const noexcept { return wideButterflies; }

    int getSize() const noexcept { return size; }
    int getOrder() const noexcept { return order; }

private:
    static constexpr double pi = 3.141592653589793;

    int size;
    int order;
    std::vector<double> cosTable;
    std::vector<double> sinTable;
    std::vector<int> bitReversed;

    // The entries of the cosine and sine tables that each stage uses, copied so that every
    // stage reads them contiguously: stage s reads entries j * N / 2^s for j below 2^(s - 1),
    // stored from offset 2^(s - 1) - 1.
    std::vector<double> stageCos;
    std::vector<double> stageSin;

    bool wideButterflies = QuadFilter::hasAvx();
};
