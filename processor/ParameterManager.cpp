#include "ParameterManager.h"

#include <cmath>
#include <utility>

namespace
{
// The parameter tree's lock is the value-tree-state's private member valueTreeChanging, and JUCE
// (7.0.5) offers no way to hold it without an extra write: copyState takes it but first
// writes every parameter's current value into the tree. The setting of parked values, the scale
// property and the restore must hold it without that write, so the lock is reached here through
// the one door that C++ leaves open to a private member: access is not checked in the arguments of an explicit
// instantiation
// ([temp.explicit]), and the instantiated class hands the member pointer out through a friend
// function. Should JUCE rename the member or change its type, this no longer compiles.
using TreeLockMember = juce::CriticalSection juce::AudioProcessorValueTreeState::*;

struct TreeLockTag
{
    friend TreeLockMember treeLockMember (TreeLockTag);
};

template <TreeLockMember member>
struct TreeLockAccess
{
    friend TreeLockMember treeLockMember (TreeLockTag) { return member; }
};

template struct TreeLockAccess<&juce::AudioProcessorValueTreeState::valueTreeChanging>;

// How often the message thread looks for parked silent sets: about one display frame.
constexpr int parkedSetIntervalMs = 20;

/** The plain value that the framework's tree reports once the parameter is set to a normalised
    value: the parameter stores the snapped plain value, and the tree maps its normalised value
    back. */
float plainValueAfterSetting (const juce::RangedAudioParameter& parameter, float normalisedValue) noexcept
{
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (normalisedValue)));
}
} // namespace

ParameterManager::ParameterManager (juce::AudioProcessor& processor, CallbackListener* listener)
    : valueTreeState (processor, nullptr), callbackListener (listener)
{
    ids.ensureStorageAllocated (maxParameters);
    startTimer (parkedSetIntervalMs);
}

ParameterManager::~ParameterManager()
{
    stopTimer();
}

void ParameterManager::addNew (juce::String id,
                               juce::String name,
                               juce::String label,
                               juce::NormalisableRange<float> range,
                               float defaultValue,
                               ValueToText valueToText,
                               TextToValue textToValue)
{
    addParameter (std::move (id),
                  std::move (name),
                  std::move (label),
                  std::move (range),
                  defaultValue,
                  std::move (valueToText),
                  std::move (textToValue),
                  false);
}

void ParameterManager::addNewMeta (juce::String id,
                                   juce::String name,
                                   juce::String label,
                                   juce::NormalisableRange<float> range,
                                   float defaultValue,
                                   ValueToText valueToText,
                                   TextToValue textToValue)
{
    addParameter (std::move (id),
                  std::move (name),
                  std::move (label),
                  std::move (range),
                  defaultValue,
                  std::move (valueToText),
                  std::move (textToValue),
                  true);
}

void ParameterManager::addParameter (juce::String id,
                                     juce::String name,
                                     juce::String label,
                                     juce::NormalisableRange<float> range,
                                     float defaultValue,
                                     ValueToText valueToText,
                                     TextToValue textToValue,
                                     bool isMeta)
{
    if (valueToText == nullptr)
        valueToText = defaultValueToText;
    if (textToValue == nullptr)
        textToValue = defaultTextToValue;

    // The same parameter as the tree's long createAndAddParameter form builds: automatable,
    // continuous, of the generic category and not boolean.
    const auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                                .withLabel (std::move (label))
                                .withStringFromValueFunction ([toText = std::move (valueToText)] (float value, int)
                                                              { return toText (value); })
                                .withValueFromStringFunction (std::move (textToValue))
                                .withMeta (isMeta)
                                .withAutomatable (true)
                                .withDiscrete (false)
                                .withCategory (juce::AudioProcessorParameter::genericParameter)
                                .withBoolean (false);

    auto* parameter =
        valueTreeState.createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id }, name, std::move (range), defaultValue, attributes));

    // A parameter beyond the queue's room would never reach the listener.
    jassert (ids.size() < maxParameters);
    if (parameter == nullptr || ids.size() >= maxParameters)
        return;

    parameters[static_cast<std::size_t> (ids.size())] = parameter;
    rawValues[static_cast<std::size_t> (ids.size())] = valueTreeState.getRawParameterValue (id);
    ids.add (id);
    valueTreeState.addParameterListener (id, this);

    // Queued in the order of registration, so that the first hand-over pushes every value through.
    pendingIds.push (ids.size() - 1);
}

