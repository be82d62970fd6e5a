#include "ComplexFFT.h"

#include <cmath>
#include <utility>

namespace
{
int log2OfSize (int n)
{
    return static_cast<int> (std::log2 (static_cast<double> (n)));
}

int reverseBits (int value, int numBits)
{
    int result = 0;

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
}

void ComplexFFT::perform (double* real, double* imag) const noexcept
{
    for (int i = 0; i < size; ++i)
    {
        const int j = bitReversed[static_cast<std::size_t> (i)];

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
    const int stride = size >> stage;

    for (int group = 0; group < size; group += span)
    {
        for (int j = 0; j < halfSpan; ++j)
        {
            const int top = group + j;
            const int bottom = top + halfSpan;
            const auto tableIndex = static_cast<std::size_t> (j * stride);
            const double c = cosTable[tableIndex];
            const double s = sinTable[tableIndex];

            const double tReal = c * real[bottom] + s * imag[bottom];
            const double tImag = c * imag[bottom] - s * real[bottom];

            real[bottom] = real[top] - tReal;
            imag[bottom] = imag[top] - tImag;
            real[top] = real[top] + tReal;
            imag[top] = imag[top] + tImag;
        }
    }
}
