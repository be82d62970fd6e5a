/*
 * Checks how LOCK ties START to END: when one moves, the next hand-over adds the same normalised
 * change to the other. A test queues values through the driver, triggers the hand-over with a
 * silent block or prepare, then compares the parameters with the engine and with the reference
 * positions the processor keeps. Both ranges run logarithmically from 20 Hz to 20 kHz, so a
 * position is log10 (Hz / 20) / 3 and an octave is 0.100343 everywhere. The last two tests also
 * watch the framework's own END parameter, which lags until the message loop runs.
 */
#include "MessageLoop.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
/** Counts what reaches a parameter's own listeners, which is what the host learns. */
struct HostNotifications : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}
    int count = 0;
};

class LockCoupling : public ::testing::Test
{
protected:
    /** A prepared processor whose first hand-over has passed with START and END as given. */
    void startWith (float startHz, float endHz, bool lockOn)
    {
        driver.set (ParameterIds::start, startHz);
        driver.set (ParameterIds::end, endHz);
        driver.prepare();
        // LOCK is set only after prepare has handed over START and END. Set earlier, it could
        // couple the starting values themselves and shift one of them.
        driver.set (ParameterIds::lock, lockOn ? 1.0f : 0.0f);
        driver.runSilentBlock();
    }

    // Compares exactly, without a tolerance: the engine must hold the very float the manager
    // reports, widened to double, also after a coupled move.
    void expectEngineFollowsParameters()
    {
        EXPECT_EQ (processor.engine.getStart(), static_cast<double> (driver.value (ParameterIds::start)));
        EXPECT_EQ (processor.engine.getEnd(), static_cast<double> (driver.value (ParameterIds::end)));
    }

    Template01AudioProcessor processor;
    // Declared after the processor it refers to, so it is built later and destroyed first.
    ProcessorDriver driver { processor };
};
} // namespace

TEST_F (LockCoupling, LockOffMovesNothingButTheReferencesFollow)
{
    startWith (160.0f, 2500.0f, false);

    driver.set (ParameterIds::start, 320.0f);
    driver.runSilentBlock();

    EXPECT_NEAR (driver.value (ParameterIds::end), 2500.0f, 0.01f);
    // 320 Hz is log10 (16) / 3 = 0.401373. Had the reference stayed at 160 Hz (0.30103), the first
    // START move under LOCK would carry this octave to END as well.
    EXPECT_NEAR (processor.getLastStartNormalised(), 0.401373, 0.000005);
    EXPECT_NEAR (processor.getLastEndNormalised(), 0.69897, 0.000005);
    expectEngineFollowsParameters();

    // Switching LOCK on later carries nothing over.
    driver.set (ParameterIds::lock, 1.0f);
    driver.runSilentBlock();
    EXPECT_NEAR (driver.value (ParameterIds::start), 320.0f, 0.01f);
    EXPECT_NEAR (driver.value (ParameterIds::end), 2500.0f, 0.01f);
}

TEST_F (LockCoupling, AnOctaveUpMovesThePartnerAnOctaveSilently)
{
    startWith (160.0f, 2500.0f, true);

    HostNotifications notifications;
    auto* end = processor.parameterManager.getParameter (ParameterIds::end);
    end->addListener (&notifications);

    driver.set (ParameterIds::start, 320.0f);
    driver.runSilentBlock();

    // The listener is a local object registered by pointer, so it has to be removed before it goes
    // out of scope.
    end->removeListener (&notifications);

    EXPECT_NEAR (driver.normalised (ParameterIds::start) - 0.30103f, 0.100343f, 0.000005f);
    // END was at 0.69897; adding 0.100343 gives 0.799313, which is 5000 Hz.
    EXPECT_NEAR (driver.value (ParameterIds::end), 5000.0f, 0.05f);
    EXPECT_EQ (notifications.count, 0);
    expectEngineFollowsParameters();

    // The partner's own entry was dropped: the next block hands over nothing.
    const double endInEngine = processor.engine.getEnd();
    driver.runSilentBlock();
    EXPECT_EQ (processor.engine.getEnd(), endInEngine);

    // Moving END moves START the same way.
    driver.set (ParameterIds::end, 2500.0f);
    driver.runSilentBlock();
    EXPECT_NEAR (driver.value (ParameterIds::start), 160.0f, 0.01f);
    expectEngineFollowsParameters();
}

