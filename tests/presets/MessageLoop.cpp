#include "MessageLoop.h"

#include <juce_events/juce_events.h>

// The project builds JUCE without modal loops, so MessageManager::runDispatchLoopUntil is not
// there. This is the function with which JUCE's own dispatch loops deliver one batch of messages;
// it has external linkage in juce_events on Linux and Windows.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

void dispatchPendingMessages()
{
    // A bound, not a timer: a message that posts another one cannot keep the test here forever.
    for (int batch = 0; batch < 1000; ++batch)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            return;
}

bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    for (;;)
    {
        dispatchPendingMessages();

        if (condition())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::Thread::sleep (1);
    }
}
