#include "ParameterManager.h"

#include <cmath>

namespace
{
// The parameter tree's lock is the value-tree-state's private member valueTreeChanging, and JUCE
// (7.0.5) offers no way to hold it without an extra write: copyState takes it but first
// writes every parameter's current value into the tree. The state chunk must carry the tree as
// the framework last wrote it, so the lock is reached here through the one door that C++ leaves
// open to a private member: access is not checked in the arguments of an explicit instantiation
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
} // namespace

ParameterManager::ParameterManager (juce::AudioProcessor& processor, CallbackListener* listener)
    : valueTreeState (processor, nullptr), callbackListener (listener)
{
}

ParameterManager::~ParameterManager() = default;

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

    valueTreeState.createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
        juce::ParameterID { id }, name, std::move (range), defaultValue, attributes));
    valueTreeState.addParameterListener (id, this);

    // Construction runs on one thread, so the first queuing needs neither the lock nor the
    // duplicate test. Both lists keep room for every parameter, so that neither a queuing nor
    // a hand-over ever allocates.
    pendingIds.add (id);
    pendingIds.ensureStorageAllocated (pendingIds.size());
    handOverIds.ensureStorageAllocated (pendingIds.size());
}

void ParameterManager::parameterChanged (const juce::String& id, float)
{
    // A change made by the listener during a hand-over, on the hand-over's own thread: the
    // listener has already written that value into the DSP, so there is nothing to queue.
    if (handOverThread.load (std::memory_order_acquire) == juce::Thread::getCurrentThreadId())
        return;

    const juce::ScopedLock lock (pendingLock);

    if (!pendingIds.contains (id))
        pendingIds.add (id);
}

void ParameterManager::dispatchPendingChanges()
{
    {
        const juce::ScopedTryLock tryLock (pendingLock);

        if (!tryLock.isLocked())
            return;

        // Take the queued IDs out of the list; the list left behind is empty.
        handOverIds.swapWith (pendingIds);
    }

    // The walk runs without the queue's lock. The listener sets parameters, and the parameter
    // tree calls this object with its own lock held; holding the queue's lock here as well
    // would take the two locks in the opposite order to every other thread.
    handOverThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
    handOver (handOverIds);
    handOverThread.store (nullptr, std::memory_order_release);

    handOverIds.clearQuick();
}

void ParameterManager::handOver (const juce::StringArray& ids)
{
    const int count = ids.size();

    for (int position = 0; position < count; ++position)
        callbackListener->parameterValueChanged (ids[position]);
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
    if (auto* value = valueTreeState.getRawParameterValue (id))
        return value->load();

    return 0.0f;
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
        const float normalised = parameter->getNormalisableRange().convertTo0to1 (plainValue);
        parameter->setValue (normalised);
        parameter->sendValueChangedMessageToListeners (normalised);
    }
}

void ParameterManager::setValueNormalised (juce::String id, float normalisedValue)
{
    if (auto* parameter = getParameter (id))
    {
        parameter->setValue (normalisedValue);
        parameter->sendValueChangedMessageToListeners (normalisedValue);
    }
}

void ParameterManager::setValueNormalisedSilently (juce::String id, float normalisedValue)
{
    if (auto* parameter = getParameter (id))
        parameter->setValue (normalisedValue);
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
