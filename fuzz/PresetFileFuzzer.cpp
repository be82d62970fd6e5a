// libFuzzer target: loads random file contents as a preset file. It must neither crash nor hang,
// and no parameter may end outside its range.

#include "PresetManager.h"
#include "Template01AudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace
{
class NoDialog final : public PresetFileChooser
{
public:
    void launch (Completion) override {}
};

struct FuzzFixture
{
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

    juce::ScopedJuceInitialiser_GUI juce;
    Template01AudioProcessor processor;
    juce::File presetFile;
    PresetManager presets;
};

FuzzFixture& fixture()
{
    static FuzzFixture instance;
    return instance;
}

void writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    std::ofstream output (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    output.write (reinterpret_cast<const char*> (data), static_cast<std::streamsize> (size));
}

void checkEveryParameterInRange (Template01AudioProcessor& processor)
{
    ParameterManager& parameters = processor.parameterManager;

    for (auto* parameter : processor.getParameters())
    {
        const auto* withId = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (withId == nullptr)
            continue;

        const float normalised = withId->getValue();
        const float plainValue = parameters.getValue (withId->paramID);
        const auto range = withId->getNormalisableRange();

        const bool inRange =
            normalised >= 0.0f && normalised <= 1.0f && plainValue >= range.start && plainValue <= range.end;

        if (!inRange)
        {
            std::fprintf (stderr,
                          "%s out of range: normalised %g, plain %g\n",
                          withId->paramID.toRawUTF8(),
                          static_cast<double> (normalised),
                          static_cast<double> (plainValue));
            std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzFixture& f = fixture();
    writeFile (f.presetFile, data, size);
    f.presets.loadFromFile (f.presetFile.getFullPathName().toStdString());
    checkEveryParameterInRange (f.processor);
    return 0;
}
