#include "Template01AudioProcessor.h"

#include "ParameterTable.h"
#include "StateChunkReading.h"

#include <array>
#include <cmath>

namespace
{
/** The mean absolute value of the side-chain channels at one sample; 0 without channels. */
double sidechainLevel (const float* const* channels, int numChannels, int sample) noexcept
{
    double sum = 0.0;

    for (int channel = 0; channel < numChannels; ++channel)
        sum += static_cast<double> (std::abs (channels[channel][sample]));

    return numChannels > 0 ? sum / numChannels : sum;
}
} // namespace

juce::AudioProcessor::BusesProperties Template01AudioProcessor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true);
}

Template01AudioProcessor::Template01AudioProcessor()
    : juce::AudioProcessor (makeBuses()), parameterManager (*this, this), stateType ("Kestrune_1")
{
    addTableParameters (parameterManager);
    parameterManager.getValueTreeState().state = juce::ValueTree (juce::Identifier (stateType));
}

Template01AudioProcessor::~Template01AudioProcessor() = default;

const juce::String Template01AudioProcessor::getName() const
{
    return JucePlugin_Name;
}

void Template01AudioProcessor::prepareToPlay (double sampleRate, int)
{
    parameterManager.dispatchPendingChanges();

    engine.prepare (sampleRate);
    inputGain.setSampleRate (sampleRate);
    outputGain.setSampleRate (sampleRate);
}

void Template01AudioProcessor::releaseResources() {}

void Template01AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    parameterManager.dispatchPendingChanges();

    // The main input's channels are also the main output's: the block is processed in place.
    // A buffer narrower than the layout is read only as far as it reaches.
    const int availableChannels = buffer.getNumChannels();
    const int numMain = juce::jmin (getChannelCountOfBus (true, 0), availableChannels);
    const int sidechainOffset = getBusCount (true) > 1 ? getChannelIndexInProcessBlockBuffer (true, 1, 0) : 0;
    const int numSidechain =
        juce::jmin (getChannelCountOfBus (true, 1), juce::jmax (0, availableChannels - sidechainOffset));

    if (numMain == 0)
        return;

    float* const left = buffer.getWritePointer (0);
    float* const right = numMain == 2 ? buffer.getWritePointer (1) : nullptr;
    const float* const* sidechain = buffer.getArrayOfReadPointers() + (numSidechain > 0 ? sidechainOffset : 0);
    const int numSamples = buffer.getNumSamples();

    // Each sample passes input gain, engine and output gain in turn. The engine takes a run of
    // samples at a time (its staged path gives the same result as one call per sample); the
    // gains, which do not depend on the engine, are stepped before and after it.
    std::array<double, runLength> l, r, level;
    const auto at = [] (int i) { return static_cast<std::size_t> (i); };

    for (int runStart = 0; runStart < numSamples; runStart += runLength)
    {
        const int count = juce::jmin (runLength, numSamples - runStart);

        for (int i = 0; i < count; ++i)
        {
            const int n = runStart + i;
            l[at (i)] = static_cast<double> (left[n]);
            r[at (i)] = right != nullptr ? static_cast<double> (right[n]) : 0.0;
            level[at (i)] = sidechainLevel (sidechain, numSidechain, n);
            inputGain.processStereo (l[at (i)], r[at (i)]);
        }

        engine.processBlock (l.data(), r.data(), level.data(), numMain, count);

        for (int i = 0; i < count; ++i)
        {
            const int n = runStart + i;
            outputGain.processStereo (l[at (i)], r[at (i)]);
            left[n] = static_cast<float> (l[at (i)]);
            if (right != nullptr)
                right[n] = static_cast<float> (r[at (i)]);
        }
    }
}

double Template01AudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool Template01AudioProcessor::acceptsMidi() const
{
    return JucePlugin_WantsMidiInput;
}

bool Template01AudioProcessor::producesMidi() const
{
    return JucePlugin_ProducesMidiOutput;
}

// createEditor is defined beside the editor (editor/CreateEditor.cpp), so that this library
// links nothing of the GUI; binaries without the editor use processor/NoEditor.cpp.

bool Template01AudioProcessor::hasEditor() const
{
    return true;
}

int Template01AudioProcessor::getNumPrograms()
{
    return 1;
}

int Template01AudioProcessor::getCurrentProgram()
{
    return 0;
}

void Template01AudioProcessor::setCurrentProgram (int) {}

const juce::String Template01AudioProcessor::getProgramName (int)
{
    return {};
}

void Template01AudioProcessor::changeProgramName (int, const juce::String&) {}

