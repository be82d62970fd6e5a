/*
 * Reads the test typeface from its file on first use and builds fonts from that one shared face.
 */
#include "TestFonts.h"

namespace kestrune::test
{
juce::Typeface::Ptr testTypeface()
{
    // Runs once per process, so a failed load stays null for later calls too.
    static const juce::Typeface::Ptr typeface = []() -> juce::Typeface::Ptr
    {
        juce::MemoryBlock data;

        if (!juce::File (testFontFile).loadFileAsData (data))
            return nullptr;

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }();

    return typeface;
}

juce::Font testFont (float height)
{
    if (auto typeface = testTypeface())
        return juce::Font (typeface).withHeight (height);

    return juce::Font (height);
}
} // namespace kestrune::test
