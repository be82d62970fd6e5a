#pragma once

#include <cstddef>
#include <iosfwd>

/** What one thread did that an audio thread must never do. */
struct AudioThreadCounts
{
    std::size_t allocations = 0; ///< malloc, calloc, realloc and aligned allocations (operator new among them)
    std::size_t frees = 0;       ///< free of a block (operator delete among them)
    std::size_t mutexLocks = 0;  ///< pthread_mutex_lock: std::mutex, juce::CriticalSection; try-locks are not counted

    bool operator== (const AudioThreadCounts& other) const noexcept
    {
        return allocations == other.allocations && frees == other.frees && mutexLocks == other.mutexLocks;
    }
};

std::ostream& operator<< (std::ostream& stream, const AudioThreadCounts& counts);

/** Counts, on the thread that creates it and from then on, the heap calls and blocking mutex
    locks that thread makes; other threads add nothing to it.

    The test executable that links AudioThreadCounter.cpp replaces malloc, calloc, realloc, the
    aligned allocations, free and pthread_mutex_lock with counting forwards to the C library's
    own. Sanitizer run-times replace the same functions, so under a sanitizer nothing is counted
    and isAvailable() is false. */
class AudioThreadCounter
{
public:
    AudioThreadCounter() noexcept;

    AudioThreadCounter (const AudioThreadCounter&) = delete;
    AudioThreadCounter& operator= (const AudioThreadCounter&) = delete;

    /** What this thread did since the counter was created. Call it on the same thread. */
    AudioThreadCounts counts() const noexcept;

    /** Whether this build counts at all. */
    static bool isAvailable() noexcept;

private:
    AudioThreadCounts start;
};
