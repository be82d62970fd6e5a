// Compiled for AVX: called only when QuadFilter::hasAvx() is true, and shares no inline code
// with the rest of the engine (see QuadFilter.h).
#include "QuadFilterKernel.h"

#if KESTRUNE_AVX_KERNEL
#include <immintrin.h>

namespace
{
/** Four lanes in one AVX register: high-pass left and right, low-pass left and right. */
struct AvxQuad
{
    __m256d lanes;

    // The aligned load faults unless p is a multiple of 32 bytes, which binds the State rows the
    // kernel passes.
    static AvxQuad load (const double* p) noexcept { return { _mm256_load_pd (p) }; }
    static AvxQuad broadcast (double v) noexcept { return { _mm256_set1_pd (v) }; }
    static AvxQuad zero() noexcept { return { _mm256_setzero_pd() }; }
    // _mm256_set_pd takes the highest lane first, hence the reversed arguments: pairs (1, 2)
    // yields lanes 1, 2, 1, 2.
    static AvxQuad pairs (double left, double right) noexcept { return { _mm256_set_pd (right, left, right, left) }; }
    static AvxQuad halves (double high, double low) noexcept { return { _mm256_set_pd (low, low, high, high) }; }

    void store (double* p) const noexcept { _mm256_store_pd (p, lanes); }
    void sumOfHalves (double& left, double& right) const noexcept
    {
        const __m128d sum = _mm_add_pd (_mm256_castpd256_pd128 (lanes), _mm256_extractf128_pd (lanes, 1));
        left = _mm_cvtsd_f64 (sum);
        right = _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum));
    }

    int withinLevel (double level) const noexcept
    {
        const __m256d magnitude = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffff));
        // The ordered comparison is false for a NaN, so that lane clears its bit just as one that
        // is too large does. Lanes 0.5, NaN, -3, 1 at level 2 give 0x9.
        return _mm256_movemask_pd (
            _mm256_cmp_pd (_mm256_and_pd (lanes, magnitude), _mm256_set1_pd (level), _CMP_LE_OQ));
    }
    AvxQuad keepHalves (bool keepHigh, bool keepLow) const noexcept
    {
        // -1 has all bits set and keeps a lane; 0 turns it into +0.0 even if it holds a NaN, which
        // a multiplication by zero would let through.
        const long long high = keepHigh ? -1 : 0, low = keepLow ? -1 : 0;
        return { _mm256_and_pd (lanes, _mm256_castsi256_pd (_mm256_set_epi64x (low, low, high, high))) };
    }

    friend AvxQuad operator+ (AvxQuad a, AvxQuad b) noexcept { return { _mm256_add_pd (a.lanes, b.lanes) }; }
    friend AvxQuad operator- (AvxQuad a, AvxQuad b) noexcept { return { _mm256_sub_pd (a.lanes, b.lanes) }; }
    friend AvxQuad operator* (AvxQuad a, AvxQuad b) noexcept { return { _mm256_mul_pd (a.lanes, b.lanes) }; }
};
} // namespace

bool QuadFilter::filterAvx (const Run& run, State& state) noexcept
{
    return filterRun<AvxQuad> (run, state);
}

void QuadFilter::filterInOrderAvx (const Run& run, State& state) noexcept
{
    filterRunInOrder<AvxQuad> (run, state);
}

// Multiplies each bottom element by c - i s, then writes top plus product to the top and top minus
// product to the bottom. halfSpan has to be a multiple of 4, since the loop has no tail: 6 would
// touch elements 0 to 7.
void QuadFilter::butterfliesAvx (double* topReal,
                                 double* topImag,
                                 double* bottomReal,
                                 double* bottomImag,
                                 const double* cosines,
                                 const double* sines,
                                 int halfSpan) noexcept
{
    for (int j = 0; j < halfSpan; j += 4)
    {
        const __m256d c = _mm256_loadu_pd (cosines + j);
        const __m256d s = _mm256_loadu_pd (sines + j);
        const __m256d br = _mm256_loadu_pd (bottomReal + j);
        const __m256d bi = _mm256_loadu_pd (bottomImag + j);
        const __m256d tr = _mm256_loadu_pd (topReal + j);
        const __m256d ti = _mm256_loadu_pd (topImag + j);

        const __m256d tReal = _mm256_add_pd (_mm256_mul_pd (c, br), _mm256_mul_pd (s, bi));
        const __m256d tImag = _mm256_sub_pd (_mm256_mul_pd (c, bi), _mm256_mul_pd (s, br));

        // Both results need the old top, so the loads come first. With c = 0, s = 1, bottom 1 and
        // top 1, the product is -i: top becomes 1 - i, bottom 1 + i.
        _mm256_storeu_pd (bottomReal + j, _mm256_sub_pd (tr, tReal));
        _mm256_storeu_pd (bottomImag + j, _mm256_sub_pd (ti, tImag));
        _mm256_storeu_pd (topReal + j, _mm256_add_pd (tr, tReal));
        _mm256_storeu_pd (topImag + j, _mm256_add_pd (ti, tImag));
    }
}
#else
// Without the AVX kernel hasAvx() is false and these are never called.
bool QuadFilter::filterAvx (const Run& run, State& state) noexcept
{
    // Keeps the same contract: false means no output was written and state is undefined.
    return filterSse2 (run, state);
}

void QuadFilter::filterInOrderAvx (const Run& run, State& state) noexcept
{
    filterInOrderSse2 (run, state);
}

void QuadFilter::butterfliesAvx (double*, double*, double*, double*, const double*, const double*, int) noexcept {}
#endif

// Lies outside the #if, so both builds define it. The output arrays must not overlap, as
// makeChainSets declares them __restrict.
void QuadFilter::makeChainSetsAvx (
    int count, const double* sinW0, const double* cosW0, double bandwidthTerm, const ChainSets& sets) noexcept
{
    makeChainSetsOf (count, sinW0, cosW0, bandwidthTerm, sets);
}
