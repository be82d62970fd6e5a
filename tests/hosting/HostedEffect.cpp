/*
 * Drives a built plug-in library through one interface with two implementations, one over JUCE's
 * VST3 hosting and one over the VST 2.4 host. The static load at the end picks the implementation
 * and hands it out only after its library has loaded, which is why the other methods use the
 * instance without checking it. Parameters are addressed by id: the id's position in the parameter
 * table serves as the index on both hosts, and its row there gives the range between plain and
 * normalised values. Call prepare before the first process.
 */
#include "HostedEffect.h"

#include "FrequencyMapping.h"
#include "ParameterTable.h"
#include "Vst2Host.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <vector>

namespace
{
// The environment wins over the path built in at compile time. A variable that is set but empty
// still counts as set.
std::string fromEnvironment (const char* name, const char* fallback)
{
    const char* value = std::getenv (name);
    return value != nullptr ? value : fallback;
}

// An unknown id asserts in a debug build and otherwise yields the first row, so the returned
// reference is valid for a table with at least one row.
const ParameterRow& rowOf (const juce::String& id)
{
    for (const auto& row : parameterTable())
        if (row.id == id)
            return row;

    jassertfalse;
    return parameterTable()[0];
}

juce::NormalisableRange<float> rangeOf (const juce::String& id)
{
    const auto& row = rowOf (id);
    // A frequency row takes the shared frequency range, and its own start, end, interval and skew
    // are not looked at.
    return row.mapping == ParameterMapping::frequency
               ? FrequencyMapping::makeFrequencyRange()
               : juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew);
}

/** The length of the plug-in's own chunk at the front of a block: the magic, the length field,
    the text and the zero byte; the whole block when it does not start with a chunk. */
size_t chunkLength (const juce::MemoryBlock& block)
{
    // Nine bytes are the least a chunk can have: four of magic, four of length and the closing
    // zero byte with an empty text.
    if (block.getSize() < 9 || std::memcmp (block.getData(), "VC2!", 4) != 0)
        return block.getSize();

    juce::uint32 length = 0;
    // The length is little-endian: the bytes 10 02 00 00 (hex) give 0x210 = 528 bytes of text, so
    // a chunk of 537. The cast to unsigned char keeps a byte above 0x7F from being sign-extended
    // into the higher bits.
    for (size_t byte = 0; byte < 4; ++byte)
        length |= static_cast<juce::uint32> (static_cast<unsigned char> (block[4 + byte])) << (8 * byte);

    // Limited to the block's size, so a length field larger than the data cannot make the caller
    // copy past its end.
    return juce::jmin (block.getSize(), static_cast<size_t> (length) + 9);
}

//==============================================================================
/** The built Kestrune.vst3 through JUCE's VST3 hosting, as JUCE-based hosts load it. */
class HostedVst3 final : public HostedEffect
{
public:
    bool load (std::string& errorMessage)
    {
        const auto bundle = fromEnvironment ("KESTRUNE_VST3_BUNDLE", KESTRUNE_VST3_BUNDLE);
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle);

        // Zero and several descriptions both fail, since there would be no telling which one to
        // test.
        if (found.size() != 1)
        {
            errorMessage = "no single plug-in in " + bundle;
            return false;
        }

