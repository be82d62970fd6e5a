#include "MessageLoop.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>

namespace
{
struct Change
{
    juce::String id;
    float plain;
};

/** Sets parameters from its own thread, as a host's automation or an editor does, and keeps
    the last value it wrote to each. */
class ParameterWriter
{
public:
    ParameterWriter (ParameterManager& m, juce::StringArray idsToWrite, unsigned int seed)
        : manager (m), ids (std::move (idsToWrite)), rng (seed)
    {
    }

    void run (int numChanges)
    {
        std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

        for (int n = 0; n < numChanges; ++n)
        {
            const auto& id = ids[n % ids.size()];
            manager.setValueNormalised (id, normalised (rng));
            if (n % 16 == 0)
                std::this_thread::yield();
        }
    }

    ParameterManager& manager;
    const juce::StringArray ids;
    std::mt19937 rng;
};

void expectEngineHoldsEveryValue (Template01AudioProcessor& processor)
{
    const auto value = [&] (const juce::String& id) { return static_cast<double> (processor.getParameterValue (id)); };
    const auto& engine = processor.engine;

    EXPECT_NEAR (
        processor.getInputGain().getTargetGain(), std::pow (10.0, value (ParameterIds::input) / 20.0), 1.0e-12);
    EXPECT_NEAR (
        processor.getOutputGain().getTargetGain(), std::pow (10.0, value (ParameterIds::output) / 20.0), 1.0e-12);
    EXPECT_EQ (engine.getResonance(), value (ParameterIds::resonance));
    EXPECT_NEAR (engine.getEnvelope().getAttackMs(), value (ParameterIds::attack) / 100.0 * 99.0 + 1.0, 1.0e-9);
    EXPECT_NEAR (engine.getEnvelope().getReleaseMs(),
                 std::pow (value (ParameterIds::release) / 100.0, 4.0) * 9999.0 + 1.0,
                 1.0e-9);
    EXPECT_EQ (engine.getStart(), value (ParameterIds::start));
    EXPECT_EQ (engine.getEnd(), value (ParameterIds::end));
    EXPECT_NEAR (engine.getBiasGain().getGainDb(), value (ParameterIds::bias) / 100.0 * 24.0, 1.0e-9);
    EXPECT_EQ (engine.getType(), static_cast<int> (value (ParameterIds::type)));
    EXPECT_EQ (engine.getSlope(), static_cast<int> (value (ParameterIds::slope)));
}
/** Whether a chunk is whole: the magic, the length of the text, the zero byte, and a tree
    "Kestrune_1" that names every parameter once. */
bool isWholeChunk (const juce::MemoryBlock& chunk)
{
    if (chunk.getSize() < 10 || std::memcmp (chunk.getData(), "VC2!", 4) != 0 || chunk[chunk.getSize() - 1] != 0)
        return false;

    const auto length = juce::ByteOrder::littleEndianInt (chunk.begin() + 4);
    if (length != chunk.getSize() - 9)
        return false;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
    if (xml == nullptr || !xml->hasTagName ("Kestrune_1"))
        return false;

    for (const auto& row : parameterTable())
    {
        int named = 0;
        for (const auto* child : xml->getChildIterator())
            if (child->getStringAttribute ("id") == row.id && child->hasAttribute ("value"))
                ++named;
        if (named != 1)
            return false;
    }

    return true;
}

/** The chunk of a processor whose parameters are all set from one seed. */
juce::MemoryBlock chunkWithValuesFrom (unsigned int seed)
{
    Template01AudioProcessor processor;
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
    for (const auto& row : parameterTable())
        processor.parameterManager.setValueNormalised (row.id, normalised (rng));
    processor.parameterManager.setStateProperty ("scale_fac_id", 1.0 + seed % 3);
    processor.parameterManager.getValueTreeState().copyState(); // the framework's write-back, now

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}
} // namespace

