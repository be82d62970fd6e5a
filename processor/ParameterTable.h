#pragma once

#include "ParameterManager.h"

#include <juce_core/juce_core.h>

#include <array>

/** The string IDs under which the processor, the state, the presets and the editor address
    the host parameters. */
namespace ParameterIds
{
inline const juce::String input { "INPUT_ID" };
inline const juce::String output { "OUTPUT_ID" };
inline const juce::String resonance { "RESONANCE_ID" };
inline const juce::String attack { "ATTACK_ID" };
inline const juce::String release { "RELEASE_ID" };
inline const juce::String start { "START_ID" };
inline const juce::String end { "END_ID" };
inline const juce::String bias { "BIAS_ID" };
inline const juce::String sidechain { "SC_ID" };
inline const juce::String lock { "LOCK_ID" };
inline const juce::String type { "TYPE_ID" };
inline const juce::String slope { "SLOPE_ID" };
inline const juce::String flip { "FLIP_ID" };
} // namespace ParameterIds

/** How a parameter's plain values map onto the normalised range. */
enum class ParameterMapping
{
    linear,   ///< start, end, interval and skew as given
    frequency ///< the shared logarithmic frequency range; the row's interval and skew are unused
};

/** Whether a parameter is created as an ordinary or as a meta parameter. */
enum class ParameterKind
{
    ordinary,
    meta
};

/** One host parameter. Conversions left empty are the parameter manager's defaults. */
struct ParameterRow
{
    juce::String id;
    juce::String name;
    juce::String label;
    float start;
    float end;
    float interval;
    float skew;
    ParameterMapping mapping;
    float defaultValue;
    juce::String (*valueToText) (float);
    float (*textToValue) (const juce::String&);
    ParameterKind kind;
};

constexpr int numParameters = 13;
static_assert (numParameters <= ParameterManager::maxParameters, "the parameter manager's queue holds every parameter");

/** The host parameters in their fixed order: the order of the host's list, of the first
    hand-over and of the preset files. */
const std::array<ParameterRow, numParameters>& parameterTable();

/** Adds the table's parameters to the manager in table order; START and END each receive a
    copy of one shared frequency range. */
void addTableParameters (ParameterManager& manager);
