#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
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
} // namespace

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
