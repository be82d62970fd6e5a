#include "ProcessorFixture.h"
#include "StateChunk.h"

#include <gtest/gtest.h>

#include <array>

// A saved project or preset comes back as it was saved, whatever LOCK is and in whatever order
// the values arrive: the LOCK coupling measures changes from the values that a restore (or
// construction) established, so only a later move of START or END moves its partner.

namespace
{
using StateChunk::param;

std::array<float, numParameters> valuesOf (const Template01AudioProcessor& processor)
{
    std::array<float, numParameters> values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = processor.parameterManager.getValue (parameterTable()[i].id);
    return values;
}

void expectEngineFollowsParameters (const Template01AudioProcessor& processor)
{
    EXPECT_EQ (processor.engine.getStart(),
               static_cast<double> (processor.parameterManager.getValue (ParameterIds::start)));
    EXPECT_EQ (processor.engine.getEnd(),
               static_cast<double> (processor.parameterManager.getValue (ParameterIds::end)));
}

/** The PARAM elements of a saved state, in the order a chunk gives them. */
enum class Order
{
    ascending,   ///< as the plug-in writes them: END, LOCK, START
    startFirst,  ///< START, END, LOCK
    lockFirst,   ///< LOCK, START, END
    endLockStart ///< END first, then LOCK, START
};

juce::MemoryBlock savedState (Order order, bool lockOn, const char* startHz, const char* endHz)
{
    const auto lock = param ("LOCK_ID", lockOn ? "1.0" : "0.0");
    const auto start = param ("START_ID", startHz);
    const auto end = param ("END_ID", endHz);
    const auto rest = param ("RESONANCE_ID", "80.0") + param ("SLOPE_ID", "2.0");

    switch (order)
    {
        case Order::ascending: return StateChunk::make (StateChunk::text (end + lock + rest + start));
        case Order::startFirst: return StateChunk::make (StateChunk::text (start + end + lock + rest));
        case Order::lockFirst: return StateChunk::make (StateChunk::text (lock + start + end + rest));
        case Order::endLockStart: return StateChunk::make (StateChunk::text (rest + end + lock + start));
    }
    return {};
}

struct RestoreCase
{
    const char* name;
    Order order;
    bool savedLock;
    bool lockBefore; ///< LOCK of the instance before the restore
    bool prepared;   ///< restored into a running instance, or before the first prepare
};

class LockRestore : public testing::TestWithParam<RestoreCase>
{
};

std::string caseName (const testing::TestParamInfo<RestoreCase>& info)
{
    return info.param.name;
}
} // namespace

TEST_P (LockRestore, ReproducesEverySavedValue)
{
    const auto& c = GetParam();

    for (const auto& [startHz, endHz] : { std::pair { "100.0", "6000.0" },
                                          std::pair { "100.0", "1000.0" },
                                          std::pair { "1000.0", "10000.0" },
                                          std::pair { "4000.0", "20.0" } })
    {
        SCOPED_TRACE (testing::Message() << "START " << startHz << " END " << endHz);
        const auto chunk = savedState (c.order, c.savedLock, startHz, endHz);

        // What the chunk holds, set directly: the values the restore must reproduce.
        Template01AudioProcessor expected;
        StateChunk::restore (expected, chunk);
        const auto expectedValues = valuesOf (expected);

        Template01AudioProcessor processor;
        ProcessorDriver driver (processor);
        driver.set (ParameterIds::lock, c.lockBefore ? 1.0f : 0.0f);
        if (c.prepared)
        {
            driver.prepare();
            driver.set (ParameterIds::start, 300.0f); // moved by a control before the project is opened
            driver.runSilentBlock();
        }

        StateChunk::restore (processor, chunk);
        if (!c.prepared)
            driver.prepare();
        for (int block = 0; block < 3; ++block)
            driver.runSilentBlock();

        EXPECT_EQ (valuesOf (processor), expectedValues);
        expectEngineFollowsParameters (processor);

        // Saved again, the instance writes what it was given.
        Template01AudioProcessor reopened;
        StateChunk::restore (reopened, StateChunk::of (processor));
        EXPECT_EQ (valuesOf (reopened), expectedValues);
    }
}

