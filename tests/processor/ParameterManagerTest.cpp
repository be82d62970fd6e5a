/*
 * Tests the parameter manager on its own, with a recording processor in place of the plug-in.
 * Setters queue the ID of a changed parameter, and dispatchPendingChanges walks that queue and
 * calls the listener, which logs each ID with its current value. The tests pin down the order and
 * merging of entries, what happens when other threads hold the lock or set values, and how silent
 * sets, ranges and unknown IDs behave. A fresh manager has every parameter pending, so most tests
 * dispatch once and clear the log before they start.
 */
#include "ParameterManager.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace
{
/** A bare audio processor whose parameter manager holds the thirteen parameters of the table
    and records every ID handed over, with the value it has at that moment. */
class RecordingProcessor
    : public juce::AudioProcessor
    , public ParameterManager::CallbackListener
{
public:
    // Passes itself both as the owning processor and as the listener. The manager is the first
    // member, so it is constructed before the log and the hook exist; the table is added in the
    // body, when all members are ready.
    RecordingProcessor() : parameterManager (*this, this) { addTableParameters (parameterManager); }

    void parameterValueChanged (juce::String id) override
    {
        handedOver.add (id);
        // Read before the hook runs, so the log shows the value at hand-over and not one the hook
        // sets afterwards.
        values.add (parameterManager.getValue (id));
        if (onHandOver)
            onHandOver (id);
    }

    const juce::String getName() const override { return "recording"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Empties both lists, so a test that also checks values has to read handedOver and values
    // directly instead of calling this. The hook stays installed.
    juce::StringArray takeHandedOver()
    {
        auto ids = handedOver;
        handedOver.clear();
        values.clear();
        return ids;
    }

    ParameterManager parameterManager;
    // Runs parallel to values: the same index in both belongs to the same hand-over.
    juce::StringArray handedOver;
    juce::Array<float> values;
    // Optional hook that lets a test act in the middle of a hand-over. While it is empty, the
    // listener only records.
    std::function<void (const juce::String&)> onHandOver;
};

juce::StringArray tableIds()
{
    juce::StringArray ids;
    for (const auto& row : parameterTable())
        ids.add (row.id);
    return ids;
}

/** Counts the notifications that reach a parameter's own listeners: the host and the attachments. */
struct NotificationCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}
    int count = 0;
};
} // namespace

TEST (ParameterManager, FirstHandOverPassesEveryParameterInTableOrder)
{
    RecordingProcessor processor;

    processor.parameterManager.dispatchPendingChanges();
    EXPECT_EQ (processor.takeHandedOver(), tableIds());

    // The first walk has emptied the queue, and nothing was set since.
    processor.parameterManager.dispatchPendingChanges();
    EXPECT_TRUE (processor.takeHandedOver().isEmpty());
}

TEST (ParameterManager, HandOverFollowsQueueOrderAndCollapsesRepeats)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;
    manager.dispatchPendingChanges();
    processor.takeHandedOver();

    // Six sets leave three entries. SLOPE keeps the first place although it is also set last;
    // ordering by the latest set would give RESONANCE, INPUT, SLOPE instead.
    manager.setValue (ParameterIds::slope, 1.0f);
    manager.setValue (ParameterIds::input, -6.0f);
    manager.setValue (ParameterIds::slope, 2.0f);
    manager.setValue (ParameterIds::resonance, 10.0f);
    manager.setValue (ParameterIds::input, 12.0f);
    manager.setValue (ParameterIds::slope, 3.0f);

    manager.dispatchPendingChanges();

    // Each ID once, at the position of its first queuing, with its latest value.
    EXPECT_EQ (processor.handedOver, juce::StringArray ({ "SLOPE_ID", "INPUT_ID", "RESONANCE_ID" }));
    EXPECT_EQ (processor.values, juce::Array<float> ({ 3.0f, 12.0f, 10.0f }));
}

TEST (ParameterManager, SettingTheSameValueAgainQueuesNothing)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;

    manager.setValue (ParameterIds::resonance, 20.0f);
    manager.setValueNormalised (ParameterIds::start, 0.25f);
    manager.setValueNormalisedSilently (ParameterIds::end, 0.75f);
    manager.dispatchPendingChanges();
    processor.takeHandedOver();

    // Repeats the three kinds of set with the values already held. Each has to notice that nothing
    // changed, the silent one included.
    manager.setValue (ParameterIds::resonance, 20.0f);
    manager.setValueNormalised (ParameterIds::start, 0.25f);
    manager.setValueNormalisedSilently (ParameterIds::end, 0.75f);
    manager.dispatchPendingChanges();

    EXPECT_TRUE (processor.takeHandedOver().isEmpty());
}

