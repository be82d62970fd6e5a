#pragma once

#include "Smoother.h"
#include "StereoVector.h"

/** Curve constant of the envelope: one time constant (63.3 % of a step) within the set time. */
inline constexpr double envelopeCurveConstant = -1.00239343;

/** A level follower with separate attack and release times. */
class EnvelopeFollower
{
public:
    EnvelopeFollower() noexcept = default;

    /** Sets the sample rate and recomputes both coefficients. */
    void setSampleRate (double newSampleRate) noexcept;

    /** Sets the attack time in milliseconds and recomputes its coefficient. */
    void setAttackMs (double newAttackMs) noexcept;

    /** Sets the release time in milliseconds and recomputes its coefficient. */
    void setReleaseMs (double newReleaseMs) noexcept;

    /** Switches to the envelope's own curve constant and recomputes both coefficients. */
    void initCoefficients() noexcept;

    void updateAttackCoefficient() noexcept;
    void updateReleaseCoefficient() noexcept;

    /** Sets the envelope value. */
    void setCurrentValue (double newValue) noexcept { envelope = newValue; }

    /** Follows the level in x, which then holds the envelope value. */
    void process (double& x) noexcept
    {
        if (x == envelope)
            return;

        double e = envelope;

        if (x > e)
            e = e + (x - e) * attackCoefficient;
        else if (x < e)
            e = e + (x - e) * releaseCoefficient;

        e = flushDenormal (e);
        envelope = e;
        x = e;
    }

    /** Follows a run of levels in place: the values of one process() call per level, without
        branching on the direction, which a noisy level changes at random, and with the shortest
        chain from one sample's envelope to the next. */
    void processRun (double* values, int count) noexcept
    {
#if KESTRUNE_SSE2
        // The direction as a lane mask; the rare samples (a level equal to the envelope or not a
        // number, or a step into the flush range) go through process() itself.
        const __m128d attack = _mm_set_sd (attackCoefficient);
        const __m128d release = _mm_set_sd (releaseCoefficient);
        const __m128d threshold = _mm_set_sd (denormalThreshold);
        const __m128d magnitudeBits = _mm_castsi128_pd (_mm_set_epi64x (0, 0x7fffffffffffffff));
        const __m128d zero = _mm_setzero_pd();
        __m128d e = _mm_set_sd (envelope);

        for (int i = 0; i < count; ++i)
        {
            const __m128d x = _mm_load_sd (values + i);
            const __m128d rising = _mm_cmpgt_sd (x, e);
            const __m128d coefficient = _mm_or_pd (_mm_and_pd (rising, attack), _mm_andnot_pd (rising, release));
            const __m128d next = _mm_add_sd (e, _mm_mul_sd (_mm_sub_sd (x, e), coefficient));

            const int moves = _mm_movemask_pd (_mm_or_pd (rising, _mm_cmplt_sd (x, e))) & 1;
            const int flushes = _mm_movemask_pd (_mm_and_pd (_mm_cmplt_sd (_mm_and_pd (next, magnitudeBits), threshold),
                                                             _mm_cmpneq_sd (next, zero))) &
                                1;
            if (moves == 0 || flushes != 0)
            {
                envelope = _mm_cvtsd_f64 (e);
                process (values[i]);
                e = _mm_set_sd (envelope);
                continue;
            }

            _mm_store_sd (values + i, next);
            e = next;
        }

        envelope = _mm_cvtsd_f64 (e);
#else
        for (int i = 0; i < count; ++i)
            process (values[i]);
#endif
    }

    double getCurrentValue() const noexcept
    {
        return envelope;
    }
    double getAttackCoefficient() const noexcept
    {
        return attackCoefficient;
    }
    double getReleaseCoefficient() const noexcept
    {
        return releaseCoefficient;
    }
    double getAttackMs() const noexcept
    {
        return attackMs;
    }
    double getReleaseMs() const noexcept
    {
        return releaseMs;
    }

private:
    double sampleRate = 44100.0;
    double attackMs = 0.0;
    double releaseMs = 0.0;
    double attackCoefficient = 1.0;
    double releaseCoefficient = 1.0;
    double envelope = 0.0;
    double curveConstant = defaultCurveConstant;
};
