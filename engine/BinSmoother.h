#pragma once

#include "Smoother.h"
#include "StereoVector.h"

#include <array>

/** Smooths each of the 1024 analyser bins from frame to frame with a one-pole step. */
class BinSmoother
{
public:
    static constexpr int numBins = 1024;

    BinSmoother() noexcept;

    /** Sets the frame rate in frames per second and recomputes the coefficient. */
    void setFrameRate (double framesPerSecond) noexcept;

    /** Recomputes the coefficient from the time and the frame rate. */
    void updateCoefficient() noexcept;

    /** One smoothing step of bin k toward a magnitude; returns the new smoothed value. */
    double process (int bin, double magnitude) noexcept
    {
        auto& s = state[static_cast<std::size_t> (bin)];
        s = (magnitude - s) * coefficient + s;
        return s;
    }

    /** The same step for bins k and k + 1 at once. */
    StereoVector processPair (int bin, StereoVector magnitudes) noexcept
    {
        double* s = state.data() + bin;
        const auto smoothed =
            (magnitudes - StereoVector::load (s)) * StereoVector::broadcast (coefficient) + StereoVector::load (s);
        smoothed.store (s);
        return smoothed;
    }

    double getCoefficient() const noexcept { return coefficient; }
    double getFrameRate() const noexcept { return frameRate; }

private:
    std::array<double, numBins> state {};
    double frameRate = 44100.0;
    double timeMs = 1000.0;
    double coefficient = 1.0;
    double curveConstant = defaultCurveConstant;
};
