#pragma once

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define KESTRUNE_SSE2 1
#else
#include <cmath>
#define KESTRUNE_SSE2 0
#endif

/** Two doubles handled as one value (a left and a right sample, or two neighbouring elements of
    an array), so that both run in one instruction stream. Every operation is the same IEEE
    operation on each lane as the scalar expression, so results are bit-identical to computing
    the two one by one. */
struct StereoVector
{
#if KESTRUNE_SSE2
    __m128d lanes;

    static StereoVector of (double left, double right) noexcept
    {
        return { _mm_set_pd (right, left) };
    }
    static StereoVector broadcast (double v) noexcept
    {
        return { _mm_set1_pd (v) };
    }
    static StereoVector zero() noexcept
    {
        return { _mm_setzero_pd() };
    }
    static StereoVector load (const double* p) noexcept
    {
        return { _mm_loadu_pd (p) };
    }

    void store (double* p) const noexcept
    {
        _mm_storeu_pd (p, lanes);
    }
    double left() const noexcept
    {
        return _mm_cvtsd_f64 (lanes);
    }
    double right() const noexcept
    {
        return _mm_cvtsd_f64 (_mm_unpackhi_pd (lanes, lanes));
    }
    StereoVector sqrt() const noexcept
    {
        return { _mm_sqrt_pd (lanes) };
    }

    friend StereoVector operator+ (StereoVector a, StereoVector b) noexcept
    {
        return { _mm_add_pd (a.lanes, b.lanes) };
    }
    friend StereoVector operator- (StereoVector a, StereoVector b) noexcept
    {
        return { _mm_sub_pd (a.lanes, b.lanes) };
    }
    friend StereoVector operator* (StereoVector a, StereoVector b) noexcept
    {
        return { _mm_mul_pd (a.lanes, b.lanes) };
    }
#else
    double l, r;

    static StereoVector of (double left, double right) noexcept
    {
        return { left, right };
    }
    static StereoVector broadcast (double v) noexcept
    {
        return { v, v };
    }
    static StereoVector zero() noexcept
    {
        return { 0.0, 0.0 };
    }
    static StereoVector load (const double* p) noexcept
    {
        return { p[0], p[1] };
    }

    void store (double* p) const noexcept
    {
        p[0] = l;
        p[1] = r;
    }
    double left() const noexcept
    {
        return l;
    }
    double right() const noexcept
    {
        return r;
    }
    StereoVector sqrt() const noexcept
    {
        return { std::sqrt (l), std::sqrt (r) };
    }

    friend StereoVector operator+ (StereoVector a, StereoVector b) noexcept
    {
        return { a.l + b.l, a.r + b.r };
    }
    friend StereoVector operator- (StereoVector a, StereoVector b) noexcept
    {
        return { a.l - b.l, a.r - b.r };
    }
    friend StereoVector operator* (StereoVector a, StereoVector b) noexcept
    {
        return { a.l * b.l, a.r * b.r };
    }
#endif
};
