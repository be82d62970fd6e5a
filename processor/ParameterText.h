#pragma once

#include <juce_core/juce_core.h>

/** The text conversions of the switch, choice and frequency parameters. All take and give
    plain values; none appends the unit label, which hosts show on its own. */
namespace ParameterText
{
/** Below 1000 Hz whole hertz ("160"), then kilohertz with one decimal ("2.5k"), and from
    20 kHz on whole kilohertz ("20k"). */
juce::String frequencyToText (float hz);
/** A number, or a number of kilohertz before a "k"; clamped to 20..20000 and rounded to whole hertz. */
float textToFrequency (const juce::String& text);

/** "off" below 0.5, else "on". */
juce::String switchToText (float value);
/** Exactly "off" gives 0; any other text 1. */
float textToSwitch (const juce::String& text);

/** "lpf" below 0.5, else "hpf". */
juce::String filterTypeToText (float value);
/** Exactly "lpf" gives 0; any other text 1. */
float textToFilterType (const juce::String& text);

/** "12db", "24db", "36db" or "48db" for the slope indices 0 to 3. */
juce::String slopeToText (float value);
/** "12db", "24db" and "36db" give 0, 1 and 2; any other text 3. */
float textToSlope (const juce::String& text);
} // namespace ParameterText
