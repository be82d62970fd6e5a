#include "PresetTestFixture.h"

#include <atomic>
#include <thread>

// A preset loads as it was saved whatever LOCK is: the LOCK coupling measures later moves from
// the values the preset established, and the preset's own values move nothing.

namespace
{
class PresetLock : public PresetTest
{
protected:
    void prepare()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
    }

    void runBlock()
    {
        juce::AudioBuffer<float> buffer (4, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    /** A complete preset (table order, as the plug-in saves one) with the given START, END and LOCK. */
    std::string presetWith (const std::string& start, const std::string& end, const std::string& lock)
    {
        return presetText ("13",
                           { { "INPUT_ID", "0.5" },
                             { "OUTPUT_ID", "0.5" },
                             { "RESONANCE_ID", "0.8" },
                             { "ATTACK_ID", "0" },
                             { "RELEASE_ID", "0.5" },
                             { "START_ID", start },
                             { "END_ID", end },
                             { "BIAS_ID", "0.5" },
                             { "SC_ID", "0" },
                             { "LOCK_ID", lock },
                             { "TYPE_ID", "0" },
                             { "SLOPE_ID", "0" },
                             { "FLIP_ID", "0" } });
    }

    void expectStartAndEnd (const std::string& start, const std::string& end)
    {
        EXPECT_EQ (normalised ("START_ID"), std::stof (start));
        EXPECT_EQ (normalised ("END_ID"), std::stof (end));
        EXPECT_EQ (processor.engine.getStart(), static_cast<double> (plain ("START_ID")));
        EXPECT_EQ (processor.engine.getEnd(), static_cast<double> (plain ("END_ID")));
    }
};
} // namespace

TEST_F (PresetLock, LoadsExactlyWhateverLockIs)
{
    struct Case
    {
        const char* lockInFile;
        float lockBefore;
    };

    // One running instance, loading presets one after another.
    prepare();
    for (const auto& c : { Case { "1", 1.0f }, Case { "1", 0.0f }, Case { "0", 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << "LOCK in file " << c.lockInFile << ", before " << c.lockBefore);
        parameters.setValue ("LOCK_ID", c.lockBefore);
        parameters.setValue ("START_ID", 300.0f);
        runBlock();

        auto manager = makeManager();
        manager->loadFromFile (folder.writeFile ("Locked.orv", presetWith ("0.23299", "0.825707", c.lockInFile)));
        runBlock();
        runBlock();
        expectStartAndEnd ("0.23299", "0.825707");

        // The next preset, loaded over the first, comes back exactly too.
        manager->loadFromFile (folder.writeFile ("Other.orv", presetWith ("0.5", "0.4", c.lockInFile)));
        runBlock();
        expectStartAndEnd ("0.5", "0.4");
    }
}

TEST_F (PresetLock, LoadsExactlyBeforeTheFirstPrepare)
{
    parameters.setValue ("LOCK_ID", 1.0f);
    auto manager = makeManager();
    manager->loadFromFile (folder.writeFile ("Locked.orv", presetWith ("0.23299", "0.825707", "1")));
    prepare();
    runBlock();
    expectStartAndEnd ("0.23299", "0.825707");
}

TEST_F (PresetLock, LaterMovesCoupleFromThePresetsValues)
{
    prepare();
    runBlock();

    auto manager = makeManager();
    manager->loadFromFile (folder.writeFile ("Locked.orv", presetWith ("0.30103", "0.69897", "1")));
    runBlock();
    expectStartAndEnd ("0.30103", "0.69897");

    // START an octave up (160 Hz to 320 Hz) moves END an octave up (2500 Hz to 5000 Hz).
    parameters.setValue ("START_ID", 320.0f);
    runBlock();
    EXPECT_NEAR (plain ("END_ID"), 5000.0f, 0.05f);
}

// Presets loaded one after another while blocks run on another thread, with LOCK on: START moves
// between them and END stays, so a block that handed over START alone in the middle of a load
// would move END, and END's own set to its unchanged value would be no change to the framework.
// Every load comes back exactly, because a block sees none or all of it.
TEST_F (PresetLock, LoadsExactlyWhileBlocksRun)
{
    prepare();
    parameters.setValue ("LOCK_ID", 1.0f);
    runBlock();

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            while (running.load())
            {
                runBlock();
                ++blocks;
            }
        });

    auto manager = makeManager();
    const std::string paths[] = { folder.writeFile ("First.orv", presetWith ("0.2", "0.8", "1")),
                                  folder.writeFile ("Second.orv", presetWith ("0.45", "0.8", "1")) };

    // What each load gives while no block runs beside it.
    float starts[2] {}, ends[2] {};
    for (int i = 0; i < 2; ++i)
    {
        manager->loadFromFile (paths[i]);
        runBlock();
        starts[i] = normalised ("START_ID");
        ends[i] = normalised ("END_ID");
    }
    ASSERT_EQ (ends[0], ends[1]);

    for (int load = 0; load < 300 && !HasFailure(); ++load)
    {
        manager->loadFromFile (paths[load % 2]);

        // Two blocks later the load has been handed over.
        const int loaded = blocks.load();
        while (blocks.load() < loaded + 2)
            std::this_thread::yield();

        SCOPED_TRACE (testing::Message() << "load " << load);
        EXPECT_EQ (normalised ("START_ID"), starts[load % 2]);
        EXPECT_EQ (normalised ("END_ID"), ends[load % 2]);
    }

    running = false;
    audio.join();
}
