/*
 * Builds JUCE drawables and fonts from data embedded in the program.
 */
#include "OrvaneResourceLoading.h"

namespace orvane
{
std::unique_ptr<juce::Drawable> createIcon (const char* svgText)
{
    const auto document = juce::XmlDocument::parse (juce::String::fromUTF8 (svgText));

    if (document == nullptr)
        return {};

    return juce::Drawable::createFromSVG (*document);
}

juce::Font createFont (const char* typefaceData, int typefaceSize)
{
    // A negative size becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    return juce::Font (
        juce::Typeface::createSystemTypefaceFor (typefaceData, static_cast<size_t> (std::max (typefaceSize, 0))));
}
} // namespace orvane
