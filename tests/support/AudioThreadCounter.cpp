/*
 * Replaces the process's heap functions and pthread_mutex_lock with versions that raise a
 * thread-local tally and then forward to the C library. A counter object copies its thread's tally
 * when it is built and later reports the difference, so nothing is reset and several counters can
 * overlap on one thread. The tallies need no lock or atomic, because each thread touches its own
 * alone.
 */
#include "AudioThreadCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <malloc.h>
#include <ostream>
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KESTRUNE_COUNTING 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KESTRUNE_COUNTING 0
#endif
#endif
#ifndef KESTRUNE_COUNTING
#define KESTRUNE_COUNTING 1
#endif

namespace
{
// Plain zero-initialised thread-locals of the executable live in its static TLS block, so
// touching them never allocates, not even on a thread's first call.
thread_local AudioThreadCounts countsOnThisThread;
} // namespace

#if KESTRUNE_COUNTING

// glibc's own allocator entry points, which its malloc and free forward to.
extern "C"
{
    // Forwarding to these names, rather than to malloc or free, keeps the replacements below from
    // calling themselves.
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* block, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);
    void __libc_free (void* block);
}

namespace
{
using MutexLock = int (*) (pthread_mutex_t*);

// The C library's pthread_mutex_lock, found past this executable's own definition.
std::atomic<MutexLock> realMutexLock { nullptr };

// Caches the address after the first lookup. Threads that race here find and store the same
// address. The lookup on demand serves a lock taken before foundAtStart is initialised, for
// example in another file's static constructor.
MutexLock findRealMutexLock() noexcept
{
    auto found = realMutexLock.load (std::memory_order_acquire);
    if (found == nullptr)
    {
        // A default lookup could return the replacement below, which would then call itself
        // without end.
        found = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        realMutexLock.store (found, std::memory_order_release);
    }
    return found;
}

// Found before main, while the process still has one thread.
[[maybe_unused]] const MutexLock foundAtStart = findRealMutexLock();

// The size test also rejects zero, which the bit test alone would accept. With 8-byte pointers 32
// passes (32 & 31 is 0), 24 fails (24 & 23 is 16) and 4 is too small.
bool isPowerOfTwoMultipleOfPointerSize (std::size_t alignment) noexcept
{
    return alignment >= sizeof (void*) && (alignment & (alignment - 1)) == 0;
}
} // namespace

extern "C"
{
    void* malloc (std::size_t size) noexcept
    {
        ++countsOnThisThread.allocations;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        ++countsOnThisThread.allocations;
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size) noexcept
    {
        // One call counts as one allocation, whether the block grows in place or moves; the
        // release of an old block is not added to frees.
        ++countsOnThisThread.allocations;
        return __libc_realloc (block, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        ++countsOnThisThread.allocations;
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        ++countsOnThisThread.allocations;
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        // Counted before the checks, so a rejected or failed request counts too. On either error
        // *result is left as it was.
        ++countsOnThisThread.allocations;
        if (!isPowerOfTwoMultipleOfPointerSize (alignment))
            return EINVAL;

        void* block = __libc_memalign (alignment, size);
        if (block == nullptr)
            return ENOMEM;

        *result = block;
        return 0;
    }

    void free (void* block) noexcept
    {
        // Freeing null releases nothing, so it is not counted.
        if (block != nullptr)
            ++countsOnThisThread.frees;
        __libc_free (block);
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
    {
        ++countsOnThisThread.mutexLocks;
        return findRealMutexLock() (mutex);
    }
}

#endif

std::ostream& operator<< (std::ostream& stream, const AudioThreadCounts& counts)
{
    return stream << counts.allocations << " allocations, " << counts.frees << " frees, " << counts.mutexLocks
                  << " mutex locks";
}

AudioThreadCounter::AudioThreadCounter() noexcept : start (countsOnThisThread) {}

AudioThreadCounts AudioThreadCounter::counts() const noexcept
{
    // This is the calling thread's tally. On another thread the unsigned subtraction could wrap: a
    // start of 40 against a tally of 3 gives a huge number.
    const auto& now = countsOnThisThread;
    return { now.allocations - start.allocations, now.frees - start.frees, now.mutexLocks - start.mutexLocks };
}

bool AudioThreadCounter::isAvailable() noexcept
{
    // Without counting, counts() returns zeros, and a test for "no allocations" would pass without
    // proving anything.
    return KESTRUNE_COUNTING != 0;
}
