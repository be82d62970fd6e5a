/*
 * Pins down the conversions between parameter values and their text, and the logarithmic mapping
 * of the frequency range. The text tests hand a conversion function and a list of cases to
 * expectTexts or expectValues, which run the rows one by one. The mapping tests work directly on
 * the range from makeFrequencyRange. No state passes between the tests.
 */
#include "ParameterText.h"
#include "FrequencyMapping.h"
#include "ParameterManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct ToTextCase
{
    float value;
    const char* text;
};

struct ToValueCase
{
    const char* text;
    float value;
};

void expectTexts (juce::String (*toText) (float), std::initializer_list<ToTextCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (toText (c.value), juce::String (c.text)) << "value " << c.value;
}

// The comparison is exact, and NaN equals nothing, so the rows that read "nan" also show that no
// NaN gets through.
void expectValues (float (*toValue) (const juce::String&), std::initializer_list<ToValueCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (toValue (c.text), c.value) << "text \"" << c.text << "\"";
}
} // namespace

TEST (ParameterText, FrequencyToText)
{
    // Below 1000 the text is a whole number, from there one decimal and a k. At 20000 the decimal
    // goes: 19999 is 19.999k and shows as 20.0k, while 20000 shows as 20k.
    expectTexts (ParameterText::frequencyToText,
                 {
                     { 20.0f, "20" },
                     { 160.0f, "160" },
                     { 999.4f, "999" },
                     { 999.6f, "1000" }, // the switch to k follows the value, not the text
                     { 1000.0f, "1.0k" },
                     { 1234.0f, "1.2k" },
                     { 2500.0f, "2.5k" },
                     { 19999.0f, "20.0k" },
                     { 20000.0f, "20k" },
                 });
}

TEST (ParameterText, TextToFrequency)
{
    // Results are clamped to 20 to 20000, so 25k gives 20000 and text without a number gives 20.
    // In "2K5k" the lower-case k turns on the factor 1000 and the cut leaves 2.
    expectValues (
        ParameterText::textToFrequency,
        {
            { "440", 440.0f },     { "  440 hz", 440.0f }, { "2.5k", 2500.0f },
            { "1.2k", 1200.0f },   { "25k", 20000.0f },    { "100000", 20000.0f },
            { "10", 20.0f },       { "-300", 20.0f },      { "abc", 20.0f },
            { "k", 20.0f },        { "", 20.0f },          { "1234.5", 1234.0f }, // halves go to the even neighbour
            { "1235.5", 1236.0f }, { "440.4", 440.0f },    { "2.5K", 20.0f },     // no lower-case k: read as 2.5
            { "2K5k", 2000.0f }, // cut before the first k of either case
            { "nan", 20.0f },      { "nank", 20.0f },      { "inf", 20000.0f },
        });
}

TEST (ParameterText, Switch)
{
    expectTexts (ParameterText::switchToText, { { 0.0f, "off" }, { 0.49f, "off" }, { 0.5f, "on" }, { 1.0f, "on" } });
    // Only the exact word off gives 0; a different case, a trailing space or no text at all gives
    // 1.
    expectValues (
        ParameterText::textToSwitch,
        { { "off", 0.0f }, { "on", 1.0f }, { "Off", 1.0f }, { "OFF", 1.0f }, { "", 1.0f }, { "off ", 1.0f } });
}

TEST (ParameterText, FilterType)
{
    expectTexts (ParameterText::filterTypeToText,
                 { { 0.0f, "lpf" }, { 0.49f, "lpf" }, { 0.5f, "hpf" }, { 1.0f, "hpf" } });
    expectValues (ParameterText::textToFilterType,
                  { { "lpf", 0.0f }, { "hpf", 1.0f }, { "LPF", 1.0f }, { "bpf", 1.0f }, { "", 1.0f } });
}

