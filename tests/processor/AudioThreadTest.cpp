#include "AudioThreadCounter.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace
{
constexpr int blockSize = 256;

/** The response curve and the spectrum as the displays read them, one paint after another:
    384 response points between 20 Hz and 20 kHz and the lower half of the bins. */
void paintDisplaysUntil (Kestrune& engine, const std::atomic<bool>& running, std::atomic<int>& brokenValues)
{
    while (running.load())
    {
        for (int point = 0; point < 384; ++point)
            if (!std::isfinite (engine.getResponseDb (20.0 * std::pow (1000.0, point / 383.0))))
                ++brokenValues;

        for (int bin = 0; bin < engine.getFFTSize() / 2; ++bin)
            if (!std::isfinite (engine.getBinDb (bin)))
                ++brokenValues;
    }
}

/** A host's automation as JUCE's wrappers deliver it on the audio thread before a block:
    the parameter set with host notification. */
void automate (Template01AudioProcessor& processor, int block)
{
    const float sweep = 0.5f + 0.4f * static_cast<float> (std::sin (block * 0.05));
    processor.parameterManager.getParameter (ParameterIds::start)->setValueNotifyingHost (sweep * 0.6f);
    processor.parameterManager.getParameter (ParameterIds::resonance)->setValueNotifyingHost (sweep);
    if (block % 50 == 0)
        processor.parameterManager.getParameter (ParameterIds::slope)
            ->setValueNotifyingHost (static_cast<float> ((block / 50) % 4) / 3.0f);
}
} // namespace

// Everything the audio thread runs of ours, the prepare call and the block callback, while a
// host automates START (so that the LOCK coupling moves END on every block), RESONANCE and SLOPE,
// the side-chain drives the detector, every fourth block is bypassed, the displays query the
// engine beside it and the editor's controls set parameters on another thread. The audio thread
// neither allocates nor frees, and never waits on a mutex.
TEST (AudioThread, BlocksNeverAllocateFreeOrLock)
{
    if (!AudioThreadCounter::isAvailable())
        GTEST_SKIP() << "a sanitizer run-time replaces the counted functions";

    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.set (ParameterIds::lock, 1.0f);
    driver.set (ParameterIds::sidechain, 1.0f);
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);

    std::atomic<bool> running { true };
    std::atomic<int> brokenValues { 0 };
    std::thread display ([&] { paintDisplaysUntil (processor.engine, running, brokenValues); });
    std::thread controls (
        [&]
        {
            std::mt19937 rng (5);
            std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
            while (running.load())
            {
                for (const auto& id : { ParameterIds::end, ParameterIds::attack, ParameterIds::output })
                    processor.parameterManager.setValueNormalised (id, normalised (rng));
                std::this_thread::yield();
            }
        });

    AudioThreadCounts inPrepare, inBlocks;
    int blocksWithCoupling = 0;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (4, blockSize);
            juce::MidiBuffer midi;
            std::mt19937 rng (6);
            std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

            {
                const AudioThreadCounter counter;
                processor.prepareToPlay (48000.0, blockSize);
                inPrepare = counter.counts();
            }

            for (int block = 0; block < 2000; ++block)
            {
                for (int channel = 0; channel < 4; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (channel, i, noise (rng) * (channel < 2 ? 1.0f : 0.3f));

                automate (processor, block);
                const float endBefore = processor.parameterManager.getValueNormalised (ParameterIds::end);

                const AudioThreadCounter counter;
                if (block % 4 == 3)
                {
                    processor.processBlockBypassed (buffer, midi);
                }
                else
                {
                    processor.processBlock (buffer, midi);
                    if (processor.parameterManager.getValueNormalised (ParameterIds::end) != endBefore)
                        ++blocksWithCoupling;
                }
                const auto counts = counter.counts();
                inBlocks.allocations += counts.allocations;
                inBlocks.frees += counts.frees;
                inBlocks.mutexLocks += counts.mutexLocks;
            }
        });

    audio.join();
    running = false;
    display.join();
    controls.join();

    EXPECT_EQ (inPrepare, AudioThreadCounts {});
    EXPECT_EQ (inBlocks, AudioThreadCounts {});
    EXPECT_EQ (brokenValues.load(), 0);
    // The coupling really ran on the audio thread.
    EXPECT_GT (blocksWithCoupling, 100);
}

// Host automation on the audio thread reaches the queue through the parameter tree's listener;
// queuing takes no lock and allocates nothing, whether the ID is new or already queued, also
// while another thread holds the pending lock.
TEST (AudioThread, QueuingNeitherLocksNorAllocates)
{
    if (!AudioThreadCounter::isAvailable())
        GTEST_SKIP() << "a sanitizer run-time replaces the counted functions";

    Template01AudioProcessor processor;
    auto& manager = processor.parameterManager;
    const juce::ScopedLock heldElsewhere (manager.getPendingLock());

    AudioThreadCounts counts;
    std::thread audio (
        [&]
        {
            const AudioThreadCounter counter;
            for (int round = 0; round < 100; ++round)
                for (const auto& row : parameterTable())
                    manager.parameterChanged (row.id, 0.0f);
            counts = counter.counts();
        });
    audio.join();

    EXPECT_EQ (counts, AudioThreadCounts {});
}
