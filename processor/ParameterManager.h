#pragma once

#include "PendingIndexQueue.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

/** The layer over the processor's parameter tree. It creates the host parameters, reads and
    writes them by ID, and queues every change, on whatever thread it happens, as an ID in a
    pending list. The audio thread hands that list over to one listener between blocks, so the
    DSP's settings change only there, in the order in which the parameters changed.

    Queuing never waits, on any thread, and the hand-over only tries the pending lock. A silent
    set made by the listener during a hand-over is parked: it counts at once for this object's
    readers and reaches the framework's parameter on the message thread, since setting that
    parameter takes the framework's own listener lock. */
class ParameterManager
    : public juce::AudioProcessorValueTreeState::Listener
    , private juce::Timer
{
public:
    /** The most parameters one manager holds; the plug-in has thirteen. */
    static constexpr int maxParameters = 16;

    /** Receives the IDs of changed parameters, one call per queued ID. */
    struct CallbackListener
    {
        virtual ~CallbackListener() {}

        virtual void parameterValueChanged (juce::String id) = 0;
    };

    using ValueToText = std::function<juce::String (float)>;
    using TextToValue = std::function<float (const juce::String&)>;

    /** Builds the parameter tree on the processor, with no undo manager. */
    ParameterManager (juce::AudioProcessor& processor, CallbackListener* listener);
    ~ParameterManager() override;

    /** Creates an ordinary automatable parameter and queues its ID. Empty conversions are
        replaced by the default ones. */
    void addNew (juce::String id,
                 juce::String name,
                 juce::String label,
                 juce::NormalisableRange<float> range,
                 float defaultValue,
                 ValueToText valueToText,
                 TextToValue textToValue);

    /** The same as addNew, but the parameter is a meta parameter. */
    void addNewMeta (juce::String id,
                     juce::String name,
                     juce::String label,
                     juce::NormalisableRange<float> range,
                     float defaultValue,
                     ValueToText valueToText,
                     TextToValue textToValue);

    /** Queues the ID of a changed parameter; the value is read again when the ID is handed over. */
    void parameterChanged (const juce::String& id, float newValue) override;

    /** Hands the queued IDs to the listener, in queue order, if the pending lock is free at
        once; otherwise they stay queued for the next call. */
    void dispatchPendingChanges();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }

    /** The lock that keeps a hand-over apart from a state restore: the restore holds it, and a
        hand-over only tries it and is skipped while another thread holds it. Queuing does not
        take it. */
    juce::CriticalSection& getPendingLock() noexcept { return pendingLock; }

    /** Replaces the parameter tree with a restored one, holding the tree's lock and then the
        pending lock, so that a hand-over sees either none or all of the restore. A restored value
        replaces any parked silent set of its parameter. */
    void replaceState (const juce::ValueTree& newState);

    /** Runs parameter changes as one whole (a preset load), holding the tree's lock and then the
        pending lock as replaceState does: a hand-over sees none or all of them, a parked silent
        set gives way to them, and the values they leave are established. Not for the audio thread. */
    void setValuesAsOne (const std::function<void()>& setValues);

    /** For the listener, in a hand-over: true, once, when a restore or setValuesAsOne has
        established the parameters' values since the previous call; getEstablishedNormalised then
        gives each value as it stood when they were established. */
    bool takeEstablishedValues() noexcept;
    float getEstablishedNormalised (juce::String id) const noexcept;

    /** Sets every parked silent set on the framework's parameter now; the message thread's timer
        does the same within a few tens of milliseconds. Not for the audio thread. */
    void applyParkedSets();

    /** The parameter tree's own lock: the critical section inside the framework's value-tree-state
        (JUCE keeps it private) that its replaceState, its copyState and its write-back of parameter
        values into the tree hold while they touch the tree.

        What it protects: the state tree, the handle valueTreeState.state and every node below it.
        Who writes the tree: the framework's write-back of parameter values (its timer, on the
        message thread, and the end of every replaceState), a state restore (replaceState, on the
        host's thread) and the editor's "scale_fac_id" (setStateProperty, message thread); all of
        them hold this lock. Setting a parameter does not write the tree: it changes the
        parameter's atomic value and marks it for the next write-back. So a reader on any thread
        that holds this lock (the state chunk's getStateInformation, getStateProperty) sees the
        tree whole and unchanging.

        Lock order: this lock, then the pending lock. A restore (replaceState) holds both while the
        framework sets the restored parameters; the setting of parked silent sets holds this one.
        Nothing that holds the pending lock ever takes this one, and the audio thread never takes
        this one at all. */
    const juce::CriticalSection& getStateLock() const noexcept;

    /** A property of the state tree's root, read under the state lock: the editor's scale,
        "scale_fac_id". The default when the root has no such property. */
    juce::var getStateProperty (const juce::Identifier& name, const juce::var& defaultValue = {}) const;

    /** Sets a property of the state tree's root under the state lock, without an undo manager.
        The tree informs its listeners only when the stored value changes. */
    void setStateProperty (const juce::Identifier& name, const juce::var& value);

    juce::RangedAudioParameter* getParameter (juce::String id) const;
    juce::NormalisableRange<float> getRange (juce::String id) const;

    /** The plain value: the framework's raw value, or the one a parked silent set gives it. */
    float getValue (juce::String id) const;
    float getValueNormalised (juce::String id) const;
    float getDefaultValue (juce::String id) const;

    /** Sets a plain value and tells the host. */
    void setValue (juce::String id, float plainValue);
    /** Sets a normalised value and tells the host. */
    void setValueNormalised (juce::String id, float normalisedValue);
    /** Sets a normalised value without telling the host or the parameter's own listeners. During
        a hand-over, on its thread, the set is parked (see the class comment). */
    void setValueNormalisedSilently (juce::String id, float normalisedValue);
    /** Sets the parameter back to its plain default, telling the host. */
    void resetToDefault (juce::String id);

    /** The text of a value with up to six significant digits. */
    static juce::String defaultValueToText (float value);
    /** The number at the start of the text; 0 when there is none. */
    static float defaultTextToValue (const juce::String& text);

