#include "OutputComparison.h"
#include "ParameterTable.h"
#include "Template01AudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <random>

// The state chunk as a VST3 host gets it from the built Kestrune.vst3, loaded through the
// framework's own VST3 hosting. JUCE's hosting wraps the plug-in's component and controller state
// in its own XML ("VST3PluginState", each state in base64); the component state inside it is
// exactly what the plug-in wrote for the host. KESTRUNE_VST3_BUNDLE in the environment points the
// tests at another bundle.

namespace
{
const juce::String bundlePath =
    juce::SystemStats::getEnvironmentVariable ("KESTRUNE_VST3_BUNDLE", KESTRUNE_VST3_BUNDLE);

/** The block that JUCE's VST3 wrapper appends to the processor's chunk, written out byte by byte:
    eight zero bytes, the stream form of a value tree "JUCEPrivateData" with the one property
    "Bypass", that stream's size in eight bytes, and the 15 characters "JUCEPrivateData". */
juce::MemoryBlock privateBlock (bool bypassed)
{
    juce::MemoryOutputStream tree;
    tree.write ("JUCEPrivateData", 16); // type, with its terminator
    tree.writeByte (1);                 // compressed int: one byte follows
    tree.writeByte (1);                 // one property
    tree.write ("Bypass", 7);           // its name, with its terminator
    tree.writeByte (1);                 // compressed int: one byte follows
    tree.writeByte (1);                 // the value's size: one byte
    tree.writeByte (bypassed ? 2 : 3);  // the value: true (2) or false (3)
    tree.writeByte (0);                 // compressed int: no children

    juce::MemoryOutputStream block;
    for (int i = 0; i < 8; ++i)
        block.writeByte (0);
    block.write (tree.getData(), tree.getDataSize());
    const auto size = static_cast<juce::uint64> (tree.getDataSize());
    for (int byte = 0; byte < 8; ++byte)
        block.writeByte (static_cast<char> ((size >> (8 * byte)) & 0xffu));
    block.write ("JUCEPrivateData", 15);
    return block.getMemoryBlock();
}

juce::MemoryBlock concatenated (const juce::MemoryBlock& first, const juce::MemoryBlock& second)
{
    auto both = first;
    both.append (second.getData(), second.getSize());
    return both;
}

juce::MemoryBlock chunkOf (Template01AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

/** The plug-in's component state, dug out of the framework's host-side state. */
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);

    const auto xml =
        juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    if (xml == nullptr || !xml->hasTagName ("VST3PluginState"))
        return {};

    const auto* component = xml->getChildByName ("IComponent");
    if (component == nullptr)
        return {};

    juce::MemoryBlock state;
    state.fromBase64Encoding (component->getAllSubText());
    return state;
}

/** A host-side state that hands the given component state to the plug-in. */
juce::MemoryBlock hostStateWith (const juce::MemoryBlock& componentState)
{
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostState);
    return hostState;
}

/** A value away from its default for every parameter, in table order; LOCK is on. */
const std::array<float, numParameters> movedValues { -7.3f,  4.2f, 83.0f, 12.0f, 27.0f, 333.3f, 7777.0f,
                                                     -41.0f, 1.0f, 1.0f,  1.0f,  2.0f,  1.0f };

/** A processor of our own with every parameter moved and written back into the tree, and a scale. */
void moveEveryParameter (Template01AudioProcessor& processor)
{
    for (size_t i = 0; i < movedValues.size(); ++i)
        processor.parameterManager.setValue (parameterTable()[i].id, movedValues[i]);
    processor.parameterManager.setStateProperty ("scale_fac_id", 1.75);
    processor.parameterManager.getValueTreeState().copyState(); // the framework's write-back, now
}

class HostedState : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundlePath);
        if (found.size() != 1)
            return nullptr;

        juce::String error;
        return format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    }

    juce::VST3PluginFormat format;
};
} // namespace