// A host reads and restores the state on threads of its own while the message thread writes the
// tree (the editor's scale, the framework's write-back of parameter values, a restore of its own),
// a host thread sets parameters and the audio thread runs blocks. Every chunk read is whole, and
// nothing deadlocks; run under ThreadSanitizer, no access to the tree goes unguarded.
TEST (Concurrency, StateReadAndRestoredOffTheMessageThreadWhileTheTreeIsWritten)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare (48000.0, 64);

    const juce::MemoryBlock chunks[] = { chunkWithValuesFrom (1), chunkWithValuesFrom (2), chunkWithValuesFrom (3) };
    const juce::Identifier scaleId ("scale_fac_id");
    constexpr int numIterations = 400;

    std::atomic<bool> started { false };
    std::atomic<bool> running { true };
    std::atomic<int> brokenChunks { 0 };

    const auto waitForStart = [&started]
    {
        while (!started.load())
            std::this_thread::yield();
    };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (4, 64);
            juce::MidiBuffer midi;
            waitForStart();
            while (running.load())
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
            }
        });

    std::thread stateReader (
        [&]
        {
            waitForStart();
            for (int n = 0; n < numIterations; ++n)
            {
                juce::MemoryBlock chunk;
                processor.getStateInformation (chunk);
                if (!isWholeChunk (chunk))
                    ++brokenChunks;
            }
        });

    std::thread stateRestorer (
        [&]
        {
            waitForStart();
            for (int n = 0; n < numIterations / 4; ++n)
            {
                const auto& chunk = chunks[n % 2];
                processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
            }
        });

    ParameterWriter automation (processor.parameterManager,
                                { ParameterIds::input, ParameterIds::start, ParameterIds::end, ParameterIds::slope },
                                7);
    std::thread host (
        [&]
        {
            waitForStart();
            automation.run (numIterations * 4);
        });

    // The message thread: the editor's scale and a control, the framework's write-back of
    // parameter values (its timer, and copyState, which writes back the same way), and a restore.
    started = true;
    std::mt19937 rng (9);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
    for (int n = 0; n < numIterations; ++n)
    {
        processor.parameterManager.setStateProperty (scaleId, 1.0 + (n % 201) / 100.0);
        processor.parameterManager.setValueNormalised (ParameterIds::resonance, normalised (rng));
        if (n % 4 == 0)
            processor.parameterManager.getValueTreeState().copyState();
        if (n % 50 == 0)
            processor.setStateInformation (chunks[2].getData(), static_cast<int> (chunks[2].getSize()));
        dispatchPendingMessages();
    }

    stateReader.join();
    stateRestorer.join();
    host.join();
    running = false;
    audio.join();

    EXPECT_EQ (brokenChunks.load(), 0);

    // Afterwards the state is whole, and one more block brings every last value to the engine.
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    EXPECT_TRUE (isWholeChunk (chunk));
    driver.runSilentBlock();
    expectEngineHoldsEveryValue (processor);
}

TEST (Concurrency, ChangesFromTwoThreadsWhileBlocksRunAllReachTheEngine)
{
    for (const bool lockOn : { false, true })
    {
        SCOPED_TRACE (lockOn ? "LOCK on" : "LOCK off");

        Template01AudioProcessor processor;
        ProcessorDriver driver (processor);
        driver.set (ParameterIds::lock, lockOn ? 1.0f : 0.0f);
        driver.prepare (48000.0, 64);

        ParameterWriter first (processor.parameterManager,
                               { ParameterIds::input,
                                 ParameterIds::resonance,
                                 ParameterIds::attack,
                                 ParameterIds::start,
                                 ParameterIds::type,
                                 ParameterIds::sidechain },
                               1);
        ParameterWriter second (processor.parameterManager,
                                { ParameterIds::output,
                                  ParameterIds::release,
                                  ParameterIds::end,
                                  ParameterIds::bias,
                                  ParameterIds::slope,
                                  ParameterIds::flip },
                                2);

        std::atomic<bool> writing { true };
        std::thread audio (
            [&]
            {
                juce::AudioBuffer<float> buffer (4, 64);
                juce::MidiBuffer midi;
                while (writing.load())
                {
                    buffer.clear();
                    processor.processBlock (buffer, midi);
                }
            });

        std::thread firstThread ([&] { first.run (20000); });
        std::thread secondThread ([&] { second.run (20000); });
        firstThread.join();
        secondThread.join();
        writing = false;
        audio.join();

        // One more block brings every last value to the engine.
        driver.runSilentBlock();
        expectEngineHoldsEveryValue (processor);

        // And then nothing is left in the queue.
        const double resonance = processor.engine.getResonance();
        driver.runSilentBlock();
        EXPECT_EQ (processor.engine.getResonance(), resonance);
    }
}
