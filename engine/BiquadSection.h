#pragma once

#include "StereoVector.h"

/** The five coefficients of a biquad, normalised so that a0 = 1. */
struct BiquadCoefficients
{
    double a1 = 0.0, a2 = 0.0;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
};

/** One direct-form-I biquad section: coefficients and the previous two inputs and outputs. */
struct BiquadSection
{
    double a1 = 0.0, a2 = 0.0;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;

    /** Filters one sample. */
    double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/** The states of one stage for the left and the right channel, filtered together: each lane
    computes exactly what a BiquadSection computes for its channel. */
struct StereoBiquadStage
{
    StereoVector x1 = StereoVector::zero(), x2 = StereoVector::zero();
    StereoVector y1 = StereoVector::zero(), y2 = StereoVector::zero();

    /** The coefficients, one copy per lane. */
    struct Coefficients
    {
        StereoVector a1, a2, b0, b1, b2;

        explicit Coefficients (const BiquadCoefficients& c) noexcept
            : a1 (StereoVector::broadcast (c.a1))
            , a2 (StereoVector::broadcast (c.a2))
            , b0 (StereoVector::broadcast (c.b0))
            , b1 (StereoVector::broadcast (c.b1))
            , b2 (StereoVector::broadcast (c.b2))
        {
        }
    };

    /** Filters one stereo sample. */
    StereoVector process (const Coefficients& c, StereoVector x) noexcept
    {
        const StereoVector y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
