/*
 * Turns the attack and release times into per-sample step factors. A new time recomputes its own
 * factor, a new sample rate or curve constant both, so process() needs no exponential.
 */
#include "EnvelopeFollower.h"

void EnvelopeFollower::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateAttackCoefficient();
    updateReleaseCoefficient();
}

void EnvelopeFollower::setAttackMs (double newAttackMs) noexcept
{
    attackMs = newAttackMs;
    updateAttackCoefficient();
}

void EnvelopeFollower::setReleaseMs (double newReleaseMs) noexcept
{
    releaseMs = newReleaseMs;
    updateReleaseCoefficient();
}

void EnvelopeFollower::initCoefficients() noexcept
{
    // Until this runs the default constant applies, with which the set time covers 99 % of a step.
    curveConstant = envelopeCurveConstant;
    updateAttackCoefficient();
    updateReleaseCoefficient();
}

void EnvelopeFollower::updateAttackCoefficient() noexcept
{
    attackCoefficient = timeToCoefficient (attackMs, sampleRate, curveConstant);
}

void EnvelopeFollower::updateReleaseCoefficient() noexcept
{
    releaseCoefficient = timeToCoefficient (releaseMs, sampleRate, curveConstant);
}
