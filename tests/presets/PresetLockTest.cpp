#include "PresetTestFixture.h"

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
