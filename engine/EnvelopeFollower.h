#pragma once

#include "Smoother.h"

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

    double getCurrentValue() const noexcept { return envelope; }
    double getAttackCoefficient() const noexcept { return attackCoefficient; }
    double getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    double getAttackMs() const noexcept { return attackMs; }
    double getReleaseMs() const noexcept { return releaseMs; }

private:
    double sampleRate = 44100.0;
    double attackMs = 0.0;
    double releaseMs = 0.0;
    double attackCoefficient = 1.0;
    double releaseCoefficient = 1.0;
    double envelope = 0.0;
    double curveConstant = defaultCurveConstant;
};
