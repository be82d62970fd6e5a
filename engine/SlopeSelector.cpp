/*
 * Starts every stage weight at zero, so even the initially selected stage fades in over 250 ms.
 */
#include "SlopeSelector.h"

SlopeSelector::SlopeSelector() noexcept
{
    for (auto& weight : weights)
    {
        weight.setTimeMs (250.0);
        weight.setCurrentValue (0.0);
    }
}

void SlopeSelector::setSampleRate (double sampleRate) noexcept
{
    for (auto& weight : weights)
        weight.setSampleRate (sampleRate);
}