TEST_F (LockCoupling, AClampedPartnerLosesTheDistanceCutOff)
{
    startWith (160.0f, 15000.0f, true);

    // Two octaves up is +0.200687. END starts at 0.958354, so the sum of 1.159 is cut to 1.0.
    driver.set (ParameterIds::start, 640.0f);
    driver.runSilentBlock();
    EXPECT_EQ (driver.normalised (ParameterIds::end), 1.0f);
    EXPECT_NEAR (driver.value (ParameterIds::end), 20000.0f, 0.05f);
    expectEngineFollowsParameters();

    // START returns by -0.200687, measured against the clamped END: 1.0 - 0.200687 = 0.799313, or
    // 5000 Hz. The original 15000 Hz does not come back, because the part cut off is not
    // remembered.
    driver.set (ParameterIds::start, 160.0f);
    driver.runSilentBlock();
    EXPECT_NEAR (driver.value (ParameterIds::end), 5000.0f, 0.05f);
    expectEngineFollowsParameters();
}

TEST_F (LockCoupling, StartStopsAtTheBottomOfItsRange)
{
    startWith (25.0f, 2500.0f, true);

    // END drops by 0.132647, but START at 25 Hz sits only 0.0323 above the bottom, so it lands on
    // exactly 0.
    driver.set (ParameterIds::end, 1000.0f);
    driver.runSilentBlock();

    EXPECT_EQ (driver.normalised (ParameterIds::start), 0.0f);
    EXPECT_EQ (driver.value (ParameterIds::start), 20.0f);
    expectEngineFollowsParameters();
}

TEST_F (LockCoupling, BothQueuedStartFirst)
{
    startWith (160.0f, 2500.0f, true);

    driver.set (ParameterIds::start, 320.0f);
    driver.set (ParameterIds::end, 1000.0f);
    driver.runSilentBlock();

    const auto& range = processor.parameterManager.getRange (ParameterIds::end);
    // START is handed over first and adds its octave to the END value already waiting, not to the
    // old 2500 Hz: 0.56632 + 0.100343 = 0.666667, which is 2000 Hz.
    EXPECT_NEAR (driver.normalised (ParameterIds::end), range.convertTo0to1 (1000.0f) + 0.100343f, 0.000005f);
    EXPECT_NEAR (driver.value (ParameterIds::end), 2000.0f, 0.05f);
    // END's own entry must not push START in return, or the two would keep moving each other.
    EXPECT_NEAR (driver.value (ParameterIds::start), 320.0f, 0.01f);
    expectEngineFollowsParameters();
}

TEST_F (LockCoupling, BothQueuedEndFirst)
{
    startWith (160.0f, 2500.0f, true);

    driver.set (ParameterIds::end, 1000.0f);
    driver.set (ParameterIds::start, 320.0f);
    driver.runSilentBlock();

    // Now END leads: 2500 to 1000 Hz is a factor of 0.4, applied to the START value already
    // waiting, so 320 * 0.4 = 128 Hz. The order of queuing therefore decides the result.
    EXPECT_NEAR (driver.value (ParameterIds::start), 128.0f, 0.01f);
    EXPECT_NEAR (driver.value (ParameterIds::end), 1000.0f, 0.01f);
    expectEngineFollowsParameters();
}

TEST_F (LockCoupling, LockOnAtTheFirstHandOverMeasuresFromZero)
{
    driver.set (ParameterIds::lock, 1.0f);
    driver.set (ParameterIds::start, 1000.0f);
    driver.set (ParameterIds::end, 10000.0f);
    EXPECT_NEAR (driver.normalised (ParameterIds::start), 0.56632f, 0.000005f);
    EXPECT_NEAR (driver.normalised (ParameterIds::end), 0.89966f, 0.000005f);

    driver.prepare();

    // No block has run, so prepare alone did this hand-over. END has only 0.10034 of room left
    // above 0.89966, and START's larger rise clamps it.
    EXPECT_EQ (driver.normalised (ParameterIds::end), 1.0f);
    EXPECT_NEAR (driver.value (ParameterIds::start), 1000.0f, 0.01f);
    expectEngineFollowsParameters();
    EXPECT_EQ (processor.getLastEndNormalised(), 1.0);
}

