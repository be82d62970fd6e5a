#include "PresetTestFixture.h"
#include "ScopedCLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Hosts set the C library's locale for their whole process, often to the user's, where the
// decimal separator may be a comma. What the plug-in shows, reads and writes must not change.

namespace
{
/** A locale whose decimal separator is a comma, and the C library's category that takes it. */
struct CommaLocale
{
    const char* categoryName;
    int category;
};

void PrintTo (const CommaLocale& locale, std::ostream* output)
{
    *output << locale.categoryName;
}

const std::vector<CommaLocale> commaLocales {
    { "LC_NUMERIC", LC_NUMERIC },
    { "LC_ALL", LC_ALL },
};

constexpr const char* commaLocaleName = "de_DE.UTF-8";

/** Switches the category to the comma locale, or skips the test where the C library does not
    have it; callers return when the test is skipped. */
void switchToCommaLocale (std::unique_ptr<ScopedCLocale>& locale, int category)
{
    locale = std::make_unique<ScopedCLocale> (category, commaLocaleName);

    if (!locale->isActive())
        GTEST_SKIP() << commaLocaleName << " is not available: scripts/test.sh generates it";

    // The C library's number formatting really writes a comma now.
    char text[16];
    std::snprintf (text, sizeof (text), "%.1f", 2.5);
    ASSERT_STREQ (text, "2,5");
}

std::string nameOf (const testing::TestParamInfo<CommaLocale>& info)
{
    return info.param.categoryName;
}

/** Normalised values across each parameter's range, and every parameter's default. */
std::vector<float> normalisedValuesOf (const juce::AudioProcessorParameter& parameter)
{
    std::vector<float> values;

    for (int k = 0; k <= 200; ++k)
        values.push_back (static_cast<float> (k) / 200.0f);

    values.push_back (parameter.getDefaultValue());
    values.push_back (0.30103f);
    values.push_back (0.496f);
    return values;
}

/** Texts a user may type into a host's parameter field, with decimals written either way. */
const std::vector<juce::String> typedTexts {
    "0",     "440", "2.5k", "1.2k",  "20.0k", "2,5k", "0.5", "-12.5", "12.3", "49.6", "1e3",  "1.5e2",
    " 3.25", "1,5", "-0.1", "99.95", "abc",   "",     "on",  "off",   "lpf",  "hpf",  "24db", "36db",
};

struct Readings
{
    std::vector<juce::String> texts;
    std::vector<float> values;
};

/** Every value text and every text-to-value conversion of every parameter, as hosts call them. */
Readings readEveryParameter (juce::AudioProcessor& processor)
{
    Readings readings;

    for (auto* parameter : processor.getParameters())
    {
        for (const float value : normalisedValuesOf (*parameter))
        {
            const juce::String text = parameter->getText (value, 1024);
            readings.texts.push_back (text);
            readings.values.push_back (parameter->getValueForText (text));
        }

        for (const auto& text : typedTexts)
            readings.values.push_back (parameter->getValueForText (text));
    }

    return readings;
}

class CommaDecimalLocale : public testing::TestWithParam<CommaLocale>
{
protected:
    std::unique_ptr<ScopedCLocale> locale;
};

class CommaDecimalLocalePresets
    : public PresetTest
    , public testing::WithParamInterface<CommaLocale>
{
protected:
    void resetAll()
    {
        for (const auto& id : parameterIdsInOrder())
            parameters.resetToDefault (id);
    }

    std::unique_ptr<ScopedCLocale> locale;
};
} // namespace

TEST_P (CommaDecimalLocale, EveryValueTextAndEveryTextToValueIsAsUnderC)
{
    Template01AudioProcessor processor;
    const Readings underC = readEveryParameter (processor);

    ASSERT_NO_FATAL_FAILURE (switchToCommaLocale (locale, GetParam().category));
    if (IsSkipped())
        return;
    const Readings underLocale = readEveryParameter (processor);

    ASSERT_EQ (underLocale.texts.size(), underC.texts.size());
    for (size_t k = 0; k < underC.texts.size(); ++k)
        EXPECT_EQ (underLocale.texts[k], underC.texts[k]) << "text " << k;

    ASSERT_EQ (underLocale.values.size(), underC.values.size());
    for (size_t k = 0; k < underC.values.size(); ++k)
        EXPECT_EQ (underLocale.values[k], underC.values[k]) << "value " << k;
}

TEST_P (CommaDecimalLocalePresets, APresetFileIsWrittenAndReadAsUnderC)
{
    setAllAwayFromDefaults();
    const auto manager = makeManager();
    const std::string writtenUnderC = folder.pathOf ("C.orv");
    manager->saveToFile (writtenUnderC);

    resetAll();
    manager->loadFromFile (writtenUnderC);
    const std::vector<float> loadedUnderC = allNormalised();

    ASSERT_NO_FATAL_FAILURE (switchToCommaLocale (locale, GetParam().category));
    if (IsSkipped())
        return;
    const std::string writtenUnderLocale = folder.pathOf ("Locale.orv");
    manager->saveToFile (writtenUnderLocale);
    EXPECT_EQ (readBytes (writtenUnderLocale), readBytes (writtenUnderC));

    resetAll();
    manager->loadFromFile (writtenUnderC);
    EXPECT_EQ (allNormalised(), loadedUnderC);
}

TEST_P (CommaDecimalLocalePresets, TheStateChunkIsWrittenAndReadAsUnderC)
{
    setAllAwayFromDefaults();
    // The framework's write-back of the values into the tree, which its timer does.
    parameters.getValueTreeState().copyState();
    juce::MemoryBlock underC;
    processor.getStateInformation (underC);

    ASSERT_NO_FATAL_FAILURE (switchToCommaLocale (locale, GetParam().category));
    if (IsSkipped())
        return;
    juce::MemoryBlock underLocale;
    processor.getStateInformation (underLocale);
    EXPECT_EQ (underLocale, underC);

    const std::vector<float> saved = allNormalised();
    resetAll();
    processor.setStateInformation (underC.getData(), static_cast<int> (underC.getSize()));
    EXPECT_EQ (allNormalised(), saved);
}

INSTANTIATE_TEST_SUITE_P (Categories, CommaDecimalLocale, testing::ValuesIn (commaLocales), nameOf);
INSTANTIATE_TEST_SUITE_P (Categories, CommaDecimalLocalePresets, testing::ValuesIn (commaLocales), nameOf);