TEST_F (HostedState, PrivateBlockIsWrittenAsExpected)
{
    const auto block = privateBlock (false);
    ASSERT_EQ (block.getSize(), 60u);

    // The hand-written stream form is the framework's own.
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", false, nullptr);
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    EXPECT_EQ (juce::MemoryBlock (block.begin() + 8, 29), stream.getMemoryBlock());
}

TEST_F (HostedState, ComponentStateIsOurChunkFollowedByTheWrappersPrivateBlock)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr) << bundlePath;

    const auto state = componentStateOf (*instance);

    Template01AudioProcessor reference;
    const auto chunk = chunkOf (reference);
    ASSERT_GT (chunk.getSize(), 9u);

    EXPECT_EQ (state, concatenated (chunk, privateBlock (false)));

    // Our chunk at the front: magic, length, text, zero byte.
    ASSERT_GT (state.getSize(), chunk.getSize());
    EXPECT_EQ (std::memcmp (state.getData(), "VC2!", 4), 0);
    EXPECT_EQ (state[chunk.getSize() - 1], 0);
    EXPECT_EQ (std::memcmp (state.begin() + state.getSize() - 15, "JUCEPrivateData", 15), 0);
}

TEST_F (HostedState, RestoringTheComponentStateOnAFreshInstanceSetsEveryParameter)
{
    Template01AudioProcessor reference;
    moveEveryParameter (reference);
    const auto chunk = chunkOf (reference);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr) << bundlePath;
    const auto hostState = hostStateWith (concatenated (chunk, privateBlock (true)));
    instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));

    // Every parameter the host sees holds the saved value, and the wrapper took its bypass back.
    const auto& parameters = instance->getParameters();
    ASSERT_EQ (parameters.size(), numParameters + 1);
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& id = parameterTable()[static_cast<size_t> (i)].id;
        EXPECT_NEAR (parameters[i]->getValue(), reference.parameterManager.getValueNormalised (id), 1.0e-6f) << id;
    }
    EXPECT_EQ (instance->getBypassParameter()->getValue(), 1.0f);

    // The plug-in writes back what it was given: the same chunk, scale included, and the bypass.
    EXPECT_EQ (componentStateOf (*instance), concatenated (chunk, privateBlock (true)));
}

TEST_F (HostedState, RestoredValuesReachTheHostedEngine)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    Template01AudioProcessor saved;
    moveEveryParameter (saved);
    const auto hostState = hostStateWith (concatenated (chunkOf (saved), privateBlock (false)));

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr) << bundlePath;
    Template01AudioProcessor reference, untouched;

    // Both prepared first, then restored: the restored values reach each engine at the next block.
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    reference.setRateAndBufferSizeDetails (sampleRate, blockSize);
    reference.prepareToPlay (sampleRate, blockSize);
    untouched.setRateAndBufferSizeDetails (sampleRate, blockSize);
    untouched.prepareToPlay (sampleRate, blockSize);
    ASSERT_EQ (instance->getTotalNumInputChannels(), 4);

    instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    juce::MemoryBlock chunk = chunkOf (saved);
    reference.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

    juce::AudioBuffer<float> hostedBuffer (4, blockSize), referenceBuffer (4, blockSize),
        untouchedBuffer (4, blockSize);
    int samplesThatDifferFromDefaults = 0;
    juce::MidiBuffer midi;
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    for (int block = 0; block < 20; ++block)
    {
        for (int channel = 0; channel < 4; ++channel)
            for (int i = 0; i < blockSize; ++i)
                hostedBuffer.setSample (channel, i, noise (rng));
        referenceBuffer.makeCopyOf (hostedBuffer);
        untouchedBuffer.makeCopyOf (hostedBuffer);

        instance->processBlock (hostedBuffer, midi);
        reference.processBlock (referenceBuffer, midi);
        untouched.processBlock (untouchedBuffer, midi);

        ASSERT_TRUE (mainOutputsMatch (hostedBuffer, referenceBuffer, untouchedBuffer, samplesThatDifferFromDefaults))
            << "block " << block;
    }

    // The restored settings, not the defaults, shaped the hosted output.
    EXPECT_GT (samplesThatDifferFromDefaults, 20 * blockSize);

    instance->releaseResources();
}