        juce::String error;
        // The rate and block size here are just for creation; prepare sets the ones a test runs
        // with.
        instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
        errorMessage = error.toStdString();
        return instance != nullptr;
    }

    ~HostedVst3() override
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    Format getFormat() const noexcept override { return Format::vst3; }

    void prepare (double sampleRate, int maximumBlockSize) override
    {
        // The details must be stored first, because prepareToPlay does not itself update the rate
        // and block size the instance reports.
        instance->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
        instance->prepareToPlay (sampleRate, maximumBlockSize);
    }

    void setNormalised (const juce::String& id, float normalised) override
    {
        // An unknown id gives a null parameter and the call does nothing.
        if (auto* parameter = hostParameter (id))
            parameter->setValueNotifyingHost (normalised);
    }

    float getNormalised (const juce::String& id) override
    {
        auto* parameter = hostParameter (id);
        return parameter != nullptr ? parameter->getValue() : 0.0f;
    }

    void setBypassed (bool shouldBeBypassed) override
    {
        // Without a bypass parameter the request is dropped silently.
        if (auto* bypass = instance->getBypassParameter())
            bypass->setValueNotifyingHost (shouldBeBypassed ? 1.0f : 0.0f);
    }

    void process (juce::AudioBuffer<float>& buffer) override
    {
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);
    }

    juce::MemoryBlock getState() override
    {
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        return state;
    }

    void setState (const juce::MemoryBlock& state) override
    {
        instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    // JUCE's host-side state is XML with the component state in base64; the component state is
    // the plug-in's chunk followed by the wrapper's private block.
    juce::MemoryBlock getPluginChunk() override
    {
        const auto state = getState();
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        // Unreadable state gives a null XML and a missing child a null component; both end in an
        // empty block.
        const auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

        if (component == nullptr)
            return {};

        juce::MemoryBlock componentState;
        componentState.fromBase64Encoding (component->getAllSubText());
        // Cut at the chunk's own length, which drops the wrapper's private block behind it.
        return { componentState.getData(), chunkLength (componentState) };
    }

    void setPluginChunk (const juce::MemoryBlock& chunk) override
    {
        // The reverse of getPluginChunk: the chunk is wrapped as the component state and restored
        // along the same path as a whole project state, but without a wrapper's private block
        // after it.
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (chunk.toBase64Encoding());
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (xml, state);
        setState (state);
    }

private:
    /** The host's list holds the thirteen parameters in table order, then the wrapper's bypass. */
    juce::AudioProcessorParameter* hostParameter (const juce::String& id) const
    {
        // For an unknown id the index is -1, and juce::Array answers an index out of range with
        // null.
        return instance->getParameters()[hostIndexOf (id)];
    }

    // Declared before the instance, so that it is destroyed after it.
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

//==============================================================================
/** The built VST 2.4 library through our own VST 2.4 host. */
class HostedVst2 final : public HostedEffect
{
public:
    bool load (std::string& errorMessage)
    {
        host = Vst2Host::load (fromEnvironment ("KESTRUNE_VST2_LIBRARY", KESTRUNE_VST2_LIBRARY), errorMessage);

        if (host == nullptr)
            return false;

        host->open();
        return true;
    }

    ~HostedVst2() override
    {
        // Switched off only if prepare switched it on, which also covers a host that failed to
        // load.
        if (host != nullptr && prepared)
            host->mainsChanged (false);
    }

    Format getFormat() const noexcept override { return Format::vst2; }

    void prepare (double sampleRate, int maximumBlockSize) override
    {
        // A second prepare suspends the effect first, so the rate and block size change while it
        // is off.
        if (prepared)
            host->mainsChanged (false);

        host->setSampleRate (static_cast<float> (sampleRate));
        host->setBlockSize (maximumBlockSize);
        host->mainsChanged (true);
        prepared = true;
        outputs.setSize (2, maximumBlockSize);
    }

    void setNormalised (const juce::String& id, float normalised) override
    {
        host->setParameter (hostIndexOf (id), normalised);
    }

    float getNormalised (const juce::String& id) override { return host->getParameter (hostIndexOf (id)); }

    void setBypassed (bool shouldBeBypassed) override { host->setBypass (shouldBeBypassed); }

    void process (juce::AudioBuffer<float>& buffer) override
    {
        const int numSamples = buffer.getNumSamples();
        // The last argument avoids reallocation: a block no larger than the prepared size reuses
        // the memory.
        outputs.setSize (2, numSamples, false, false, true);

        float* inputs[4];
        // The effect gets four input pointers whatever the buffer has; missing channels repeat the
        // last one. A stereo buffer gives channels 0, 1, 1, 1, so its right channel also feeds the
        // side-chain.
        for (int channel = 0; channel < 4; ++channel)
            inputs[channel] = buffer.getWritePointer (juce::jmin (channel, buffer.getNumChannels() - 1));
        float* outputChannels[2] = { outputs.getWritePointer (0), outputs.getWritePointer (1) };

        host->processReplacing (inputs, outputChannels, numSamples);

        // Copying back gives the in-place result the interface promises. The buffer needs at least
        // two channels, and channels 2 and 3 keep their input.
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, outputs, channel, 0, numSamples);
    }

    juce::MemoryBlock getState() override
    {
        const auto chunk = host->getChunk();
        return { chunk.data(), chunk.size() };
    }

    void setState (const juce::MemoryBlock& state) override
    {
        const auto* bytes = static_cast<const char*> (state.getData());
        host->setChunk (std::vector<char> (bytes, bytes + state.getSize()));
    }

    // This host adds nothing around the chunk, so the project state and the plug-in's chunk are
    // the same bytes.
    juce::MemoryBlock getPluginChunk() override { return getState(); }
    void setPluginChunk (const juce::MemoryBlock& chunk) override { setState (chunk); }

private:
    std::unique_ptr<Vst2Host> host;
    juce::AudioBuffer<float> outputs;
    bool prepared = false;
};
} // namespace

std::unique_ptr<HostedEffect> HostedEffect::load (Format format, std::string& errorMessage)
{
    if (format == Format::vst3)
    {
        auto effect = std::make_unique<HostedVst3>();
        // A failed effect is destroyed here, so both destructors have to cope with a null host or
        // instance.
        return effect->load (errorMessage) ? std::move (effect) : nullptr;
    }

    auto effect = std::make_unique<HostedVst2>();
    return effect->load (errorMessage) ? std::move (effect) : nullptr;
}

void HostedEffect::setPlain (const juce::String& id, float plain)
{
    setNormalised (id, normalisedOf (id, plain));
}

float HostedEffect::getPlain (const juce::String& id)
{
    return plainOf (id, getNormalised (id));
}

float normalisedOf (const juce::String& id, float plain)
{
    return rangeOf (id).convertTo0to1 (plain);
}

float plainOf (const juce::String& id, float normalised)
{
    return rangeOf (id).convertFrom0to1 (normalised);
}

int hostIndexOf (const juce::String& id)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id == id)
            return static_cast<int> (i);
    // Not in the table. The VST3 side turns this into a null parameter.
    return -1;
}