int ParameterManager::indexOf (const juce::String& id) const noexcept
{
    for (int index = 0; index < ids.size(); ++index)
    {
        const auto& registered = ids.getReference (index);

        // IDs mostly share the registered string's text, so the address decides at once.
        if (registered.getCharPointer() == id.getCharPointer() || registered == id)
            return index;
    }

    return -1;
}

void ParameterManager::parameterChanged (const juce::String& id, float)
{
    // Changes made on the thread of a running hand-over by its listener, and the setting of
    // parked values on the framework's parameters: the DSP has those values already.
    if (isCurrentThread (handOverThread) || isCurrentThread (applyingThread))
        return;

    const int index = indexOf (id);
    if (index < 0)
        return;

    // A change from anywhere else replaces a parked silent set of the same parameter.
    parkedSets[static_cast<std::size_t> (index)].serial.store (0, std::memory_order_release);
    pendingIds.push (index);
}

void ParameterManager::dispatchPendingChanges()
{
    // Held for the whole walk, so that no restore runs beside it. Queuing does not take it, and
    // the listener's silent sets are parked rather than set on the framework's parameters, so
    // nothing here waits for another thread.
    const juce::ScopedTryLock tryLock (pendingLock);

    if (!tryLock.isLocked())
        return;

    handOverThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
    pendingIds.takeQueued ([this] (int index) { callbackListener->parameterValueChanged (ids[index]); });
    handOverThread.store (nullptr, std::memory_order_release);
}

void ParameterManager::park (int index, float normalisedValue) noexcept
{
    // Only hand-overs park, one at a time (the pending lock), so the serial needs no atomic step.
    if (++lastParkSerial == 0)
        ++lastParkSerial;

    auto& set = parkedSets[static_cast<std::size_t> (index)];
    set.normalisedValue.store (normalisedValue, std::memory_order_relaxed);
    set.serial.store (lastParkSerial, std::memory_order_release);
}

bool ParameterManager::anyParked() const noexcept
{
    for (std::size_t index = 0; index < static_cast<std::size_t> (ids.size()); ++index)
        if (parkedSets[index].serial.load (std::memory_order_acquire) != 0)
            return true;

    return false;
}

void ParameterManager::applyParkedSets()
{
    if (anyParked())
    {
        const juce::ScopedLock treeLock (getStateLock());
        applyParkedSetsUnderTheTreeLock();
    }
}

void ParameterManager::applyParkedSetsUnderTheTreeLock()
{
    // The tree's lock keeps a restore out; hand-overs may park beside this loop, and a set parked
    // again meanwhile keeps waiting for the next round. Another thread that sets a parked
    // parameter at this very moment may see its value replaced by the parked one; its own
    // notification queues the parameter, so the DSP takes up whichever value stays.
    applyingThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);

    for (std::size_t index = 0; index < static_cast<std::size_t> (ids.size()); ++index)
    {
        auto& set = parkedSets[index];
        auto serial = set.serial.load (std::memory_order_acquire);

        if (serial != 0)
        {
            parameters[index]->setValue (set.normalisedValue.load (std::memory_order_relaxed));
            set.serial.compare_exchange_strong (serial, 0, std::memory_order_acq_rel);
        }
    }

    applyingThread.store (nullptr, std::memory_order_release);
}

void ParameterManager::dropParkedSets() noexcept
{
    // The DSP holds the parked values; queuing their parameters makes it read what the framework's
    // parameters hold after the restore, whether or not the restore changes them.
    for (std::size_t index = 0; index < static_cast<std::size_t> (ids.size()); ++index)
        if (parkedSets[index].serial.exchange (0, std::memory_order_acq_rel) != 0)
            pendingIds.push (static_cast<int> (index));
}

void ParameterManager::timerCallback()
{
    applyParkedSets();
}

void ParameterManager::replaceState (const juce::ValueTree& newState)
{
    // Apart from hand-overs (the pending lock) and from the setting of parked values (the tree's).
    const juce::ScopedLock treeLock (getStateLock());
    const juce::ScopedLock lock (pendingLock);

    dropParkedSets();

    // JUCE 7.0.5's replaceState enters the tree's lock again (it is re-entrant). Under it, the
    // framework re-links every parameter to the new tree, sets each restored value that differs
    // from the current one with host notification (each queues its ID here) and writes the
    // values back into the tree.
    valueTreeState.replaceState (newState);
    establishCurrentValues();
}

void ParameterManager::setValuesAsOne (const std::function<void()>& setValues)
{
    const juce::ScopedLock treeLock (getStateLock());
    const juce::ScopedLock lock (pendingLock);

    // A parked value would otherwise overwrite a set to the value the framework's parameter held
    // before the park, which the framework takes as no change.
    dropParkedSets();
    setValues();
    establishCurrentValues();
}

