/*
 * Keeps the smoothing coefficient in step with the frame rate by recomputing it at construction
 * and on every rate change.
 */
#include "BinSmoother.h"

BinSmoother::BinSmoother() noexcept
{
    updateCoefficient();
}

void BinSmoother::setFrameRate (double framesPerSecond) noexcept
{
    frameRate = framesPerSecond;
    updateCoefficient();
}

void BinSmoother::updateCoefficient() noexcept
{
    coefficient = timeToCoefficient (timeMs, frameRate, curveConstant);
}