TEST_F (LockCoupling, LockItselfMovesNothing)
{
    startWith (300.0f, 3000.0f, false);
    const double lastStart = processor.getLastStartNormalised();
    const double lastEnd = processor.getLastEndNormalised();

    // Covers both edges of the switch, and a second switch-on after the first has been undone.
    for (const float lock : { 1.0f, 0.0f, 1.0f })
    {
        driver.set (ParameterIds::lock, lock);
        driver.runSilentBlock();

        EXPECT_NEAR (driver.value (ParameterIds::start), 300.0f, 0.01f);
        EXPECT_NEAR (driver.value (ParameterIds::end), 3000.0f, 0.01f);
        EXPECT_EQ (processor.getLastStartNormalised(), lastStart);
        EXPECT_EQ (processor.getLastEndNormalised(), lastEnd);
        expectEngineFollowsParameters();
    }
}

// The block moves END for the engine and for every reader of the parameter manager at once. The
// framework's parameter itself is set on the message thread, still without telling the host:
// setting it in the block would take the framework's listener lock on the audio thread.
TEST_F (LockCoupling, ThePartnersParameterFollowsOnTheMessageThreadUntold)
{
    startWith (160.0f, 2500.0f, true);

    HostNotifications notifications;
    auto* end = processor.parameterManager.getParameter (ParameterIds::end);
    end->addListener (&notifications);
    const float endBefore = end->getValue();

    driver.set (ParameterIds::start, 320.0f);
    driver.runSilentBlock();
    EXPECT_NEAR (driver.value (ParameterIds::end), 5000.0f, 0.05f);
    // The two reads differ on purpose: the driver sees the manager's new value, while the
    // framework's parameter stays put because no messages have been dispatched since the block.
    EXPECT_EQ (end->getValue(), endBefore);

    // The manager's timer sets it within a few tens of milliseconds of message-loop time.
    for (int round = 0; round < 200 && end->getValue() == endBefore; ++round)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        dispatchPendingMessages();
    }

    end->removeListener (&notifications);
    EXPECT_NEAR (end->getValue(), driver.normalised (ParameterIds::end), 1.0e-6f);
    EXPECT_NEAR (
        end->getValue(), processor.parameterManager.getRange (ParameterIds::end).convertTo0to1 (5000.0f), 1.0e-5f);
    EXPECT_EQ (notifications.count, 0);

    // That queued nothing, and the state the host saves holds the moved END.
    const double endInEngine = processor.engine.getEnd();
    driver.runSilentBlock();
    EXPECT_EQ (processor.engine.getEnd(), endInEngine);

    // In JUCE, copyState first flushes the parameter values into the tree, so the copy shows what
    // would be saved now.
    const auto tree = processor.parameterManager.getValueTreeState().copyState();
    const auto saved = tree.getChildWithProperty ("id", ParameterIds::end).getProperty ("value");
    EXPECT_NEAR (static_cast<float> (saved), 5000.0f, 0.05f);
}

// A state restored while a moved partner has not reached the framework's parameter yet: the
// restored value wins, also where it equals what that parameter still holds.
TEST_F (LockCoupling, ARestoreReplacesAPartnerNotYetOnTheFramework)
{
    driver.set (ParameterIds::start, 160.0f);
    driver.set (ParameterIds::end, 2500.0f);
    driver.prepare();
    juce::MemoryBlock chunk;
    processor.parameterManager.getValueTreeState().copyState();
    processor.getStateInformation (chunk);

    // LOCK goes on after the chunk was taken, so the chunk holds LOCK off and the restore has to
    // switch it back.
    driver.set (ParameterIds::lock, 1.0f);
    driver.runSilentBlock();
    driver.set (ParameterIds::start, 320.0f);
    driver.runSilentBlock();
    // Without this move there would be no pending END for the restore to replace, and the rest
    // would prove nothing.
    ASSERT_NEAR (driver.value (ParameterIds::end), 5000.0f, 0.05f);

    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    driver.runSilentBlock();
    // Gives a pending 5000 Hz its chance to land after the restore; if one had survived, the END
    // checks below would fail.
    processor.parameterManager.applyParkedSets();
    driver.runSilentBlock();

    EXPECT_EQ (driver.value (ParameterIds::lock), 0.0f);
    EXPECT_NEAR (driver.value (ParameterIds::start), 160.0f, 0.01f);
    EXPECT_NEAR (driver.value (ParameterIds::end), 2500.0f, 0.05f);
    EXPECT_NEAR (processor.parameterManager.getParameter (ParameterIds::end)->getValue(),
                 driver.normalised (ParameterIds::end),
                 1.0e-6f);
    expectEngineFollowsParameters();
}
