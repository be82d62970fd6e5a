// libFuzzer target: hands random bytes to the processor as a state chunk, as a host restoring a
// damaged or foreign session would. It must neither crash nor hang; no parameter may end outside
// its range, before or after the next hand-over; a chunk that is not accepted changes nothing;
// and the state written after an accepted chunk is whole and reads back.

#include "ParameterChecks.h"
#include "ParameterTable.h"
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
    const juce::MemoryBlock baseline = makeBaseline();
    std::array<float, numParameters> baselineValues {};
};

FuzzFixture& fixture()
{
    static FuzzFixture instance;
    return instance;
}

/** Whether no element of the tree names one attribute twice. */
bool namesEveryAttributeOnce (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));

    auto unique = names;
    unique.removeDuplicates (false);
    if (unique.size() != names.size())
        return false;

    for (const auto* child : element.getChildIterator())
        if (!namesEveryAttributeOnce (*child))
            return false;

    return true;
}

/** Whether the processor is to accept the chunk: its text (at most the length field's count of
    the bytes after the header) is UTF-8 and holds no "<?" after the declaration, the framework's
    reading of the binary XML gives an element, that element's name is "Kestrune_1" in any
    letter case, and no element names an attribute twice. */
bool isAcceptable (const uint8_t* data, int size)
{
    if (size <= 8)
        return false;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (data + 4));
    if (length <= 0)
        return false;

    const auto* text = reinterpret_cast<const char*> (data) + 8;
    const auto textSize = juce::jmin (size - 8, length);
    if (!juce::CharPointer_UTF8::isValidString (text, textSize))
        return false;

    const auto utf8 = juce::String::fromUTF8 (text, textSize).trimCharactersAtStart (" \t\r\n");
    if (utf8.indexOf (1, "<?") >= 0)
        return false;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, size);
    return xml != nullptr && xml->hasTagName ("Kestrune_1") && namesEveryAttributeOnce (*xml);
}

/** The state written after an accepted chunk: a tree that reads back and names every parameter. */
void checkWrittenStateIsWhole (Template01AudioProcessor& processor)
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
        checkWrittenStateIsWhole (f.processor);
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
