#pragma once

#include "Smoother.h"

/** A gain stage set in decibels whose applied gain glides to a new value over 20 ms. */
class SmoothedGain
{
public:
    /** Unity gain from the first sample, with a 20 ms glide. */
    SmoothedGain() noexcept;

    /** Sets the target gain to 10^(db / 20); the applied gain glides to it. */
    void setDb (double db) noexcept;

    /** Sets the sample rate of the glide. */
    void setSampleRate (double sampleRate) noexcept;

    /** Takes one glide step and returns the gain to apply. */
    double nextGain() noexcept
    {
        double gain = targetGain;
        smoother.process (gain);
        return gain;
    }

    /** Takes count glide steps, writing each gain: the values of count nextGain() calls. */
    void gainRun (double* gains, int count) noexcept { smoother.processRun (targetGain, gains, count); }

    /** One glide step, applied to one sample. */
    void processMono (double& x) noexcept { x = x * nextGain(); }

    /** One glide step, applied to both samples of a stereo pair. */
    void processStereo (double& left, double& right) noexcept
    {
        const double gain = nextGain();
        left = left * gain;
        right = right * gain;
    }

    double getTargetGain() const noexcept { return targetGain; }
    double getCurrentGain() const noexcept { return smoother.getCurrentValue(); }
    double getGainDb() const noexcept { return gainDb; }
    const Smoother& getSmoother() const noexcept { return smoother; }

private:
    double targetGain = 1.0;
    Smoother smoother;
    double gainDb = 0.0;
};
