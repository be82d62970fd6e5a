/*
 * Records what a processor tells its listeners about parameters, as one list of events in order of
 * arrival. The three callbacks append to the list, and the queries scan it by parameter ID. The
 * log listens from construction to destruction, so the processor must outlive it.
 */
#include "HostParameterLog.h"

#include <limits>

namespace kestrune::test
{
HostParameterLog::HostParameterLog (juce::AudioProcessor& p) : processor (p)
{
    processor.addListener (this);
}

HostParameterLog::~HostParameterLog()
{
    processor.removeListener (this);
}

float HostParameterLog::lastValue (const juce::String& id) const
{
    // Searches from the newest event back, and skips gestures because their stored 0 is no
    // parameter value.
    for (auto event = log.rbegin(); event != log.rend(); ++event)
        if (event->kind == Kind::value && event->id == id)
            return event->value;

    // NaN is unequal to everything, itself included, so callers have to test for it with
    // std::isnan.
    return std::numeric_limits<float>::quiet_NaN();
}

juce::String HostParameterLog::gestures (const juce::String& id) const
{
    juce::String text;

    // Values are left out: begin, value, value, end reads BE, and two separate gestures read BEBE.
    for (const auto& event : log)
        if (event.id == id && event.kind != Kind::value)
            text << (event.kind == Kind::gestureBegin ? "B" : "E");

    return text;
}

int HostParameterLog::count (Kind kind, const juce::String& id) const
{
    int n = 0;

    for (const auto& event : log)
        if (event.kind == kind && event.id == id)
            ++n;

    return n;
}

juce::String HostParameterLog::idOf (int parameterIndex) const
{
    if (auto* parameter =
            dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[parameterIndex]))
        return parameter->paramID;

    // A parameter without an ID is logged under its index as text, such as "3".
    return juce::String (parameterIndex);
}

void HostParameterLog::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    log.push_back ({ Kind::value, idOf (parameterIndex), newValue });
}

void HostParameterLog::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    log.push_back ({ Kind::gestureBegin, idOf (parameterIndex), 0.0f });
}

void HostParameterLog::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    log.push_back ({ Kind::gestureEnd, idOf (parameterIndex), 0.0f });
}
} // namespace kestrune::test