private:
    void addParameter (juce::String id,
                       juce::String name,
                       juce::String label,
                       juce::NormalisableRange<float> range,
                       float defaultValue,
                       ValueToText valueToText,
                       TextToValue textToValue,
                       bool isMeta);

    /** The position of a parameter in the order of registration; -1 for an ID that names none. */
    int indexOf (const juce::String& id) const noexcept;

    bool isCurrentThread (const std::atomic<juce::Thread::ThreadID>& thread) const noexcept
    {
        return thread.load (std::memory_order_acquire) == juce::Thread::getCurrentThreadId();
    }

    void park (int index, float normalisedValue) noexcept;
    bool anyParked() const noexcept;
    void applyParkedSetsUnderTheTreeLock();
    void applyParkedSetsBeforeSetting();
    void dropParkedSets() noexcept;
    void establishCurrentValues();
    void timerCallback() override;

    juce::AudioProcessorValueTreeState valueTreeState;
    PendingIndexQueue<maxParameters> pendingIds;
    juce::CriticalSection pendingLock;
    CallbackListener* const callbackListener;

    // The parameters in the order of registration, written during construction only.
    juce::StringArray ids;
    std::array<juce::RangedAudioParameter*, maxParameters> parameters {};
    std::array<std::atomic<float>*, maxParameters> rawValues {};

    // The thread of the hand-over that is running, and the thread that sets parked values on the
    // framework's parameters. Changes made on them are not queued: the DSP has their values.
    std::atomic<juce::Thread::ThreadID> handOverThread { nullptr };
    std::atomic<juce::Thread::ThreadID> applyingThread { nullptr };

    /** A silent set made during a hand-over, waiting to be set on the framework's parameter. */
    struct ParkedSet
    {
        std::atomic<float> normalisedValue { 0.0f };
        std::atomic<std::uint32_t> serial { 0 }; // 0 while none waits; every park a new number
    };

    std::array<ParkedSet, maxParameters> parkedSets;
    std::uint32_t lastParkSerial = 0;

    // The normalised values that the last restore or setValuesAsOne left, and whether the
    // listener has yet to take them; guarded by the pending lock.
    std::array<float, maxParameters> establishedValues {};
    bool valuesEstablished = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterManager)
};
