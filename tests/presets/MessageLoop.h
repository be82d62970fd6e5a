#pragma once

/** Delivers every message waiting on the message thread's queue (juce::MessageManager::callAsync
    included), as the message loop would, and returns when the queue is empty. Call it on the
    message thread.
*/
void dispatchPendingMessages();
