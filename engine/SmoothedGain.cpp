/*
 * Converts decibels to a linear target once per change, leaving nextGain() a single glide step; 6
 * dB gives about 1.995.
 */
#include "SmoothedGain.h"

#include <cmath>

SmoothedGain::SmoothedGain() noexcept
{
    smoother.setTimeMs (20.0);
    smoother.setCurrentValue (1.0);
}

void SmoothedGain::setDb (double db) noexcept
{
    gainDb = db;
    targetGain = std::pow (10.0, db / 20.0);
}

void SmoothedGain::setSampleRate (double sampleRate) noexcept
{
    smoother.setSampleRate (sampleRate);
}
