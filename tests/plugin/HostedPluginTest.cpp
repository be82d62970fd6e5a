/*
 * Each test gets its own scan of the bundle and its own instance from the fixture, then compares
 * what the hosting layer reports with literal expectations: description, buses, layouts,
 * parameters and typed text. Parameters are found through the hash of their string ID, because the
 * hosted side carries the number and not the string. The last test plays the same input through
 * the hosted instance, a local processor with the same settings and a local one left at its
 * defaults. The first two must agree sample for sample; the third shows that the settings made a
 * difference.
 */
#include "LayoutCases.h"
#include "OutputComparison.h"
#include "ParameterTable.h"
#include "Template01AudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <random>

// Loads the built Kestrune.vst3 through the framework's own VST3 hosting, the code that hosts
// use, and checks what a host sees of it. KESTRUNE_VST3_BUNDLE in the environment points the
// tests at another bundle, such as an installed one.

namespace
{
using juce::AudioChannelSet;

// The macro is a path fixed at build time; it is the fallback when the environment variable of the
// same name is not set.
const juce::String bundlePath =
    juce::SystemStats::getEnvironmentVariable ("KESTRUNE_VST3_BUNDLE", KESTRUNE_VST3_BUNDLE);

/** A VST3 parameter's ID: the 31-multiplier hash of the string ID with the top bit cleared. */
juce::uint32 vst3ParameterId (const juce::String& id)
{
    // Unsigned arithmetic keeps the wrap at 2^32 well defined. "SC_ID" never reaches it and gives
    // 78741866, while "START_ID" passes it at each of its last two characters.
    juce::uint32 hash = 0;
    for (auto text = id.getCharPointer(); !text.isEmpty();)
        hash = hash * 31u + static_cast<juce::uint32> (text.getAndAdvance());
    return hash & 0x7fffffffu;
}

class HostedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundlePath);
        // A failed ASSERT leaves SetUp at once; googletest then skips the test body but still runs
        // TearDown, which therefore has to cope with a null instance.
        ASSERT_EQ (found.size(), 1) << bundlePath;
        description = *found[0];

        juce::String error;
        instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
    }

    // The hosted ID is text, so the hash is compared in its decimal form. The result is null when
    // no parameter carries that ID.
    juce::AudioProcessorParameter* hostedParameter (const juce::String& id) const
    {
        const auto wanted = juce::String (vst3ParameterId (id));
        for (auto* parameter : instance->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (hosted->getParameterID() == wanted)
                    return parameter;
        return nullptr;
    }

    // Declared before the instance, so that it is destroyed after the instance it created.
    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

} // namespace

TEST_F (HostedPlugin, DescribesItselfAsAnEffect)
{
    // These fields come from the scan in SetUp; the checks further down ask the live instance
    // instead.
    EXPECT_EQ (description.name, juce::String ("Kestrune"));
    EXPECT_EQ (description.descriptiveName, juce::String ("Kestrune"));
    EXPECT_EQ (description.manufacturerName, juce::String ("Orvane Audio"));
    EXPECT_EQ (description.version, juce::String ("1.0"));
    EXPECT_EQ (description.category, juce::String ("Fx"));
    EXPECT_EQ (description.pluginFormatName, juce::String ("VST3"));
    EXPECT_FALSE (description.isInstrument);

    EXPECT_EQ (instance->getName(), juce::String ("Kestrune"));
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_TRUE (instance->hasEditor());
}

