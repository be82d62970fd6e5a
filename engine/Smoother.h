#pragma once

#include <cstring>

/** Curve constant of the one-pole smoothers: 99 % of a step is covered within the set time. */
inline constexpr double defaultCurveConstant = -4.605;

/** Values whose magnitude lies below this threshold are flushed to exactly zero. */
inline constexpr double denormalThreshold = 2.22507e-308;

/** Replaces a value strictly between -2.22507e-308 and 2.22507e-308 (other than zero) by zero. */
constexpr double flushDenormal (double v) noexcept
{
    // Written as one magnitude test so that it compiles to a branch-free select.
    return (v != 0.0 && (v < 0.0 ? -v : v) < denormalThreshold) ? 0.0 : v;
}

/** Per-sample step factor for a time in milliseconds: 1 for a time of 0, else 1 - exp(k / (T * 0.001 * R)). */
double timeToCoefficient (double timeMs, double rate, double curveConstant) noexcept;

//==============================================================================
/** A one-pole smoother that moves a value toward a target over a time in milliseconds. */
class Smoother
{
public:
    Smoother() noexcept = default;
    virtual ~Smoother() = default;

    Smoother (const Smoother&) noexcept = default;
    Smoother& operator= (const Smoother&) noexcept = default;

    /** Sets the smoothing time and recomputes the coefficient. */
    void setTimeMs (double newTimeMs) noexcept;

    /** Sets the sample rate and recomputes the coefficient. */
    void setSampleRate (double newSampleRate) noexcept;

    /** Sets the current value without touching the coefficient. */
    void setCurrentValue (double newValue) noexcept { currentValue = newValue; }

    /** Recomputes the coefficient from time, sample rate and curve constant. */
    void updateCoefficient() noexcept;

    /** Takes one step toward the target held in value, which then holds the smoothed value.
        Returns false, computing nothing, when the target already equals the current value. */
    bool process (double& value) noexcept
    {
        if (value == currentValue)
            return false;

        const double next = flushDenormal ((value - currentValue) * coefficient + currentValue);
        currentValue = next;
        value = next;
        return true;
    }

    /** Takes count steps toward one target, writing each result: the values of count calls of
        process(). A settled or stalled smoother (one whose step no longer changes it) repeats
        its value without computing the remaining steps. */
    void processRun (double target, double* values, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            if (target == currentValue)
                return fillRun (values, i, count, target);

            const double previous = currentValue;
            double value = target;
            process (value);
            values[i] = value;

            if (sameBits (value, previous))
                return fillRun (values, i + 1, count, value);
        }
    }

    double getCurrentValue() const noexcept { return currentValue; }
    double getCoefficient() const noexcept { return coefficient; }
    double getTimeMs() const noexcept { return timeMs; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    static bool sameBits (double a, double b) noexcept { return std::memcmp (&a, &b, sizeof (double)) == 0; }

    static void fillRun (double* values, int from, int count, double value) noexcept
    {
        for (int i = from; i < count; ++i)
            values[i] = value;
    }

    double sampleRate = 44100.0;
    double timeMs = 500.0;
    double coefficient = 1.0;
    double currentValue = 0.0;
    double curveConstant = defaultCurveConstant;
};
