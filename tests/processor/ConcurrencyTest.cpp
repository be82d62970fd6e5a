#include "MessageLoop.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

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

// The pending queue alone: four threads queue parameter indices while a fifth takes them, as the
// hand-over does. Every change is taken after it was made, each index at most once per taking,
// and none is lost.
TEST (Concurrency, PendingQueueFromManyThreadsLosesNothing)
{
    constexpr int numIndices = 13;
    constexpr int numWriters = 4;
    constexpr int changesPerWriter = 20000;

    PendingIndexQueue<ParameterManager::maxParameters> queue;
    std::array<std::atomic<int>, numIndices> versions {};
    std::array<int, numIndices> taken {};
    std::atomic<int> writersDone { 0 };
    std::atomic<int> repeatsInOneTaking { 0 };

    const auto takeAll = [&]
    {
        std::array<bool, numIndices> seen {};
        queue.takeQueued (
            [&] (int index)
            {
                const auto at = static_cast<std::size_t> (index);
                if (seen[at])
                    ++repeatsInOneTaking;
                seen[at] = true;
                taken[at] = versions[at].load();
            });
    };

    std::vector<std::thread> writers;
    for (int w = 0; w < numWriters; ++w)
        writers.emplace_back (
            [&, w]
            {
                std::mt19937 rng (static_cast<unsigned int> (w + 1));
                std::uniform_int_distribution<int> pick (0, numIndices - 1);
                for (int n = 0; n < changesPerWriter; ++n)
                {
                    const int index = pick (rng);
                    ++versions[static_cast<std::size_t> (index)];
                    queue.push (index);
                }
                ++writersDone;
            });

    std::thread taker (
        [&]
        {
            while (writersDone.load() < numWriters)
                takeAll();
            takeAll();
        });

    for (auto& writer : writers)
        writer.join();
    taker.join();

    EXPECT_EQ (repeatsInOneTaking.load(), 0);
    for (std::size_t i = 0; i < numIndices; ++i)
        EXPECT_EQ (taken[i], versions[i].load()) << "index " << i;
}

// LOCK on, a host automating START on the audio thread before every block, so that the coupling
// parks END in every block, while the message thread sets the parked values on the framework's
// parameters, a host thread moves END and RESONANCE, and a display queries the engine. Afterwards
// the framework's parameters, the manager's readers and the engine agree.
TEST (Concurrency, CoupledValuesReachTheFrameworkWhileBlocksRun)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.set (ParameterIds::lock, 1.0f);
    driver.prepare (48000.0, 64);
    auto& manager = processor.parameterManager;

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (4, 64);
            juce::MidiBuffer midi;
            auto* start = manager.getParameter (ParameterIds::start);
            for (int block = 0; running.load(); ++block)
            {
                start->setValueNotifyingHost (0.3f + 0.2f * static_cast<float> (std::sin (block * 0.01)));
                buffer.clear();
                processor.processBlock (buffer, midi);
                ++blocks;
            }
        });

    std::thread display (
        [&]
        {
            while (running.load())
                for (int point = 0; point < 384; ++point)
                    EXPECT_TRUE (std::isfinite (processor.engine.getResponseDb (20.0 + point * 50.0)));
        });

    ParameterWriter controls (manager, { ParameterIds::end, ParameterIds::resonance }, 3);
    std::atomic<bool> hostDone { false };
    std::thread host (
        [&]
        {
            controls.run (4000);
            hostDone = true;
        });

    // The message thread: the manager's timer, and now and then a setting of its own.
    for (int n = 0; !hostDone.load() || blocks.load() < 3000; ++n)
    {
        dispatchPendingMessages();
        if (n % 10 == 0)
            manager.applyParkedSets();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    host.join();
    running = false;
    audio.join();
    display.join();

    driver.runSilentBlock();
    manager.applyParkedSets();
    for (const auto& id : { ParameterIds::start, ParameterIds::end })
        EXPECT_NEAR (manager.getParameter (id)->getValue(), manager.getValueNormalised (id), 1.0e-6f) << id;
    expectEngineHoldsEveryValue (processor);
}
