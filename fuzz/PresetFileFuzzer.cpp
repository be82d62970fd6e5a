// libFuzzer target: loads random file contents as a preset file. It must neither crash nor hang,
// and no parameter may end outside its range.

#include "ParameterChecks.h"
#include "PresetManager.h"
#include "Template01AudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <fstream>

namespace
{
class NoDialog final : public PresetFileChooser
{
public:
    // Drops the completion without calling it, so no run waits for a user to choose a file.
    void launch (Completion) override {}
};

struct FuzzFixture
{
    // The random UUID gives each process its own file, so parallel fuzzing jobs do not overwrite
    // each other's input.
    FuzzFixture()
        : presetFile (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("kestrune-preset-fuzz-" + juce::Uuid().toString() + ".orv"))
        , presets (processor.parameterManager,
                   "Kestrune",
                   "orv",
                   presetFile.getParentDirectory().getFullPathName().toStdString() + "/kestrune-preset-fuzz-none",
                   [] (const PresetFileChooser::Settings&) { return std::make_unique<NoDialog>(); })
    {
    }

    ~FuzzFixture() { presetFile.deleteFile(); }

    // Declaration order matters: JUCE must be initialised before the processor is built, and
    // presets takes the processor's parameters and the file's directory. Destruction runs in
    // reverse, so JUCE shuts down last.
    juce::ScopedJuceInitialiser_GUI juce;
    Template01AudioProcessor processor;
    juce::File presetFile;
    PresetManager presets;
};

FuzzFixture& fixture()
{
    // Built on the first input and then reused, so parameter values carry over from one input to
    // the next.
    static FuzzFixture instance;
    return instance;
}

void writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    // Truncating removes the tail of a longer earlier input, and leaving the function closes the
    // stream, so the bytes are flushed before the load.
    std::ofstream output (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    output.write (reinterpret_cast<const char*> (data), static_cast<std::streamsize> (size));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzFixture& f = fixture();
    writeFile (f.presetFile, data, size);
    f.presets.loadFromFile (f.presetFile.getFullPathName().toStdString());
    // Runs whatever the load made of the file, so a rejected preset must leave the values in range
    // too.
    checkEveryParameterInRange (f.processor);
    return 0;
}