TEST (ParameterManager, HandOverIsSkippedWhileAnotherThreadHoldsTheLock)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;
    manager.dispatchPendingChanges();
    processor.takeHandedOver();

    manager.setValue (ParameterIds::attack, 20.0f);

    // Two events fix the order: the first tells this thread that the lock is really held, the
    // second keeps it held until the dispatch has been checked. A second thread is needed because
    // a JUCE CriticalSection can be entered again by the thread that owns it.
    juce::WaitableEvent locked, release;
    std::thread holder (
        [&]
        {
            const juce::ScopedLock lock (manager.getPendingLock());
            locked.signal();
            release.wait();
        });
    locked.wait();

    // Has to return at once. If it waited for the lock, the test would hang, since the holder is
    // released only further down.
    manager.dispatchPendingChanges();
    EXPECT_TRUE (processor.handedOver.isEmpty());

    release.signal();
    holder.join();

    // The skipped hand-over must not lose ATTACK: it is still queued and comes out ahead of the
    // later BIAS.
    manager.setValue (ParameterIds::bias, 10.0f);
    manager.dispatchPendingChanges();
    EXPECT_EQ (processor.takeHandedOver(), juce::StringArray ({ "ATTACK_ID", "BIAS_ID" }));
}

TEST (ParameterManager, QueuingNeverWaitsForThePendingLock)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;
    manager.dispatchPendingChanges();
    processor.takeHandedOver();

    // Lives outside the locked scope because the future from std::async waits for its task when
    // destroyed. Destroyed while the lock is held, it would hang the test if queuing did need the
    // lock.
    std::future<void> host;
    bool queued = false;
    {
        // Changes from a host thread while this thread holds the lock: they queue at once.
        const juce::ScopedLock lock (manager.getPendingLock());
        host = std::async (std::launch::async,
                           [&]
                           {
                               manager.setValue (ParameterIds::release, 70.0f);
                               manager.setValue (ParameterIds::type, 1.0f);
                               manager.setValue (ParameterIds::release, 75.0f);
                           });
        // The time limit turns a blocked setter into a failed check. The result is stored and
        // asserted after the lock is gone, so that the task can finish either way.
        queued = host.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    }
    host.wait();
    ASSERT_TRUE (queued) << "queuing waited for the pending lock";

    manager.dispatchPendingChanges();
    // RELEASE was set to 70 and then 75 around TYPE: one entry in its first place, with the later
    // value.
    EXPECT_EQ (processor.handedOver, juce::StringArray ({ "RELEASE_ID", "TYPE_ID" }));
    EXPECT_EQ (processor.values, juce::Array<float> ({ 75.0f, 1.0f }));
}

TEST (ParameterManager, ChangesMadeDuringAHandOverByTheListenerAreNotQueued)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;
    manager.dispatchPendingChanges();
    processor.takeHandedOver();

    // The listener moves END silently whenever START is handed over, as the LOCK coupling does.
    processor.onHandOver = [&] (const juce::String& id)
    {
        if (id == ParameterIds::start)
            manager.setValueNormalisedSilently (ParameterIds::end, 0.9f);
    };

    // The hook moves END to 0.9 during this walk. Only START is reported, yet the new END value is
    // in place.
    manager.setValue (ParameterIds::start, 320.0f);
    manager.dispatchPendingChanges();
    EXPECT_EQ (processor.takeHandedOver(), juce::StringArray ({ "START_ID" }));
    EXPECT_NEAR (manager.getValueNormalised (ParameterIds::end), 0.9f, 1.0e-6f);

    // The change made by the hook is not put off to the next walk either. If it were, a coupled
    // move would come back as a fresh change and could move its partner again.
    manager.dispatchPendingChanges();
    EXPECT_TRUE (processor.takeHandedOver().isEmpty());

    // A partner queued before the walk is handed over once, at its own position.
    manager.setValue (ParameterIds::start, 640.0f);
    manager.setValue (ParameterIds::end, 1000.0f);
    manager.dispatchPendingChanges();
    EXPECT_EQ (processor.takeHandedOver(), juce::StringArray ({ "START_ID", "END_ID" }));
}

TEST (ParameterManager, ChangesFromAnotherThreadDuringAHandOverWaitForTheNextOne)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;
    manager.dispatchPendingChanges();
    processor.takeHandedOver();

    // Starting and joining the thread inside the callback makes sure the set falls within the
    // walk. The join would never return if queuing had to wait for the hand-over to end.
    processor.onHandOver = [&] (const juce::String& id)
    {
        if (id == ParameterIds::attack)
            std::thread ([&] { manager.setValue (ParameterIds::release, 80.0f); }).join();
    };

    manager.setValue (ParameterIds::attack, 30.0f);
    manager.dispatchPendingChanges();
    // Unlike a change made by the listener itself, this one is kept, but it does not extend the
    // walk in progress.
    EXPECT_EQ (processor.takeHandedOver(), juce::StringArray ({ "ATTACK_ID" }));

    manager.dispatchPendingChanges();
    EXPECT_EQ (processor.takeHandedOver(), juce::StringArray ({ "RELEASE_ID" }));
    EXPECT_EQ (manager.getValue (ParameterIds::release), 80.0f);
}

