/*
 * Converts between hertz and a 0-to-1 position by counting octaves above the range start; both
 * directions become the callbacks of one JUCE range.
 */
#include "FrequencyMapping.h"

#include <cmath>

namespace FrequencyMapping
{
float frequencyTo0To1 (float rangeStart, float rangeEnd, float hz)
{
    // Needs positive frequencies. For 200 Hz in 20 to 20000: 3.32 of 9.97 octaves, about 0.333.
    const float octaves = std::log2 (hz / rangeStart);
    const float rangeOctaves = std::log2 (rangeEnd / rangeStart);
    return octaves / rangeOctaves;
}

float frequencyFrom0To1 (float rangeStart, float rangeEnd, float normalised)
{
    const float octaves = std::log2 (rangeEnd / rangeStart) * normalised;
    const double hz = static_cast<double> (rangeStart) * std::exp2 (static_cast<double> (octaves));
    return static_cast<float> (hz);
}

juce::NormalisableRange<float> makeFrequencyRange()
{
    // JUCE expects the from-0-to-1 function first; swapped, they would still compile.
    return { lowestHz, highestHz, frequencyFrom0To1, frequencyTo0To1, nullptr };
}
} // namespace FrequencyMapping