TEST_F (HostedPlugin, OffersTheThreeBuses)
{
    // Both counts are asserted first because the lines below dereference the buses by index.
    ASSERT_EQ (instance->getBusCount (true), 2);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (instance->getBus (true, 1)->getName(), juce::String ("Sidechain"));
    EXPECT_EQ (instance->getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (instance->getChannelLayoutOfBus (true, 0), AudioChannelSet::stereo());
    EXPECT_EQ (instance->getChannelLayoutOfBus (true, 1), AudioChannelSet::stereo());
    EXPECT_EQ (instance->getChannelLayoutOfBus (false, 0), AudioChannelSet::stereo());
}

// A VST3 host may switch any bus on or off as it likes, and JUCE's wrapper accepts that for
// every bus; the refusal of a disabled main bus is checked on the processor itself.
TEST_F (HostedPlugin, AcceptsAndRefusesLayouts)
{
    const auto cases = layoutCasesWithEnabledMainBuses();

    for (const auto& c : cases)
        EXPECT_EQ (instance->checkBusesLayoutSupported (makeLayout (c.mainIn, c.mainOut, c.sidechain)), c.accepted)
            << c.name;
}

TEST_F (HostedPlugin, ListsTheThirteenParametersAndTheBypass)
{
    struct Expected
    {
        const char* id;
        const char* name;
        const char* label;
        // Rounded to five decimals, which is why the comparison below allows 0.000005. For the two
        // frequencies the values fit 20 * 1000^n Hz: n = 0.30103 gives 160 and n = 0.69897 gives
        // 2500.
        float normalisedDefault;
        const char* defaultText;
    };

    const Expected expected[] = {
        { "INPUT_ID", "Input gain", "db", 0.5f, "0" },
        { "OUTPUT_ID", "Output gain", "db", 0.5f, "0" },
        { "RESONANCE_ID", "Resonance", "%", 0.5f, "50" },
        { "ATTACK_ID", "Attack", "%", 0.0f, "0" },
        { "RELEASE_ID", "Release", "%", 0.5f, "50" },
        { "START_ID", "Start", "hz", 0.30103f, "160" },
        { "END_ID", "End", "hz", 0.69897f, "2.5k" },
        { "BIAS_ID", "Bias", "%", 0.5f, "0" },
        { "SC_ID", "Sc", "", 0.0f, "off" },
        { "LOCK_ID", "Lock", "", 0.0f, "off" },
        { "TYPE_ID", "Type", "", 0.0f, "lpf" },
        { "SLOPE_ID", "Slope", "", 0.0f, "12db" },
        { "FLIP_ID", "FLIP", "", 0.0f, "off" },
    };

    // Pins the hash itself with a known value, so a mistake in the helper is not mistaken for a
    // wrong parameter ID in the plug-in.
    EXPECT_EQ (vst3ParameterId ("START_ID"), 2099454520u);

    const auto& parameters = instance->getParameters();
    // Thirteen parameters in the order of the table, then the bypass at index 13.
    ASSERT_EQ (parameters.size(), 14);

    for (int i = 0; i < 13; ++i)
    {
        const auto& e = expected[i];
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (hosted, nullptr);

        EXPECT_EQ (hosted->getParameterID(), juce::String (vst3ParameterId (e.id))) << e.id;
        EXPECT_EQ (hosted->getName (100), juce::String (e.name));
        EXPECT_EQ (hosted->getLabel(), juce::String (e.label));
        EXPECT_TRUE (hosted->isAutomatable()) << e.id;
        EXPECT_FALSE (hosted->isDiscrete()) << e.id;
        EXPECT_NEAR (hosted->getDefaultValue(), e.normalisedDefault, 0.000005f) << e.id;
        // The instance is fresh, so its current value is still the default and must read as the
        // default text.
        EXPECT_EQ (hosted->getText (hosted->getValue(), 100), juce::String (e.defaultText)) << e.id;
    }

    auto* bypass = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[13]);
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (100), juce::String ("Bypass"));
    // The bypass has a fixed number as its ID rather than a hash; as text it is the decimal
    // 1652125811.
    EXPECT_EQ (bypass->getParameterID(), juce::String (0x62797073));
    EXPECT_EQ (instance->getBypassParameter(), bypass);
}