TEST (ParameterManager, SilentSetQueuesButDoesNotNotifyTheParameterListeners)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;
    manager.dispatchPendingChanges();
    processor.takeHandedOver();

    NotificationCounter counter;
    auto* end = manager.getParameter (ParameterIds::end);
    // The pointer is used on the next line, so a failed lookup has to end the test here.
    ASSERT_NE (end, nullptr);
    end->addListener (&counter);

    manager.setValueNormalisedSilently (ParameterIds::end, 0.8f);
    EXPECT_EQ (counter.count, 0);

    manager.setValueNormalised (ParameterIds::end, 0.7f);
    // Counted right after the call, so the normal setter notifies before it returns.
    EXPECT_EQ (counter.count, 1);

    // The counter is destroyed before the processor, whose parameter would otherwise keep a
    // dangling pointer to it.
    end->removeListener (&counter);

    manager.dispatchPendingChanges();
    // The silent and the normal set share one entry, which carries the later value of 0.7.
    EXPECT_EQ (processor.takeHandedOver(), juce::StringArray ({ "END_ID" }));
    EXPECT_NEAR (manager.getValueNormalised (ParameterIds::end), 0.7f, 1.0e-6f);
}

TEST (ParameterManager, ReadsAndWritesByIdThroughTheParameterRange)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;

    EXPECT_FLOAT_EQ (manager.getValue (ParameterIds::resonance), 50.0f);
    EXPECT_FLOAT_EQ (manager.getValueNormalised (ParameterIds::bias), 0.5f);
    EXPECT_FLOAT_EQ (manager.getDefaultValue (ParameterIds::release), 50.0f);
    // The frequency goes through the logarithmic conversion and back, hence a tolerance where the
    // values above compare as equal floats.
    EXPECT_NEAR (manager.getDefaultValue (ParameterIds::end), 2500.0f, 0.01f);

    // Plain values snap to the interval and clamp into the range.
    manager.setValueNormalised (ParameterIds::resonance, 0.496f);
    EXPECT_EQ (manager.getValue (ParameterIds::resonance), 50.0f);
    manager.setValue (ParameterIds::input, 100.0f);
    EXPECT_EQ (manager.getValue (ParameterIds::input), 48.0f);
    manager.setValue (ParameterIds::input, -6.04f);
    EXPECT_NEAR (manager.getValue (ParameterIds::input), -6.0f, 1.0e-5f);
    manager.setValue (ParameterIds::start, 5.0f);
    EXPECT_EQ (manager.getValue (ParameterIds::start), 20.0f);

    manager.resetToDefault (ParameterIds::input);
    EXPECT_EQ (manager.getValue (ParameterIds::input), 0.0f);
    // START was left at 20 Hz by the clamp above, so reading 160 Hz shows that the reset really
    // moved it.
    manager.resetToDefault (ParameterIds::start);
    EXPECT_NEAR (manager.getValue (ParameterIds::start), 160.0f, 0.001f);

    const auto range = manager.getRange (ParameterIds::slope);
    EXPECT_EQ (range.start, 0.0f);
    EXPECT_EQ (range.end, 3.0f);
    EXPECT_EQ (range.interval, 1.0f);
}

TEST (ParameterManager, UnknownIdsNameNoParameter)
{
    RecordingProcessor processor;
    auto& manager = processor.parameterManager;

    // The lookup is case-sensitive: the table's ID is START_ID.
    EXPECT_EQ (manager.getParameter ("start_id"), nullptr);
    // An unknown ID yields a plain range of 0 to 1 and reads as zero, so callers get usable
    // numbers without a null check. Only getParameter reports the miss, with a null pointer.
    EXPECT_EQ (manager.getRange ("NOPE").start, 0.0f);
    EXPECT_EQ (manager.getRange ("NOPE").end, 1.0f);
    EXPECT_EQ (manager.getValue ("NOPE"), 0.0f);
    EXPECT_EQ (manager.getValueNormalised ("NOPE"), 0.0f);
    EXPECT_EQ (manager.getDefaultValue ("NOPE"), 0.0f);
    // Setting or resetting an unknown ID has no effect and must not crash.
    manager.setValue ("NOPE", 1.0f);
    manager.setValueNormalisedSilently ("NOPE", 1.0f);
    manager.resetToDefault ("NOPE");

    manager.dispatchPendingChanges();
    // The queue was deliberately not emptied at the start: this first walk has to give exactly the
    // table's IDs, with no extra entry for NOPE.
    EXPECT_EQ (processor.takeHandedOver(), tableIds());
}