TEST (ParameterText, Slope)
{
    // Halves go up here, unlike in textToFrequency: 0.5 and 2.5 give the second and the fourth
    // slope, where rounding to even would give the first and the third.
    expectTexts (ParameterText::slopeToText,
                 {
                     { 0.0f, "12db" },
                     { 0.49f, "12db" },
                     { 0.5f, "24db" },
                     { 1.49f, "24db" },
                     { 1.5f, "36db" },
                     { 2.49f, "36db" },
                     { 2.5f, "48db" },
                     { 3.0f, "48db" },
                 });
    expectValues (ParameterText::textToSlope,
                  {
                      { "12db", 0.0f },
                      { "24db", 1.0f },
                      { "36db", 2.0f },
                      { "48db", 3.0f },
                      { "96db", 3.0f },
                      { "", 3.0f },
                      { "12dB", 3.0f },
                  });
}

TEST (ParameterText, DefaultConversions)
{
    // Six significant digits without trailing zeros, so 1234567 turns into 1.23457e+06.
    expectTexts (ParameterManager::defaultValueToText,
                 {
                     { 48.0f, "48" },
                     { -12.5f, "-12.5" },
                     { 0.1f, "0.1" },
                     { 0.5f, "0.5" },
                     { 0.0f, "0" },
                     { 1234567.0f, "1.23457e+06" },
                 });
    // The number at the start is read and the rest ignored; text without one, or nan, gives 0.
    expectValues (ParameterManager::defaultTextToValue,
                  {
                      { "12.5 dB", 12.5f },
                      { "  -6", -6.0f },
                      { "0.5", 0.5f },
                      { "abc", 0.0f },
                      { "", 0.0f },
                      { "nan", 0.0f },
                  });
}

TEST (FrequencyMapping, PlainToNormalised)
{
    const auto range = FrequencyMapping::makeFrequencyRange();

    // The normalised value is log (hz / 20) / log (1000): for 160 Hz that is log10 (8) / 3, or
    // 0.30103. Frequencies outside the range are clamped to 0 and 1.
    EXPECT_NEAR (range.convertTo0to1 (160.0f), 0.30103f, 0.000005f);  // log10 2
    EXPECT_NEAR (range.convertTo0to1 (2500.0f), 0.69897f, 0.000005f); // log10 5
    EXPECT_NEAR (range.convertTo0to1 (320.0f), 0.401373f, 0.000005f);
    EXPECT_EQ (range.convertTo0to1 (20.0f), 0.0f);
    EXPECT_EQ (range.convertTo0to1 (20000.0f), 1.0f);
    EXPECT_EQ (range.convertTo0to1 (10.0f), 0.0f);
    EXPECT_EQ (range.convertTo0to1 (40000.0f), 1.0f);
}

TEST (FrequencyMapping, NormalisedToPlain)
{
    const auto range = FrequencyMapping::makeFrequencyRange();

    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 632.456f, 0.0005f); // the geometric mean
    EXPECT_EQ (range.convertFrom0to1 (0.0f), 20.0f);
    EXPECT_NEAR (range.convertFrom0to1 (1.0f), 20000.0f, 0.01f);
    EXPECT_EQ (range.convertFrom0to1 (-1.0f), 20.0f);

    // One octave is the same normalised step anywhere in the range.
    const float octave = range.convertTo0to1 (320.0f) - range.convertTo0to1 (160.0f);
    // Doubling adds 1 / log2 (1000), about 0.1003, because the range spans a factor of 1000.
    EXPECT_NEAR (range.convertTo0to1 (10000.0f) - range.convertTo0to1 (5000.0f), octave, 0.000005f);
    EXPECT_NEAR (octave, 1.0f / std::log2 (1000.0f), 0.000005f);
}

TEST (FrequencyMapping, RoundTrip)
{
    const auto range = FrequencyMapping::makeFrequencyRange();

    // The tolerance grows with the frequency, 0.0002 Hz at 20 and 0.2 Hz at 20000, as an error in
    // the normalised value becomes a relative error in Hz.
    for (const float hz : { 20.0f, 55.0f, 160.0f, 1000.0f, 2500.0f, 12345.0f, 20000.0f })
        EXPECT_NEAR (range.convertFrom0to1 (range.convertTo0to1 (hz)), hz, hz * 1.0e-5f) << hz << " Hz";
}
