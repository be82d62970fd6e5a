#include "ParameterTable.h"
#include "Template01AudioProcessor.h"
#include "Vst2Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Loads the built VST 2.4 library through a host of our own, as a VST 2.4 host does, and checks
// the effect record, the dispatcher's answers, the parameters, the audio and the state chunk.
// KESTRUNE_VST2_LIBRARY in the environment points the tests at another library, such as an
// installed one.

namespace
{
const std::string libraryPath = []
{
    const char* fromEnvironment = std::getenv ("KESTRUNE_VST2_LIBRARY");
    return std::string (fromEnvironment != nullptr ? fromEnvironment : KESTRUNE_VST2_LIBRARY);
}();

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Channels = std::vector<std::vector<float>>;

/** The position of a parameter in the host's list, which is the table's order. */
int parameterIndex (const juce::String& id)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id == id)
            return static_cast<int> (i);
    return -1;
}

/** Loads the library and creates, but does not open, one effect. */
std::unique_ptr<Vst2Host> loadEffect()
{
    std::string error;
    auto host = Vst2Host::load (libraryPath, error);
    EXPECT_NE (host, nullptr) << libraryPath << ": " << error;
    return host;
}

/** Resumes an opened effect at the test's sample rate and block size: the plug-in prepares. */
void resume (Vst2Host& host)
{
    host.setSampleRate (static_cast<float> (sampleRate));
    host.setBlockSize (blockSize);
    host.mainsChanged (true);
}

class Vst2Plugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = loadEffect();
        ASSERT_NE (host, nullptr);

        // The record as the host finds it when VSTPluginMain returns.
        recordAtLoad = host->getEffect();
        host->open();
    }

    void TearDown() override
    {
        if (host != nullptr)
            host->mainsChanged (false);
        host.reset();
    }

    std::unique_ptr<Vst2Host> host;
    Vst2::AEffect recordAtLoad {};
};
} // namespace

TEST_F (Vst2Plugin, FillsTheEffectRecord)
{
    for (const auto* record : { &recordAtLoad, &host->getEffect() })
    {
        EXPECT_EQ (record->magic, 0x56737450);    // VstP
        EXPECT_EQ (record->uniqueID, 0x4B733772); // Ks7r
        EXPECT_EQ (record->version, 0x10000);
        EXPECT_EQ (record->numInputs, 4); // main pair, then side-chain pair
        EXPECT_EQ (record->numOutputs, 2);
        EXPECT_EQ (record->numPrograms, 1);
        EXPECT_EQ (record->numParams, 13); // no bypass parameter is added
        EXPECT_EQ (record->initialDelay, 0);

        // Editor, replacing, program chunks, no sound in stop; no double replacing.
        EXPECT_EQ (record->flags, 0x231);
        EXPECT_EQ (record->flags,
                   Vst2::effFlagsHasEditor | Vst2::effFlagsCanReplacing | Vst2::effFlagsProgramChunks |
                       Vst2::effFlagsNoSoundInStop);

        EXPECT_NE (record->dispatcher, nullptr);
        EXPECT_NE (record->processReplacing, nullptr);
        EXPECT_NE (record->setParameter, nullptr);
        EXPECT_NE (record->getParameter, nullptr);
    }
}

TEST_F (Vst2Plugin, AnswersTheIdentityQueries)
{
    EXPECT_EQ (host->getEffectName(), "Kestrune");
    EXPECT_EQ (host->getProductString(), "Kestrune");
    EXPECT_EQ (host->getVendorString(), "Orvane Audio");
    EXPECT_EQ (host->getVendorVersion(), 0x10000);
    EXPECT_EQ (host->getPlugCategory(), Vst2::kPlugCategEffect);
    EXPECT_EQ (host->getPlugCategory(), 1);
    EXPECT_EQ (host->getVstVersion(), 2400);
    EXPECT_EQ (host->getTailSize(), 0);
}

