#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/** The layer over the processor's parameter tree. It creates the host parameters, reads and
    writes them by ID, and queues every change, on whatever thread it happens, as an ID in a
    pending list. The audio thread hands that list over to one listener between blocks, so the
    DSP's settings change only there, in the order in which the parameters changed. */
class ParameterManager : public juce::AudioProcessorValueTreeState::Listener
{
public:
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

    /** Hands the queued IDs to the listener, in queue order, if the queue's lock is free at
        once; otherwise they stay queued for the next call. */
    void dispatchPendingChanges();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }

    /** The lock that guards the pending IDs. While another thread holds it, a hand-over is skipped. */
    juce::CriticalSection& getPendingLock() noexcept { return pendingLock; }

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

        Lock order: this lock, then the pending lock. A restore holds this lock while the framework
        sets the restored parameters, and their listener (parameterChanged) enters the pending lock
        inside it. Nothing that holds the pending lock ever takes this one, and the audio thread
        never takes this one at all. */
    const juce::CriticalSection& getStateLock() const noexcept;

    /** A property of the state tree's root, read under the state lock: the editor's scale,
        "scale_fac_id". The default when the root has no such property. */
    juce::var getStateProperty (const juce::Identifier& name, const juce::var& defaultValue = {}) const;

    /** Sets a property of the state tree's root under the state lock, without an undo manager.
        The tree informs its listeners only when the stored value changes. */
    void setStateProperty (const juce::Identifier& name, const juce::var& value);

    juce::RangedAudioParameter* getParameter (juce::String id) const;
    juce::NormalisableRange<float> getRange (juce::String id) const;

    float getValue (juce::String id) const;
    float getValueNormalised (juce::String id) const;
    float getDefaultValue (juce::String id) const;

    /** Sets a plain value and tells the host. */
    void setValue (juce::String id, float plainValue);
    /** Sets a normalised value and tells the host. */
    void setValueNormalised (juce::String id, float normalisedValue);
    /** Sets a normalised value without telling the host or the parameter's own listeners. */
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

    void handOver (const juce::StringArray& ids);

    juce::AudioProcessorValueTreeState valueTreeState;
    juce::StringArray pendingIds;
    juce::CriticalSection pendingLock;
    CallbackListener* const callbackListener;

    // The IDs of the hand-over that is running, and the thread that runs it. Changes that the
    // listener itself makes during the walk are not queued: their values reach the DSP at once.
    juce::StringArray handOverIds;
    std::atomic<juce::Thread::ThreadID> handOverThread { nullptr };

    JUCE_DECLARE_NON_COPYABLE (ParameterManager)
};