// The state chunk (copyXmlToBinary): the magic "VC2!", the length n of the text, the tree as
// one line of UTF-8 XML after the default declaration and one space, and a zero byte.
//
// Hosts may ask for the state off the message thread (pluginval and several DAWs do), while the
// message thread writes the tree: the framework's timer writes parameter values into it, and the
// editor writes "scale_fac_id". Both of those writers, and a restore on any thread, hold the
// tree's own lock (ParameterManager::getStateLock says who takes it and in which order), so the
// tree is turned into XML while holding that lock as well. The lock adds no write: the chunk
// carries the tree exactly as the framework last wrote it, byte for byte what an unguarded read
// on the message thread would give. The lock is held only while the XML element is built; the
// binary is written from the element afterwards. The audio thread never takes this lock.
void Template01AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    std::unique_ptr<juce::XmlElement> xml;

    {
        const juce::ScopedLock treeLock (parameterManager.getStateLock());
        const juce::ValueTree tree = parameterManager.getValueTreeState().state;
        xml = tree.createXml();
    }

    if (xml != nullptr)
        copyXmlToBinary (*xml, destData);
}

void Template01AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (StateChunkReading::holdsTextTheParserCannotTake (data, sizeInBytes))
        return;

    // Size above 8, the magic, a length above 0, then at most the bytes present, parsed as XML.
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || !xml->hasTagName (stateType) || StateChunkReading::holdsBadBase64Attribute (*xml))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (!tree.isValid() || StateChunkReading::repeatsAProperty (tree))
        return;

    StateChunkReading::snapRestoredValues (tree, parameterManager);
    StateChunkReading::keepTheValuesTheTreeDoesNotName (tree, parameterManager);

    // Under the tree's lock and then the pending lock (the one order in which the two are ever
    // nested), the framework sets the restored values with host notification, and the next
    // hand-over that gets the pending lock brings all of them to the engine.
    parameterManager.replaceState (tree);
}

bool Template01AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& mainInput = layouts.getMainInputChannelSet();
    const auto& mainOutput = layouts.getMainOutputChannelSet();

    if (mainInput.isDisabled() || mainOutput.isDisabled())
        return false;

    if (mainInput != juce::AudioChannelSet::mono() && mainInput != juce::AudioChannelSet::stereo())
        return false;

    // The side-chain may take any layout, or none.
    return mainOutput == mainInput;
}

float Template01AudioProcessor::getParameterValue (juce::String id) const
{
    return parameterManager.getValue (id);
}

void Template01AudioProcessor::parameterValueChanged (juce::String id)
{
    const float value = getParameterValue (id);
    const auto plain = static_cast<double> (value);

    if (id == ParameterIds::input)
    {
        inputGain.setDb (plain);
    }
    else if (id == ParameterIds::output)
    {
        outputGain.setDb (plain);
    }
    else if (id == ParameterIds::resonance)
    {
        engine.setResonance (plain);
    }
    else if (id == ParameterIds::attack)
    {
        engine.setAttack (plain);
    }
    else if (id == ParameterIds::release)
    {
        engine.setRelease (plain);
    }
    else if (id == ParameterIds::start)
    {
        engine.setStart (plain);
        couple (ParameterIds::start, lastStartNormalised, ParameterIds::end);
    }
    else if (id == ParameterIds::end)
    {
        engine.setEnd (plain);
        couple (ParameterIds::end, lastEndNormalised, ParameterIds::start);
    }
    else if (id == ParameterIds::bias)
    {
        engine.setBias (plain);
    }
    else if (id == ParameterIds::sidechain)
    {
        engine.setSidechain (value >= 0.5f);
    }
    else if (id == ParameterIds::type)
    {
        engine.setType (static_cast<int> (value));
    }
    else if (id == ParameterIds::slope)
    {
        engine.setSlope (static_cast<int> (value));
    }
    else if (id == ParameterIds::flip)
    {
        engine.setFlip (value != 0.0f);
    }
}

void Template01AudioProcessor::couple (const juce::String& movedId,
                                       double lastMovedNormalised,
                                       const juce::String& partnerId)
{
    if (parameterManager.getValueNormalised (ParameterIds::lock) >= 0.5f)
    {
        const double change = static_cast<double> (parameterManager.getValueNormalised (movedId)) - lastMovedNormalised;

        double partner = static_cast<double> (parameterManager.getValueNormalised (partnerId)) + change;
        if (partner > 1.0)
            partner = 1.0;
        if (partner < 0.0)
            partner = 0.0;

        // The host is not told. In the hand-over the manager parks the set: its readers see the
        // new value at once, and the framework's parameter gets it on the message thread.
        parameterManager.setValueNormalisedSilently (partnerId, static_cast<float> (partner));

        const auto partnerHz = static_cast<double> (parameterManager.getValue (partnerId));
        if (partnerId == ParameterIds::end)
            engine.setEnd (partnerHz);
        else
            engine.setStart (partnerHz);
    }

    updateLockReferences();
}

void Template01AudioProcessor::updateLockReferences()
{
    lastStartNormalised = static_cast<double> (parameterManager.getValueNormalised (ParameterIds::start));
    lastEndNormalised = static_cast<double> (parameterManager.getValueNormalised (ParameterIds::end));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Template01AudioProcessor();
}
