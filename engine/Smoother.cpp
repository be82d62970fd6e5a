/*
 * Derives the one-pole step factor again whenever time or sample rate changes.
 */
#include "Smoother.h"

#include <cmath>

double timeToCoefficient (double timeMs, double rate, double curveConstant) noexcept
{
    // A zero time would divide by zero below; a factor of 1 jumps straight to the target.
    if (timeMs == 0.0)
        return 1.0;

    // 20 ms at 44100 Hz is 882 samples, so k = -4.605 gives about 0.0052.
    return 1.0 - std::exp (curveConstant / (timeMs * 0.001 * rate));
}

void Smoother::setTimeMs (double newTimeMs) noexcept
{
    timeMs = newTimeMs;
    updateCoefficient();
}

void Smoother::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateCoefficient();
}

void Smoother::updateCoefficient() noexcept
{
    coefficient = timeToCoefficient (timeMs, sampleRate, curveConstant);
}
