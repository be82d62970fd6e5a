#pragma once

/** The crossfade between the processed output and the dry input that the host's bypass moves:
    the weight of the dry input walks linearly between 0 and 1 over 10 ms. While the host
    bypasses, the processing keeps running underneath, so leaving the bypass fades back into an
    output that never stopped. */
class BypassFade
{
public:
    static constexpr double fadeMs = 10.0;

    /** Sets the length of the fade in samples. */
    void setSampleRate (double sampleRate) noexcept;

    /** Aims the fade at the dry input (true) or the processed output (false). The first call
        lands there at once: nothing has been heard yet that a jump could cut. */
    void setBypassed (bool shouldBeBypassed) noexcept;

    /** Takes one step and returns the weight of the dry input for this sample, 0 to 1. */
    double nextDryWeight() noexcept
    {
        if (dryWeight < target)
            dryWeight = dryWeight + step < target ? dryWeight + step : target;
        else if (dryWeight > target)
            dryWeight = dryWeight - step > target ? dryWeight - step : target;

        return dryWeight;
    }

    double getDryWeight() const noexcept { return dryWeight; }

    /** True when the weight has reached its target, so that every step returns it unchanged. */
    bool isSettled() const noexcept { return dryWeight == target; }

private:
    double step = 1.0 / (fadeMs * 0.001 * 44100.0);
    double dryWeight = 0.0;
    double target = 0.0;
    bool aimed = false;
};
