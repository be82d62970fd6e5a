#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The logarithmic mapping of the START and END frequencies: every octave takes the same share
    of the normalised range. */
namespace FrequencyMapping
{
constexpr float lowestHz = 20.0f;
constexpr float highestHz = 20000.0f;

/** Plain to normalised: log2 (v / s) / log2 (e / s), in single precision. */
float frequencyTo0To1 (float rangeStart, float rangeEnd, float hz);

/** Normalised to plain: s * 2^(log2 (e / s) * n); the power and the product in double precision. */
float frequencyFrom0To1 (float rangeStart, float rangeEnd, float normalised);

/** The range that START and END share: 20 Hz to 20 kHz, no interval, no snapping. */
juce::NormalisableRange<float> makeFrequencyRange();
} // namespace FrequencyMapping