TEST_F (HostedPlugin, ReadsTypedValuesThroughTheConversions)
{
    struct Case
    {
        const juce::String& id;
        const char* text;
        const char* shownAs;
    };

    const Case cases[] = {
        { ParameterIds::start, "2.5k", "2.5k" },
        { ParameterIds::end, "440", "440" },
        { ParameterIds::end, "25k", "20.0k" }, // the top of the range maps back to 19999.998 Hz       {
                                               // ParameterIds::slope, "36db", "36db" },
        { ParameterIds::type, "hpf", "hpf" },
        { ParameterIds::sidechain, "on", "on" },
        { ParameterIds::input, "-12.5", "-12.5" },
    };

    for (const auto& c : cases)
    {
        auto* parameter = hostedParameter (c.id);
        ASSERT_NE (parameter, nullptr) << c.id;
        // A round trip from text to normalised value and back to text. The parameter itself is not
        // set, so the cases cannot influence one another.
        EXPECT_EQ (parameter->getText (parameter->getValueForText (c.text), 100), juce::String (c.shownAs))
            << c.id << " " << c.text;
    }
}

TEST_F (HostedPlugin, RunsAudioThroughTheGainsAndTheEngineWithASidechain)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // The same settings on the hosted plug-in and on a processor of our own.
    struct Setting
    {
        const juce::String& id;
        float plain;
    };
    const Setting settings[] = {
        { ParameterIds::input, 6.0f },   { ParameterIds::output, -3.0f },    { ParameterIds::sidechain, 1.0f },
        { ParameterIds::attack, 20.0f }, { ParameterIds::resonance, 80.0f }, { ParameterIds::slope, 1.0f },
    };

    // The reference receives the settings below, while the untouched processor keeps its defaults
    // and serves as the contrast.
    Template01AudioProcessor reference, untouched;
    for (auto* processor : { &reference, &untouched })
    {
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    // Stereo main input plus stereo side-chain. The buffers below rely on this: channels 0 and 1
    // are the main input, 2 and 3 the side-chain.
    ASSERT_EQ (instance->getTotalNumInputChannels(), 4);

    for (const auto& s : settings)
    {
        // Settings are written in plain units, but the hosted parameter takes 0 to 1. Converting
        // once and giving both sides the same float keeps rounding from causing a difference.
        const float normalised = reference.parameterManager.getRange (s.id).convertTo0to1 (s.plain);
        reference.parameterManager.setValueNormalised (s.id, normalised);
        hostedParameter (s.id)->setValueNotifyingHost (normalised);
    }

    juce::AudioBuffer<float> hostedBuffer (4, blockSize), referenceBuffer (4, blockSize),
        untouchedBuffer (4, blockSize);
    juce::MidiBuffer midi;
    // A fixed seed repeats the same noise on each run, so a failing block can be reproduced.
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    // Counts both channels over the whole run, at most 60 * 512 * 2 = 61440. The check after the
    // loop wants more than 30720, so over half of the samples must differ from the default sound.
    int samplesThatDifferFromDefaults = 0;

    for (int block = 0; block < 60; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            for (int channel = 0; channel < 2; ++channel)
                hostedBuffer.setSample (channel, i, noise (rng));
            // A side-chain that pulses every few blocks drives the cutoff.
            const float pulse = (block / 4) % 2 == 0 ? 0.8f : 0.01f;
            // Blocks 0 to 3 carry 0.8, blocks 4 to 7 carry 0.01, and so on; the right channel is
            // the same level with the sign turned.
            hostedBuffer.setSample (2, i, pulse);
            hostedBuffer.setSample (3, i, -pulse);
        }
        // Processing overwrites its buffer, so the copies have to be taken before the first
        // processBlock call.
        referenceBuffer.makeCopyOf (hostedBuffer);
        untouchedBuffer.makeCopyOf (hostedBuffer);

        instance->processBlock (hostedBuffer, midi);
        reference.processBlock (referenceBuffer, midi);
        untouched.processBlock (untouchedBuffer, midi);

        ASSERT_TRUE (mainOutputsMatch (hostedBuffer, referenceBuffer, untouchedBuffer, samplesThatDifferFromDefaults))
            << "block " << block;
    }

    // The settings reached the hosted engine, and the settled output carries signal.
    EXPECT_GT (samplesThatDifferFromDefaults, 60 * blockSize);
    // Equal outputs would also match if both were silent; the level of the last block rules that
    // out.
    EXPECT_GT (hostedBuffer.getRMSLevel (0, 0, blockSize), 0.01f);
}
