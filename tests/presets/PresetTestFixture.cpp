/*
 * Builds preset texts for the tests and sets or reads the parameters they act on. Text is
 * assembled in layers: entryLines flattens the ID and value pairs, presetText puts the name and
 * count lines in front, and joinLines adds the line ends. Presets hold normalised values, whereas
 * setAllAwayFromDefaults works in plain units, so numbers cannot be moved from one to the other
 * unchanged.
 */
#include "PresetTestFixture.h"

#include <sstream>

const std::vector<std::string>& parameterIdsInOrder()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order also fixes the indexes of allNormalised: element 2 is RESONANCE_ID.
    static const std::vector<std::string> ids { "INPUT_ID", "OUTPUT_ID", "RESONANCE_ID", "ATTACK_ID", "RELEASE_ID",
                                                "START_ID", "END_ID",    "BIAS_ID",      "SC_ID",     "LOCK_ID",
                                                "TYPE_ID",  "SLOPE_ID",  "FLIP_ID" };
    return ids;
}

std::string joinLines (const std::vector<std::string>& lines, const std::string& lineEnd)
{
    std::string text;

    // The last line gets an end too: "a" and "b" become "a\r\nb\r\n" with the default. No lines
    // give an empty text.
    for (const auto& line : lines)
        text += line + lineEnd;

    return text;
}

std::vector<std::string> entryLines (const Entries& entries)
{
    std::vector<std::string> lines;

    // Gives two lines per entry and keeps order and duplicates, so a test can repeat an ID on
    // purpose.
    for (const auto& [id, value] : entries)
    {
        lines.push_back (id);
        lines.push_back (value);
    }

    return lines;
}

std::string presetText (const std::string& countLine, const Entries& entries, const std::string& lineEnd)
{
    // The count line is taken as given and not compared with the entries, so a test can state a
    // count that does not match.
    std::vector<std::string> lines { "Kestrune", countLine };
    const std::vector<std::string> entryPart = entryLines (entries);
    lines.insert (lines.end(), entryPart.begin(), entryPart.end());
    return joinLines (lines, lineEnd);
}

std::vector<float> PresetTest::allNormalised() const
{
    std::vector<float> values;

    for (const auto& id : parameterIdsInOrder())
        values.push_back (normalised (id));

    return values;
}

void PresetTest::setAllAwayFromDefaults()
{
    parameters.setValue ("INPUT_ID", -20.0f);
    parameters.setValue ("OUTPUT_ID", 12.0f);
    parameters.setValue ("RESONANCE_ID", 10.0f);
    parameters.setValue ("ATTACK_ID", 70.0f);
    parameters.setValue ("RELEASE_ID", 90.0f);
    parameters.setValue ("START_ID", 1000.0f);
    parameters.setValue ("END_ID", 5000.0f);
    parameters.setValue ("BIAS_ID", 40.0f);
    parameters.setValue ("SC_ID", 1.0f);
    parameters.setValue ("LOCK_ID", 1.0f);
    parameters.setValue ("TYPE_ID", 1.0f);
    parameters.setValue ("SLOPE_ID", 3.0f);
    parameters.setValue ("FLIP_ID", 1.0f);
}

std::string PresetTest::presetWithResonance (float resonance)
{
    std::ostringstream value;
    // The stream's default precision keeps six significant digits, so 0.12345678 is written as
    // 0.123457. Compare a loaded value with a tolerance, or pass a short number.
    value << resonance;

    // The count has to be kept equal to the number of entries below it, one for each ID in
    // parameterIdsInOrder.
    return presetText ("13",
                       { { "INPUT_ID", "0.5" },
                         { "OUTPUT_ID", "0.5" },
                         { "RESONANCE_ID", value.str() },
                         { "ATTACK_ID", "0" },
                         { "RELEASE_ID", "0.5" },
                         { "START_ID", "0.30103" },
                         { "END_ID", "0.69897" },
                         { "BIAS_ID", "0.5" },
                         { "SC_ID", "0" },
                         { "LOCK_ID", "0" },
                         { "TYPE_ID", "0" },
                         { "SLOPE_ID", "0" },
                         { "FLIP_ID", "0" } });
}
