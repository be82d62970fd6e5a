/*
 * Keeps the host parameters as rows of data and registers them with the parameter manager. The
 * table is built once and handed out by reference; the registration loop walks it from top to
 * bottom, picks a range and text conversions for each row, and adds the parameter as ordinary or
 * meta. Moving a row therefore changes the registration order, and adding or removing one means
 * changing numParameters too.
 */
#include "ParameterTable.h"

#include "FrequencyMapping.h"
#include "ParameterText.h"

using namespace ParameterText;

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference. One row too many fails to compile, but a missing one compiles and leaves a last row
// with an empty ID.
const std::array<ParameterRow, numParameters>& parameterTable()
{
    using M = ParameterMapping;
    using K = ParameterKind;

    // clang-format off
    static const std::array<ParameterRow, numParameters> table { {
        // id                      name           label start    end       intvl skew  mapping       default  value to text     text to value     kind
        { ParameterIds::input,     "Input gain",  "db", -48.0f,  48.0f,    0.1f, 1.0f, M::linear,    0.0f,    nullptr,          nullptr,          K::ordinary },
        { ParameterIds::output,    "Output gain", "db", -48.0f,  48.0f,    0.1f, 1.0f, M::linear,    0.0f,    nullptr,          nullptr,          K::ordinary },
        { ParameterIds::resonance, "Resonance",   "%",  0.0f,    100.0f,   1.0f, 1.0f, M::linear,    50.0f,   nullptr,          nullptr,          K::ordinary },
        { ParameterIds::attack,    "Attack",      "%",  0.0f,    100.0f,   1.0f, 1.0f, M::linear,    0.0f,    nullptr,          nullptr,          K::ordinary },
        { ParameterIds::release,   "Release",     "%",  0.0f,    100.0f,   1.0f, 1.0f, M::linear,    50.0f,   nullptr,          nullptr,          K::ordinary },
        { ParameterIds::start,     "Start",       "hz", 20.0f,   20000.0f, 0.0f, 1.0f, M::frequency, 160.0f,  frequencyToText,  textToFrequency,  K::ordinary },
        { ParameterIds::end,       "End",         "hz", 20.0f,   20000.0f, 0.0f, 1.0f, M::frequency, 2500.0f, frequencyToText,  textToFrequency,  K::meta },
        { ParameterIds::bias,      "Bias",        "%",  -100.0f, 100.0f,   1.0f, 1.0f, M::linear,    0.0f,    nullptr,          nullptr,          K::meta },
        { ParameterIds::sidechain, "Sc",          "",   0.0f,    1.0f,     1.0f, 1.0f, M::linear,    0.0f,    switchToText,     textToSwitch,     K::ordinary },
        { ParameterIds::lock,      "Lock",        "",   0.0f,    1.0f,     1.0f, 1.0f, M::linear,    0.0f,    switchToText,     textToSwitch,     K::ordinary },
        { ParameterIds::type,      "Type",        "",   0.0f,    1.0f,     1.0f, 1.0f, M::linear,    0.0f,    filterTypeToText, textToFilterType, K::ordinary },
        { ParameterIds::slope,     "Slope",       "",   0.0f,    3.0f,     1.0f, 1.0f, M::linear,    0.0f,    slopeToText,      textToSlope,      K::ordinary },
        { ParameterIds::flip,      "FLIP",        "",   0.0f,    1.0f,     1.0f, 1.0f, M::linear,    0.0f,    switchToText,     textToSwitch,     K::ordinary },
    } };
    // clang-format on

    return table;
}

void addTableParameters (ParameterManager& manager)
{
    const auto frequencyRange = FrequencyMapping::makeFrequencyRange();

    for (const auto& row : parameterTable())
    {
        // A frequency row's start and end are not read here either, so editing its 20 or 20000
        // leaves the range unchanged. A linear row such as Bias gives -100 to 100 in steps of 1.
        const auto range = row.mapping == ParameterMapping::frequency
                               ? frequencyRange
                               : juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew);
        // Rows with nullptr, such as Input gain, pass on no conversion of their own.
        const ParameterManager::ValueToText valueToText = row.valueToText;
        const ParameterManager::TextToValue textToValue = row.textToValue;

        // End and Bias take this branch; both calls pass the same arguments.
        if (row.kind == ParameterKind::meta)
            manager.addNewMeta (row.id, row.name, row.label, range, row.defaultValue, valueToText, textToValue);
        else
            manager.addNew (row.id, row.name, row.label, range, row.defaultValue, valueToText, textToValue);
    }
}
