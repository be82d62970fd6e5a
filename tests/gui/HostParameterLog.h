#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace kestrune::test
{
/** What a host hears of a processor's parameters, listening as the format wrappers do: every value
    it is told of and every begin and end of a change gesture, in order, by parameter ID. */
class HostParameterLog : private juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        value,
        gestureBegin,
        gestureEnd
    };

    struct Event
    {
        Kind kind;
        juce::String id;
        float value; // the value told to the host; 0 for a gesture
    };

    explicit HostParameterLog (juce::AudioProcessor& processor);
    ~HostParameterLog() override;

    int notifications (const juce::String& id) const { return count (Kind::value, id); }
    int gestureBegins (const juce::String& id) const { return count (Kind::gestureBegin, id); }
    int gestureEnds (const juce::String& id) const { return count (Kind::gestureEnd, id); }

    /** The last value the host was told of for the parameter; NaN when there was none. */
    float lastValue (const juce::String& id) const;

    /** The gestures of one parameter in order, as a text of B (begin) and E (end). */
    juce::String gestures (const juce::String& id) const;

    const std::vector<Event>& events() const noexcept { return log; }
    void clear() { log.clear(); }

private:
    int count (Kind kind, const juce::String& id) const;
    juce::String idOf (int parameterIndex) const;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;

    juce::AudioProcessor& processor;
    std::vector<Event> log;
};
} // namespace kestrune::test