TEST_F (Vst2Plugin, AnswersEveryCapabilityQuery)
{
    struct Case
    {
        const char* capability;
        std::int32_t answer;
    };

    const Case cases[] = {
        { "receiveVstEvents", -1 },
        { "receiveVstMidiEvent", -1 },
        { "receiveVstMidiEvents", -1 },
        { "sendVstEvents", -1 },
        { "sendVstMidiEvent", -1 },
        { "sendVstMidiEvents", -1 },
        { "receiveVstTimeInfo", 1 },
        { "conformsToWindowRules", 1 },
        { "supportsViewDpiScaling", 1 },
        { "bypass", 1 },
        { "openCloseAnyThread", -1 },
        { "MPE", 0 },
        { "hasCockosExtensions", static_cast<std::int32_t> (0xBEEF0000u) },
        // Anything else is not known.
        { "offline", 0 },
        { "midiProgramNames", 0 },
        { "plugAsChannelInsert", 0 },
        { "sendVstTimeInfo", 0 },
        { "", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (static_cast<std::int32_t> (host->canDo (c.capability)), c.answer) << '"' << c.capability << '"';
}

TEST_F (Vst2Plugin, ListsTheThirteenParametersOfTheTable)
{
    // A processor of our own gives each parameter's text for the same normalised value.
    Template01AudioProcessor reference;
    const auto& table = parameterTable();
    ASSERT_EQ (host->getEffect().numParams, static_cast<int> (table.size()));

    for (int index = 0; index < static_cast<int> (table.size()); ++index)
    {
        const auto& row = table[static_cast<size_t> (index)];
        auto* parameter = reference.parameterManager.getParameter (row.id);
        ASSERT_NE (parameter, nullptr) << row.id;

        EXPECT_EQ (host->getParamName (index), row.name.toStdString()) << index;
        EXPECT_EQ (host->getParamLabel (index), row.label.toStdString()) << index;

        // The default first, then values across the range.
        EXPECT_FLOAT_EQ (host->getParameter (index), parameter->getDefaultValue()) << row.id;
        EXPECT_EQ (host->getParamDisplay (index), parameter->getCurrentValueAsText().toStdString()) << row.id;

        for (const float normalised : { 0.0f, 0.25f, 0.5f, 0.77f, 1.0f })
        {
            host->setParameter (index, normalised);
            reference.parameterManager.setValueNormalised (row.id, normalised);

            EXPECT_FLOAT_EQ (host->getParameter (index), parameter->getValue()) << row.id << " at " << normalised;
            EXPECT_EQ (host->getParamDisplay (index), parameter->getCurrentValueAsText().toStdString())
                << row.id << " at " << normalised;
        }
    }
}

TEST_F (Vst2Plugin, AnswersTheBypassRequestAndPassesTheAudioThrough)
{
    resume (*host);

    EXPECT_EQ (host->setBypass (true), 1);

    std::mt19937 rng (11);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    Channels inputs (4, std::vector<float> (blockSize));
    Channels outputs (2, std::vector<float> (blockSize));

    // While bypassed, the main pair comes out as it went in.
    for (int block = 0; block < 4; ++block)
    {
        for (auto& channel : inputs)
            for (auto& sample : channel)
                sample = noise (rng);

        host->processReplacing (inputs, outputs);

        for (size_t channel = 0; channel < 2; ++channel)
            ASSERT_EQ (outputs[channel], inputs[channel]) << "block " << block << " channel " << channel;
    }

    // Back in, the output fades from the input to the processed signal.
    EXPECT_EQ (host->setBypass (false), 1);
    host->processReplacing (inputs, outputs);
    EXPECT_NE (outputs[0], inputs[0]);
}

TEST_F (Vst2Plugin, ProcessesTheMainInputUnderTheSidechain)
{
    // One effect hears pulses on the side-chain, another the same main input with a silent
    // side-chain, and a processor of our own gets exactly what the first one gets.
    auto quiet = loadEffect();
    ASSERT_NE (quiet, nullptr);

    Template01AudioProcessor reference;
    reference.setRateAndBufferSizeDetails (sampleRate, blockSize);
    reference.prepareToPlay (sampleRate, blockSize);

    resume (*host);
    quiet->open();
    resume (*quiet);

    struct Setting
    {
        const juce::String& id;
        float plain;
    };
    const Setting settings[] = {
        { ParameterIds::input, 6.0f },   { ParameterIds::output, -3.0f },    { ParameterIds::sidechain, 1.0f },
        { ParameterIds::attack, 20.0f }, { ParameterIds::resonance, 80.0f }, { ParameterIds::slope, 1.0f },
    };

    for (const auto& s : settings)
    {
        const float normalised = reference.parameterManager.getRange (s.id).convertTo0to1 (s.plain);
        reference.parameterManager.setValueNormalised (s.id, normalised);
        host->setParameter (parameterIndex (s.id), normalised);
        quiet->setParameter (parameterIndex (s.id), normalised);
    }

    std::mt19937 rng (5);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    Channels drivenInputs (4, std::vector<float> (blockSize));
    Channels quietInputs (4, std::vector<float> (blockSize, 0.0f));
    Channels drivenOutputs (2, std::vector<float> (blockSize));
    Channels quietOutputs (2, std::vector<float> (blockSize));
    juce::AudioBuffer<float> referenceBuffer (4, blockSize);
    juce::MidiBuffer midi;

    constexpr int numBlocks = 60;
    int samplesThatDiffer = 0;

    for (int block = 0; block < numBlocks; ++block)
    {
        // A side-chain that pulses every few blocks drives the cutoff.
        const float pulse = (block / 4) % 2 == 0 ? 0.8f : 0.01f;
        for (int i = 0; i < blockSize; ++i)
        {
            const auto at = static_cast<size_t> (i);
            drivenInputs[0][at] = quietInputs[0][at] = noise (rng);
            drivenInputs[1][at] = quietInputs[1][at] = noise (rng);
            drivenInputs[2][at] = pulse;
            drivenInputs[3][at] = -pulse;
        }
        for (int channel = 0; channel < 4; ++channel)
            referenceBuffer.copyFrom (channel, 0, drivenInputs[static_cast<size_t> (channel)].data(), blockSize);

        host->processReplacing (drivenInputs, drivenOutputs);
        quiet->processReplacing (quietInputs, quietOutputs);
        reference.processBlock (referenceBuffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float driven = drivenOutputs[static_cast<size_t> (channel)][static_cast<size_t> (i)];
                const float undriven = quietOutputs[static_cast<size_t> (channel)][static_cast<size_t> (i)];

                ASSERT_TRUE (std::isfinite (driven)) << "block " << block << " sample " << i;
                ASSERT_TRUE (std::isfinite (undriven)) << "block " << block << " sample " << i;
                ASSERT_EQ (driven, referenceBuffer.getSample (channel, i))
                    << "block " << block << " channel " << channel << " sample " << i;

                if (driven != undriven)
                    ++samplesThatDiffer;
            }
    }

    // The side-chain moved the cutoff, and the settled output carries signal.
    EXPECT_GT (samplesThatDiffer, numBlocks * blockSize);
    const auto& lastBlock = drivenOutputs[0];
    double energy = 0.0;
    for (const float sample : lastBlock)
        energy += static_cast<double> (sample) * static_cast<double> (sample);
    EXPECT_GT (std::sqrt (energy / blockSize), 0.01);

    quiet->mainsChanged (false);
}

// The chunk comes from a processor of our own whose parameters were moved and written back into
// its tree; the effect restores it, gives it back unchanged, and another effect restores that.
TEST_F (Vst2Plugin, RoundTripsItsStateChunk)
{
    const auto& table = parameterTable();
    const float moved[] = { 0.8f, 0.2f, 0.9f, 0.35f, 0.6f, 0.1f, 0.95f, 0.3f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f };
    static_assert (std::size (moved) == static_cast<size_t> (numParameters));

    Template01AudioProcessor source;
    for (size_t i = 0; i < table.size(); ++i)
        source.parameterManager.setValueNormalised (table[i].id, moved[i]);
    source.parameterManager.getValueTreeState().copyState(); // the framework's write-back, now

    juce::MemoryBlock written;
    source.getStateInformation (written);
    const auto* bytes = static_cast<const char*> (written.getData());
    const std::vector<char> chunk (bytes, bytes + written.getSize());

    // The state chunk: the magic, the text's length, the text and a terminating zero.
    ASSERT_GT (chunk.size(), 8u);
    EXPECT_EQ (std::string (chunk.data(), 4), "VC2!");
    EXPECT_EQ (chunk.back(), 0);

    host->setChunk (chunk);

    for (int index = 0; index < numParameters; ++index)
    {
        const auto& id = table[static_cast<size_t> (index)].id;
        EXPECT_NEAR (host->getParameter (index), source.parameterManager.getValueNormalised (id), 1.0e-6f) << id;
    }

    const auto given = host->getChunk();
    EXPECT_EQ (given, chunk);

    auto restored = loadEffect();
    ASSERT_NE (restored, nullptr);
    restored->open();
    restored->setChunk (given);

    for (int index = 0; index < numParameters; ++index)
        EXPECT_NEAR (restored->getParameter (index), host->getParameter (index), 1.0e-6f)
            << table[static_cast<size_t> (index)].id;

    EXPECT_EQ (restored->getChunk(), chunk);
}
