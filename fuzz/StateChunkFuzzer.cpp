// libFuzzer target: hands random bytes to the processor as a state chunk, as a host restoring a
// damaged or foreign session would. It must neither crash nor hang; no parameter may end outside
// its range, before or after the next hand-over; a chunk that is not accepted changes nothing;
// and the state written after an accepted chunk names every parameter and restores the same values.

#include "ParameterChecks.h"
#include "ParameterTable.h"
#include "StateChunkReading.h"
#include "Template01AudioProcessor.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
std::array<float, numParameters> valuesOf (const Template01AudioProcessor& processor)
{
    std::array<float, numParameters> values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = processor.parameterManager.getValue (parameterTable()[i].id);
    return values;
}

juce::MemoryBlock chunkOf (Template01AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

/** The state that every input starts from: every parameter but LOCK away from its default, and a
    scale. With LOCK off the hand-over after restoring it moves nothing, so it stays as restored. */
juce::MemoryBlock makeBaseline()
{
    Template01AudioProcessor processor;
    ParameterManager& parameters = processor.parameterManager;
    for (const auto& row : parameterTable())
        parameters.setValueNormalised (row.id, row.id == ParameterIds::lock ? 0.0f : 0.75f);
    parameters.setStateProperty ("scale_fac_id", 2.0);
    parameters.getValueTreeState().copyState(); // writes the values back into the tree now
    return chunkOf (processor);
}

[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::abort();
}

struct FuzzFixture
{
    FuzzFixture()
    {
        restoreBaseline();
        baselineValues = valuesOf (processor);
        if (chunkOf (processor) != baseline)
            fail ("the baseline does not read back as itself");
    }

    void restoreBaseline()
    {
        processor.setStateInformation (baseline.getData(), static_cast<int> (baseline.getSize()));
        processor.parameterManager.dispatchPendingChanges();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    Template01AudioProcessor processor;
    Template01AudioProcessor echo;
    const juce::MemoryBlock baseline = makeBaseline();
    std::array<float, numParameters> baselineValues {};
};

FuzzFixture& fixture()
{
    static FuzzFixture instance;
    return instance;
}

/** Whether no node of the value tree made from the XML holds two properties of one name. */
bool namesEveryPropertyOnce (const juce::ValueTree& node)
{
    juce::StringArray names;
    for (int i = 0; i < node.getNumProperties(); ++i)
        names.add (node.getPropertyName (i).toString());

    auto unique = names;
    unique.removeDuplicates (false);
    if (unique.size() != names.size())
        return false;

    for (const auto& child : node)
        if (!namesEveryPropertyOnce (child))
            return false;

    return true;
}

/** Whether the processor is to accept the chunk: its text is one the XML parser can take, the
    framework's reading of the binary XML gives an element, that element's name is "Kestrune_1"
    in any letter case, it holds no base64 attribute of a size its data cannot fill (both checks
    the processor's own, which the unit tests cover), and the value tree made from it holds no
    property name twice in one node. */
bool isAcceptable (const uint8_t* data, int size)
{
    if (StateChunkReading::holdsTextTheParserCannotTake (data, size))
        return false;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, size);
    return xml != nullptr && xml->hasTagName ("Kestrune_1") && !StateChunkReading::holdsBadBase64Attribute (*xml) &&
           namesEveryPropertyOnce (juce::ValueTree::fromXml (*xml));
}

/** The state written after an accepted chunk: a tree that names every parameter, and that another
    instance restores to the same values. */
void checkWrittenStateIsWhole (Template01AudioProcessor& processor, Template01AudioProcessor& echo)
{
    const auto chunk = chunkOf (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));

    if (xml == nullptr || !xml->hasTagName ("Kestrune_1"))
        fail ("the state written after a restore does not read back");

    if (xml->getTagName() != processor.parameterManager.getValueTreeState().state.getType().toString())
        fail ("the state written after a restore has another root");

    for (const auto& row : parameterTable())
        if (xml->getChildByAttribute ("id", row.id) == nullptr)
            fail ("the state written after a restore lacks a parameter");

    // The bytes may differ: a "PARAM" without "value" whose default equals the current value is
    // written back without one, and the other instance may need to write the value in.
    echo.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    if (valuesOf (echo) != valuesOf (processor))
        fail ("the state written after a restore restores other values");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzFixture& f = fixture();
    f.restoreBaseline();

    const auto sizeInBytes = static_cast<int> (size);
    f.processor.setStateInformation (data, sizeInBytes);
    checkEveryParameterInRange (f.processor);

    if (isAcceptable (data, sizeInBytes))
    {
        checkWrittenStateIsWhole (f.processor, f.echo);
    }
    else
    {
        if (valuesOf (f.processor) != f.baselineValues)
            fail ("an ignored chunk changed a parameter");
        if (chunkOf (f.processor) != f.baseline)
            fail ("an ignored chunk changed the state");
    }

    // The restored values reach the engine through the hand-over, the LOCK coupling included.
    f.processor.parameterManager.dispatchPendingChanges();
    checkEveryParameterInRange (f.processor);
    return 0;
}
