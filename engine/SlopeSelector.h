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
        const auto stepped = nextWeights();
        StereoVector sum = StereoVector::zero();

        for (std::size_t s = 0; s < stepped.size(); ++s)
            sum = sum + StereoVector::broadcast (stepped[s]) * stageOutputs[s];

        return sum;
    }

    /** Steps every weight once toward 1 for the selected slope and 0 for the others. */
    std::array<double, numStages> nextWeights() noexcept
    {
        std::array<double, numStages> stepped {};

        for (int s = 0; s < numStages; ++s)
        {
            const auto index = static_cast<std::size_t> (s);
            stepped[index] = (slope == s) ? 1.0 : 0.0;
            weights[index].process (stepped[index]);
        }

        return stepped;
    }

    /** Takes count steps of every weight, writing weight s to weightRuns[s]: the weights of
        count nextWeights() calls. */
    void weightRuns (double* const* weightRuns, int count) noexcept
    {
        for (int s = 0; s < numStages; ++s)
            weights[static_cast<std::size_t> (s)].processRun (slope == s ? 1.0 : 0.0, weightRuns[s], count);
    }

    /** True when both step their weights alike: the same slope and the same weights. */
    bool stepsLike (const SlopeSelector& other) const noexcept
    {
        for (std::size_t s = 0; s < weights.size(); ++s)
            if (weights[s].getCurrentValue() != other.weights[s].getCurrentValue() ||
                weights[s].getCoefficient() != other.weights[s].getCoefficient())
                return false;

        return slope == other.slope;
    }

    const Smoother& getWeight (int stage) const noexcept { return weights[static_cast<std::size_t> (stage)]; }

private:
    int slope = 0;
    std::array<Smoother, numStages> weights;
};
