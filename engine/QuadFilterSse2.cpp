/*
 * Runs the shared filter kernel on pairs of SSE2 registers and reports whether the AVX variant may
 * be used instead. The lane type supplies the arithmetic, while the kernel templates own the loops
 * and the filter histories. A run goes through filterSse2 first; if that returns false, it has to
 * be repeated through filterInOrderSse2 from a saved copy of the starting state, because the
 * failed attempt has already changed it.
 */
#include "QuadFilterKernel.h"

#include <emmintrin.h>

namespace
{
/** Four lanes as two SSE2 pairs: the high-pass pair and the low-pass pair. */
struct Sse2Quad
{
    __m128d high, low;

    // Both loads, like the stores below, need p on a 16-byte boundary.
    static Sse2Quad load (const double* p) noexcept { return { _mm_load_pd (p), _mm_load_pd (p + 2) }; }
    static Sse2Quad broadcast (double v) noexcept { return { _mm_set1_pd (v), _mm_set1_pd (v) }; }
    static Sse2Quad zero() noexcept { return { _mm_setzero_pd(), _mm_setzero_pd() }; }
    static Sse2Quad pairs (double left, double right) noexcept
    {
        const __m128d pair = _mm_set_pd (right, left);
        return { pair, pair };
    }
    static Sse2Quad halves (double high, double low) noexcept { return { _mm_set1_pd (high), _mm_set1_pd (low) }; }

    void store (double* p) const noexcept
    {
        _mm_store_pd (p, high);
        _mm_store_pd (p + 2, low);
    }
    void sumOfHalves (double& left, double& right) const noexcept
    {
        const __m128d sum = _mm_add_pd (high, low);
        left = _mm_cvtsd_f64 (sum);
        right = _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum));
    }

    int withinLevel (double level) const noexcept
    {
        const __m128d limit = _mm_set1_pd (level);
        const __m128d magnitude = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffff));
        // The low-pass bits move up by two to match the kernel's masks 0x3 and 0xc. A NaN compares
        // false: if just the low-pass left lane is NaN, the result is 0xb.
        return _mm_movemask_pd (_mm_cmple_pd (_mm_and_pd (high, magnitude), limit)) |
               (_mm_movemask_pd (_mm_cmple_pd (_mm_and_pd (low, magnitude), limit)) << 2);
    }
    Sse2Quad keepHalves (bool keepHigh, bool keepLow) const noexcept
    {
        return { keepHigh ? high : _mm_setzero_pd(), keepLow ? low : _mm_setzero_pd() };
    }

    friend Sse2Quad operator+ (Sse2Quad a, Sse2Quad b) noexcept
    {
        return { _mm_add_pd (a.high, b.high), _mm_add_pd (a.low, b.low) };
    }
    friend Sse2Quad operator- (Sse2Quad a, Sse2Quad b) noexcept
    {
        return { _mm_sub_pd (a.high, b.high), _mm_sub_pd (a.low, b.low) };
    }
    friend Sse2Quad operator* (Sse2Quad a, Sse2Quad b) noexcept
    {
        return { _mm_mul_pd (a.high, b.high), _mm_mul_pd (a.low, b.low) };
    }
};
} // namespace

bool QuadFilter::filterSse2 (const Run& run, State& state) noexcept
{
    return filterRun<Sse2Quad> (run, state);
}

void QuadFilter::filterInOrderSse2 (const Run& run, State& state) noexcept
{
    filterRunInOrder<Sse2Quad> (run, state);
}

bool QuadFilter::hasAvx() noexcept
{
#if KESTRUNE_AVX_KERNEL
    // Checks the operating system's saving of the AVX registers as well as the instructions.
    return __builtin_cpu_supports ("avx");
#else
    return false;
#endif
}

void QuadFilter::makeChainSetsSse2 (
    int count, const double* sinW0, const double* cosW0, double bandwidthTerm, const ChainSets& sets) noexcept
{
    // With sine 1, cosine 0 and bandwidthTerm 0.5, a0 is 1.5, a2 and both b0 are 1/3, and b1 is
    // -2/3 for high-pass and 2/3 for low-pass.
    makeChainSetsOf (count, sinW0, cosW0, bandwidthTerm, sets);
}
