#include "ParameterText.h"

#include "FrequencyMapping.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace ParameterText
{
namespace
{
    /** The number at the start of the text, as the framework reads it (always with a decimal
        point); a "nan" counts as no number. */
    double leadingNumber (const juce::String& text)
    {
        const double value = text.getDoubleValue();
        // NaN would fail both limit comparisons in textToFrequency and come out as the result; 0
        // ends at the lower limit.
        return std::isnan (value) ? 0.0 : value;
    }

    /** The value with the given number of decimals, as printf's "%.*f" writes it in the "C"
        locale: hosts may set a locale whose decimal separator is a comma. */
    juce::String fixedDecimals (double value, int decimals)
    {
        std::ostringstream text;
        text.imbue (std::locale::classic());
        text << std::fixed << std::setprecision (decimals) << value;
        return text.str();
    }
} // namespace

juce::String frequencyToText (float hz)
{
    if (hz < 1000.0f)
        return fixedDecimals (static_cast<double> (hz), 0);

    const double khz = static_cast<double> (hz) * 0.001;
    return fixedDecimals (khz, hz < 20000.0f ? 1 : 0) + "k";
}

float textToFrequency (const juce::String& text)
{
    float hz = 0.0f;

    if (!text.contains ("k"))
    {
        hz = static_cast<float> (leadingNumber (text));
    }
    else
    {
        // "2.5k" leaves "2.5", which becomes 2500 Hz.
        const auto head = text.substring (0, text.indexOfIgnoreCase ("k"));
        const auto khz = static_cast<float> (leadingNumber (head));
        hz = static_cast<float> (static_cast<double> (khz) * 1000.0);
    }

    if (hz > FrequencyMapping::highestHz)
        return FrequencyMapping::highestHz;
    // Text without a number arrives as 0 and ends here.
    if (hz < FrequencyMapping::lowestHz)
        return FrequencyMapping::lowestHz;

    // Whole hertz, halves to the even neighbour (the default rounding mode).
    return std::nearbyint (hz);
}

juce::String switchToText (float value)
{
    return value < 0.5f ? "off" : "on";
}

float textToSwitch (const juce::String& text)
{
    return text == "off" ? 0.0f : 1.0f;
}

juce::String filterTypeToText (float value)
{
    return value < 0.5f ? "lpf" : "hpf";
}

float textToFilterType (const juce::String& text)
{
    return text == "lpf" ? 0.0f : 1.0f;
}

juce::String slopeToText (float value)
{
    // The limits lie halfway between the indices, so 1.4 gives "24db" and 1.5 gives "36db".
    if (value < 0.5f)
        return "12db";
    if (value < 1.5f)
        return "24db";
    if (value < 2.5f)
        return "36db";
    return "48db";
}

float textToSlope (const juce::String& text)
{
    if (text == "12db")
        return 0.0f;
    if (text == "24db")
        return 1.0f;
    if (text == "36db")
        return 2.0f;
    return 3.0f;
}
} // namespace ParameterText
