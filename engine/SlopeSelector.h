#pragma once

#include "Smoother.h"
#include "StereoVector.h"

#include <array>

/** Chooses how many of four cascaded stages reach the output, crossfading over 250 ms. */
class SlopeSelector
{
public:
    static constexpr int numStages = 4;

    SlopeSelector() noexcept;

    /** Selects the slope, 0 to 3 for one to four stages; any other value fades everything out. */
    void setSlope (int newSlope) noexcept { slope = newSlope; }
    int getSlope() const noexcept { return slope; }

    /** Sets the sample rate of the four weights. */
    void setSampleRate (double sampleRate) noexcept;

    /** Steps every weight once and returns the weighted sum of the stage outputs, per channel. */
    StereoVector process (const std::array<StereoVector, numStages>& stageOutputs) noexcept
    {
        StereoVector sum = StereoVector::zero();

        for (int s = 0; s < numStages; ++s)
        {
            const auto index = static_cast<std::size_t> (s);
            double weight = (slope == s) ? 1.0 : 0.0;
            weights[index].process (weight);
            sum = sum + StereoVector::broadcast (weight) * stageOutputs[index];
        }

        return sum;
    }

    const Smoother& getWeight (int stage) const noexcept { return weights[static_cast<std::size_t> (stage)]; }

private:
    int slope = 0;
    std::array<Smoother, numStages> weights;
};
