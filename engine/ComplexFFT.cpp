/*
 * Transforms complex data in place: perform() first reorders the input by bit-reversed index, then
 * runs the butterfly stages, each of which joins pairs of finished half-size transforms into one
 * of twice the size. The constructor builds every table the stages need, so a transform only reads
 * them and allocates nothing.
 */
#include "ComplexFFT.h"

#include "StereoVector.h"

#include <cmath>
#include <utility>

namespace
{
int log2OfSize (int n)
{
    // The logarithm of a power of two is a whole number, so the cast cuts nothing off; 1024 gives
    // 10.
    return static_cast<int> (std::log2 (static_cast<double> (n)));
}

int reverseBits (int value, int numBits)
{
    int result = 0;

    // Moves bit 0 to the top position, bit 1 to the next one down, and so on: with 3 bits, 6 (110)
    // becomes 3 (011).
    for (int bit = 0; bit < numBits; ++bit)
        result |= ((value >> bit) & 1) << (numBits - 1 - bit);

    return result;
}
} // namespace

ComplexFFT::ComplexFFT (int numPoints)
    : size (numPoints)
    , order (log2OfSize (numPoints))
    , cosTable (static_cast<std::size_t> (numPoints / 2))
    , sinTable (static_cast<std::size_t> (numPoints / 2))
    , bitReversed (static_cast<std::size_t> (numPoints))
{
    const double inverseSize = 1.0 / static_cast<double> (size);

    for (std::size_t i = 0; i < cosTable.size(); ++i)
    {
        const double angle = pi * 2.0 * static_cast<double> (i) * inverseSize;
        cosTable[i] = std::cos (angle);
        sinTable[i] = std::sin (angle);
    }

    for (int i = 0; i < size; ++i)
        bitReversed[static_cast<std::size_t> (i)] = reverseBits (i, order);

    stageCos.reserve (static_cast<std::size_t> (size));
    stageSin.reserve (static_cast<std::size_t> (size));

    // Stage s adds 2^(s - 1) entries, so the stages before it fill 2^(s - 1) - 1 and all of them
    // size - 1. For size 8, stage 1 takes entry 0, stage 2 entries 0 and 2, stage 3 entries 0 to
    // 3.
    for (int stage = 1; stage <= order; ++stage)
    {
        const int halfSpan = 1 << (stage - 1);
        const int stride = size >> stage;

        for (int j = 0; j < halfSpan; ++j)
        {
            stageCos.push_back (cosTable[static_cast<std::size_t> (j * stride)]);
            stageSin.push_back (sinTable[static_cast<std::size_t> (j * stride)]);
        }
    }
}

void ComplexFFT::perform (double* real, double* imag) const noexcept
{
    for (int i = 0; i < size; ++i)
    {
        const int j = bitReversed[static_cast<std::size_t> (i)];

        // Bit reversal is its own inverse, so each pair turns up twice and a second swap would
        // undo the first. For size 8, 1 and 4 are swapped at i = 1 and left alone at i = 4.
        if (j > i)
        {
            std::swap (real[i], real[j]);
            std::swap (imag[i], imag[j]);
        }
    }

    for (int stage = 1; stage <= order; ++stage)
        butterflyStage (real, imag, stage);
}

void ComplexFFT::butterflyStage (double* real, double* imag, int stage) const noexcept
{
    const int span = 1 << stage;
    const int halfSpan = span >> 1;
    const double* cosines = stageCos.data() + (halfSpan - 1);
    const double* sines = stageSin.data() + (halfSpan - 1);

    // t = (C - iS) * bottom; bottom = top - t; top = top + t.
    if (halfSpan == 1)
    {
        // In stage 1 top and bottom are neighbours, so a two-wide load would mix them; this stage
        // runs one butterfly at a time.
        const double c = cosines[0];
        const double s = sines[0];

        for (int top = 0; top < size; top += span)
        {
            const int bottom = top + 1;
            const double tReal = c * real[bottom] + s * imag[bottom];
            const double tImag = c * imag[bottom] - s * real[bottom];

            // The bottom is written first because both results need the old top.
            real[bottom] = real[top] - tReal;
            imag[bottom] = imag[top] - tImag;
            real[top] = real[top] + tReal;
            imag[top] = imag[top] + tImag;
        }

        return;
    }

    // From stage 2 on, each group's butterflies run two at a time, from stage 3 on four at a
    // time where AVX is used.
    for (int group = 0; group < size; group += span)
    {
        double* topReal = real + group;
        double* topImag = imag + group;
        double* bottomReal = topReal + halfSpan;
        double* bottomImag = topImag + halfSpan;

        // halfSpan is a power of two and at least 2 here, so only stage 2 fails the divisibility
        // test and always takes the loop below.
        if (wideButterflies && halfSpan % 4 == 0)
        {
            QuadFilter::butterfliesAvx (topReal, topImag, bottomReal, bottomImag, cosines, sines, halfSpan);
            continue;
        }

        for (int j = 0; j < halfSpan; j += 2)
        {
            // All inputs of both butterflies are loaded before the stores overwrite them. As
            // halfSpan is even, the last pair ends exactly at the end of the half.
            const auto c = StereoVector::load (cosines + j);
            const auto s = StereoVector::load (sines + j);
            const auto br = StereoVector::load (bottomReal + j);
            const auto bi = StereoVector::load (bottomImag + j);
            const auto tr = StereoVector::load (topReal + j);
            const auto ti = StereoVector::load (topImag + j);

            const auto tReal = c * br + s * bi;
            const auto tImag = c * bi - s * br;

            (tr - tReal).store (bottomReal + j);
            (ti - tImag).store (bottomImag + j);
            (tr + tReal).store (topReal + j);
            (ti + tImag).store (topImag + j);
        }
    }
}
