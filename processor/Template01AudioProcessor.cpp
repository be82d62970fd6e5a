#include "Template01AudioProcessor.h"

#include "ParameterTable.h"
#include "StateChunkReading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{
/** The mean absolute value of the side-chain channels at each sample of a run; 0 without
    channels. The channels are summed in their order, starting from 0, one sample after the other. */
void sidechainLevels (const float* const* channels, int numChannels, int start, int count, double* levels) noexcept
{
    if (numChannels == 0)
    {
        std::fill (levels, levels + count, 0.0);
        return;
    }

    // 0 + |x| is |x|: the first channel starts the sums.
    for (int i = 0; i < count; ++i)
        levels[i] = static_cast<double> (std::abs (channels[0][start + i]));

    for (int channel = 1; channel < numChannels; ++channel)
    {
        const float* const samples = channels[channel] + start;
        for (int i = 0; i < count; ++i)
            levels[i] += static_cast<double> (std::abs (samples[i]));
    }

    // Dividing by a power of two is multiplying by its exact reciprocal.
    const double divisor = static_cast<double> (numChannels);
    if ((numChannels & (numChannels - 1)) == 0)
        for (int i = 0; i < count; ++i)
            levels[i] = levels[i] * (1.0 / divisor);
    else
        for (int i = 0; i < count; ++i)
            levels[i] = levels[i] / divisor;
}

/** An input sample widened to double; a sample that is not finite counts as silence. */
double finiteOrZero (float sample) noexcept
{
    return std::isfinite (sample) ? static_cast<double> (sample) : 0.0;
}

/** An output sample narrowed to single precision, held at the largest float instead of
    overflowing to infinity (an input near the largest float, raised by the gains). */
float toOutputSample (double sample) noexcept
{
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    // std::min and std::max keep a NaN and the sign of a zero as the comparisons would.
    return static_cast<float> (std::min (std::max (sample, -largest), largest));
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

    // The coupling measures changes from the values that construction establishes, the defaults,
    // so the first hand-over of a new instance with LOCK on moves nothing.
    updateLockReferences();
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
    bypassFade.setSampleRate (sampleRate);
}

void Template01AudioProcessor::releaseResources() {}

void Template01AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, false);
}

// The host's bypass: the format wrappers call this instead of processBlock while the host bypasses
// the plug-in. The parameters and the engine keep running on the input, and the output fades to
// the dry input; once the fade is over the input stays in the buffer untouched.
void Template01AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, true);
}

void Template01AudioProcessor::process (juce::AudioBuffer<float>& buffer, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;

    parameterManager.dispatchPendingChanges();
    bypassFade.setBypassed (bypassed);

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
    // gains, which do not depend on the engine, are stepped before and after it, a run at a time.
    std::array<double, runLength> l, r, level, gain;
    const auto at = [] (int i) { return static_cast<std::size_t> (i); };

    for (int runStart = 0; runStart < numSamples; runStart += runLength)
    {
        const int count = juce::jmin (runLength, numSamples - runStart);
        float* const runLeft = left + runStart;
        float* const runRight = right != nullptr ? right + runStart : nullptr;

        inputGain.gainRun (gain.data(), count);
        for (int i = 0; i < count; ++i)
            l[at (i)] = static_cast<double> (runLeft[i]) * gain[at (i)];
        for (int i = 0; i < count; ++i)
            r[at (i)] = (runRight != nullptr ? static_cast<double> (runRight[i]) : 0.0) * gain[at (i)];
        sidechainLevels (sidechain, numSidechain, runStart, count, level.data());

        engine.processBlock (l.data(), r.data(), level.data(), numMain, count);

        outputGain.gainRun (gain.data(), count);

        // Bypassed, the input stays in place, bit for bit; between the two, the fade mixes them.
        if (bypassFade.isSettled() && bypassFade.getDryWeight() == 1.0)
            continue;

        if (bypassFade.isSettled() && bypassFade.getDryWeight() == 0.0)
        {
            for (int i = 0; i < count; ++i)
                runLeft[i] = toOutputSample (l[at (i)] * gain[at (i)]);
            if (runRight != nullptr)
                for (int i = 0; i < count; ++i)
                    runRight[i] = toOutputSample (r[at (i)] * gain[at (i)]);
            continue;
        }

        for (int i = 0; i < count; ++i)
        {
            l[at (i)] = l[at (i)] * gain[at (i)];
            r[at (i)] = r[at (i)] * gain[at (i)];
        }

        for (int i = 0; i < count; ++i)
        {
            const double dry = bypassFade.nextDryWeight();
            if (dry == 1.0)
                continue;

            if (dry != 0.0)
            {
                l[at (i)] = (1.0 - dry) * l[at (i)] + dry * finiteOrZero (runLeft[i]);
                if (runRight != nullptr)
                    r[at (i)] = (1.0 - dry) * r[at (i)] + dry * finiteOrZero (runRight[i]);
            }

            runLeft[i] = toOutputSample (l[at (i)]);
            if (runRight != nullptr)
                runRight[i] = toOutputSample (r[at (i)]);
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
// The chunk holds every parameter's current value. The framework writes values into its tree
// only on its timer, every 20 to 500 ms on the message thread, so a save right after a change, or
// from a host that renders offline without running the message loop, would otherwise store the
// values of before. copyState writes the values that changed into the tree and copies it, all
// under the tree's own lock; a settled tree is not touched, so its chunk keeps its bytes.
//
// Hosts may ask for the state off the message thread (pluginval and several DAWs do) while the
// message thread writes the tree (the framework's timer, the editor's "scale_fac_id"); every writer
// holds that lock (ParameterManager::getStateLock says who takes it and in which order). The lock
// is held only while the tree is copied; the XML and the binary are made from the copy afterwards.
// The audio thread never takes this lock.
void Template01AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A partner that the LOCK coupling has just moved reaches its parameter on the message
    // thread's timer; the chunk holds its new value at once.
    parameterManager.applyParkedSets();

    if (const auto xml = parameterManager.getValueTreeState().copyState().createXml())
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
        takeEstablishedLockReferences();
        couple (ParameterIds::start, lastStartNormalised, ParameterIds::end);
    }
    else if (id == ParameterIds::end)
    {
        engine.setEnd (plain);
        takeEstablishedLockReferences();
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

        // No change of its own (a value that a restore or preset load established, or one set
        // back before the hand-over) moves nothing and leaves the references alone, so that a
        // change of the partner queued behind it still moves this parameter.
        if (change == 0.0)
            return;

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

void Template01AudioProcessor::takeEstablishedLockReferences()
{
    // A restore or a preset load establishes START and END as they come back: measured from
    // them, their own values are no change, and only a later change moves the partner.
    if (parameterManager.takeEstablishedValues())
    {
        lastStartNormalised = static_cast<double> (parameterManager.getEstablishedNormalised (ParameterIds::start));
        lastEndNormalised = static_cast<double> (parameterManager.getEstablishedNormalised (ParameterIds::end));
    }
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
