#pragma once

#include <functional>

/** Delivers every message waiting on the message thread's queue (juce::MessageManager::callAsync
    included), as the message loop would, and returns when the queue is empty. Call it on the
    message thread.
*/
void dispatchPendingMessages();

/** Delivers messages as the message loop would, timer callbacks included, until the condition
    holds or the timeout has passed; returns whether the condition held. Call it on the message
    thread.
*/
bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000);