void ParameterManager::establishCurrentValues()
{
    for (int index = 0; index < ids.size(); ++index)
        establishedValues[static_cast<std::size_t> (index)] = getValueNormalised (ids[index]);

    valuesEstablished = true;
}

bool ParameterManager::takeEstablishedValues() noexcept
{
    return std::exchange (valuesEstablished, false);
}

float ParameterManager::getEstablishedNormalised (juce::String id) const noexcept
{
    const int index = indexOf (id);
    return index < 0 ? 0.0f : establishedValues[static_cast<std::size_t> (index)];
}

const juce::CriticalSection& ParameterManager::getStateLock() const noexcept
{
    return valueTreeState.*treeLockMember (TreeLockTag {});
}

juce::var ParameterManager::getStateProperty (const juce::Identifier& name, const juce::var& defaultValue) const
{
    const juce::ScopedLock lock (getStateLock());
    return valueTreeState.state.getProperty (name, defaultValue);
}

void ParameterManager::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    const juce::ScopedLock lock (getStateLock());
    valueTreeState.state.setProperty (name, value, nullptr);
}

juce::RangedAudioParameter* ParameterManager::getParameter (juce::String id) const
{
    return valueTreeState.getParameter (id);
}

juce::NormalisableRange<float> ParameterManager::getRange (juce::String id) const
{
    if (auto* parameter = getParameter (id))
        return parameter->getNormalisableRange();

    return {};
}

float ParameterManager::getValue (juce::String id) const
{
    const int index = indexOf (id);
    if (index < 0)
        return 0.0f;

    const auto at = static_cast<std::size_t> (index);
    const auto& set = parkedSets[at];

    if (set.serial.load (std::memory_order_acquire) != 0)
        return plainValueAfterSetting (*parameters[at], set.normalisedValue.load (std::memory_order_relaxed));

    return rawValues[at]->load();
}

float ParameterManager::getValueNormalised (juce::String id) const
{
    if (auto* parameter = getParameter (id))
        return parameter->getNormalisableRange().convertTo0to1 (getValue (id));

    return 0.0f;
}

float ParameterManager::getDefaultValue (juce::String id) const
{
    if (auto* parameter = getParameter (id))
        return parameter->getNormalisableRange().convertFrom0to1 (parameter->getDefaultValue());

    return 0.0f;
}

void ParameterManager::setValue (juce::String id, float plainValue)
{
    if (auto* parameter = getParameter (id))
    {
        applyParkedSetsBeforeSetting();
        const float normalised = parameter->getNormalisableRange().convertTo0to1 (plainValue);
        parameter->setValue (normalised);
        parameter->sendValueChangedMessageToListeners (normalised);
    }
}

void ParameterManager::setValueNormalised (juce::String id, float normalisedValue)
{
    if (auto* parameter = getParameter (id))
    {
        applyParkedSetsBeforeSetting();
        parameter->setValue (normalisedValue);
        parameter->sendValueChangedMessageToListeners (normalisedValue);
    }
}

void ParameterManager::setValueNormalisedSilently (juce::String id, float normalisedValue)
{
    const int index = indexOf (id);
    if (index < 0)
        return;

    // The framework's parameter would take its listener lock, which other threads setting the
    // same parameter hold: during a hand-over the value is parked for the message thread instead.
    if (isCurrentThread (handOverThread))
    {
        park (index, normalisedValue);
        return;
    }

    applyParkedSetsBeforeSetting();
    parameters[static_cast<std::size_t> (index)]->setValue (normalisedValue);
}

void ParameterManager::applyParkedSetsBeforeSetting()
{
    // The framework ignores a set to the value it holds. Until a parked value has reached it, a
    // set back to the value from before the park would be ignored and then overwritten. The
    // tree's lock is only tried: a caller inside a parameter callback must not wait for it.
    if (isCurrentThread (handOverThread) || !anyParked())
        return;

    const juce::ScopedTryLock treeLock (getStateLock());

    if (treeLock.isLocked())
        applyParkedSetsUnderTheTreeLock();
}

void ParameterManager::resetToDefault (juce::String id)
{
    setValue (id, getDefaultValue (id));
}

juce::String ParameterManager::defaultValueToText (float value)
{
    return juce::String (value);
}

float ParameterManager::defaultTextToValue (const juce::String& text)
{
    const float value = text.getFloatValue();

    // "nan" reads as a number to the framework; as a parameter value it would poison the DSP.
    return std::isnan (value) ? 0.0f : value;
}
