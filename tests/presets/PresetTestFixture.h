#pragma once

#include "FakeFileChooser.h"
#include "PresetManager.h"
#include "Template01AudioProcessor.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

/** The thirteen parameter IDs in the processor's fixed order. */
const std::vector<std::string>& parameterIdsInOrder();

/** The lines joined, each followed by `lineEnd`. */
std::string joinLines (const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n");

/** Preset entries: ID line and value line. */
using Entries = std::vector<std::pair<std::string, std::string>>;

/** The ID and value lines of the entries, in order. */
std::vector<std::string> entryLines (const Entries& entries);

/** A preset file: the product name, the count line, then the entries. */
std::string presetText (const std::string& countLine, const Entries& entries, const std::string& lineEnd = "\r\n");

/** A processor with its parameters, a temporary preset folder and dialogs that tests close. */
class PresetTest : public testing::Test
{
protected:
    std::unique_ptr<PresetManager> makeManager (const std::string& presetsFolder)
    {
        return std::make_unique<PresetManager> (parameters, "Kestrune", "orv", presetsFolder, dialogs.factory());
    }

    std::unique_ptr<PresetManager> makeManager() { return makeManager (folder.path()); }

    float normalised (const std::string& id) const { return parameters.getValueNormalised (id); }
    float plain (const std::string& id) const { return parameters.getValue (id); }

    /** Every parameter's normalised value, in the fixed order. */
    std::vector<float> allNormalised() const;

    /** Moves every parameter away from its default, to a value no test file uses. */
    void setAllAwayFromDefaults();

    /** A complete preset file (CR LF) that sets every parameter to its default except
        RESONANCE, which it sets to the normalised `resonance`.
    */
    static std::string presetWithResonance (float resonance);

    TemporaryFolder folder;
    Template01AudioProcessor processor;
    ParameterManager& parameters = processor.parameterManager;
    FakeDialogs dialogs;
};