INSTANTIATE_TEST_SUITE_P (
    OrdersAndLock,
    LockRestore,
    testing::Values (RestoreCase { "LockOnBeforeTheFirstPrepare", Order::ascending, true, false, false },
                     RestoreCase { "LockOnIntoARunningInstance", Order::ascending, true, false, true },
                     RestoreCase { "LockOnIntoALockedRunningInstance", Order::ascending, true, true, true },
                     RestoreCase { "LockOffIntoALockedRunningInstance", Order::ascending, false, true, true },
                     RestoreCase {
                         "LockOffBeforeTheFirstPrepareOfALockedInstance", Order::ascending, false, true, false },
                     RestoreCase { "StartFirst", Order::startFirst, true, true, true },
                     RestoreCase { "LockFirst", Order::lockFirst, true, false, true },
                     RestoreCase { "EndLockStart", Order::endLockStart, true, true, false }),
    caseName);

// A host that reopens a project sends its own record of every value after the chunk (Ardour does):
// the values equal the restored ones and move nothing.
TEST (LockRestore, HostResendingTheRestoredValuesMovesNothing)
{
    const auto chunk = savedState (Order::ascending, true, "100.0", "6000.0");
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();
    driver.runSilentBlock();

    StateChunk::restore (processor, chunk);
    const auto restored = valuesOf (processor);
    for (const auto& row : parameterTable())
        processor.parameterManager.getParameter (row.id)->setValueNotifyingHost (driver.normalised (row.id));
    driver.runSilentBlock();
    for (const auto& row : parameterTable())
        processor.parameterManager.getParameter (row.id)->setValueNotifyingHost (driver.normalised (row.id));
    driver.runSilentBlock();

    EXPECT_EQ (valuesOf (processor), restored);
    expectEngineFollowsParameters (processor);
}

// After a restore, moving START by a control or by automation moves END by START's change,
// measured from the restored values.
TEST (LockRestore, LaterMovesCoupleFromTheRestoredValues)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();
    driver.runSilentBlock();

    StateChunk::restore (processor, savedState (Order::ascending, true, "160.0", "2500.0"));
    driver.runSilentBlock();
    EXPECT_NEAR (driver.value (ParameterIds::end), 2500.0f, 0.01f);

    driver.set (ParameterIds::start, 320.0f); // an octave up
    driver.runSilentBlock();
    EXPECT_NEAR (driver.value (ParameterIds::end), 5000.0f, 0.05f);
    expectEngineFollowsParameters (processor);

    // Moved together before one hand-over, START first: END ends at its new value plus START's change.
    driver.set (ParameterIds::start, 160.0f);
    driver.set (ParameterIds::end, 2000.0f);
    driver.runSilentBlock();
    const auto& range = processor.parameterManager.getRange (ParameterIds::end);
    EXPECT_NEAR (driver.normalised (ParameterIds::end), range.convertTo0to1 (2000.0f) - 0.100343f, 0.000005f);
    EXPECT_NEAR (driver.value (ParameterIds::start), 160.0f, 0.01f);
    expectEngineFollowsParameters (processor);
}

// Automation that arrives between a restore and the next block is a change like any other: it
// moves the partner by its change from the restored value.
TEST (LockRestore, AutomationRightAfterARestoreCouplesFromTheRestoredValue)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();
    driver.runSilentBlock();

    StateChunk::restore (processor, savedState (Order::ascending, true, "160.0", "2500.0"));
    driver.set (ParameterIds::start, 320.0f);
    driver.runSilentBlock();

    EXPECT_NEAR (driver.value (ParameterIds::start), 320.0f, 0.01f);
    EXPECT_NEAR (driver.value (ParameterIds::end), 5000.0f, 0.05f);
    expectEngineFollowsParameters (processor);
}
