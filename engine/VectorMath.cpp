// Compiled for AVX2 when KESTRUNE_VECTOR_MATH is set: called only where the processor has AVX2
// and FMA (see Kestrune::supportedBlockPathFeatures, which checks outside this unit).
#include "VectorMath.h"

#if KESTRUNE_VECTOR_MATH
#include <immintrin.h>

// libmvec's four-lane AVX2 variants, named by the x86-64 vector function ABI.
extern "C"
{
    __m256d _ZGVdN4v_log10 (__m256d);
    __m256d _ZGVdN4v_exp2 (__m256d);
    __m256d _ZGVdN4v_sin (__m256d);
    __m256d _ZGVdN4v_cos (__m256d);
}

namespace
{
/** Applies a four-lane function to a run in place; a last group of fewer than four is padded
    with a harmless argument. */
template <typename Function>
void applyRun (Function function, double* values, int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm256_storeu_pd (values + i, function (_mm256_loadu_pd (values + i)));

    if (i < count)
    {
        alignas (32) double rest[4] = { 1.0, 1.0, 1.0, 1.0 };
        for (int k = 0; i + k < count; ++k)
            rest[k] = values[i + k];
        _mm256_store_pd (rest, function (_mm256_load_pd (rest)));
        for (int k = 0; i + k < count; ++k)
            values[i + k] = rest[k];
    }
}
} // namespace

void VectorMath::log10Run (double* values, int count) noexcept
{
    applyRun ([] (__m256d x) { return _ZGVdN4v_log10 (x); }, values, count);
}

void VectorMath::exp2Run (double* values, int count) noexcept
{
    applyRun ([] (__m256d x) { return _ZGVdN4v_exp2 (x); }, values, count);
}

void VectorMath::sinCosRun (double* sines, double* cosines, const double* angles, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        cosines[i] = angles[i];
    applyRun ([] (__m256d x) { return _ZGVdN4v_cos (x); }, cosines, count);

    if (sines != angles)
        for (int i = 0; i < count; ++i)
            sines[i] = angles[i];
    applyRun ([] (__m256d x) { return _ZGVdN4v_sin (x); }, sines, count);
}
#else
// Without the library the engine never calls these.
void VectorMath::log10Run (double*, int) noexcept {}
void VectorMath::exp2Run (double*, int) noexcept {}
void VectorMath::sinCosRun (double*, double*, const double*, int) noexcept {}
#endif
