#pragma once

#include <array>
#include <atomic>
#include <cstddef>

/** The indices of changed parameters, each at most once, in the order in which each was first
    queued since it was last taken. Any number of threads queue at the same time and one thread at
    a time takes; neither ever waits nor allocates.

    A flag per index collapses repeats; a ring of slots, each with a sequence number (the bounded
    queue of D. Vyukov), keeps the order. An index is in the ring at most once, so the ring, with a
    slot for every index, never fills. */
template <int numIndices>
class PendingIndexQueue
{
public:
    static_assert (numIndices > 0 && (numIndices & (numIndices - 1)) == 0, "the ring's size is a power of two");

    PendingIndexQueue() noexcept
    {
        for (std::size_t position = 0; position < slots.size(); ++position)
            slots[position].sequence.store (position, std::memory_order_relaxed);
    }

    /** Queues an index, 0 to numIndices - 1, unless it is queued already. Any thread. */
    void push (int index) noexcept
    {
        // The flag goes up before the slot is taken and down after the slot is given back, so the
        // slots in use never outnumber the raised flags.
        if (queued[at (index)].exchange (true, std::memory_order_acq_rel))
            return;

        auto position = tail.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& slot = slots[position & mask];

            if (slot.sequence.load (std::memory_order_acquire) == position &&
                tail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                slot.index = index;
                slot.sequence.store (position + 1, std::memory_order_release);
                return;
            }

            // Another thread took this slot: try the next free one.
            position = tail.load (std::memory_order_relaxed);
        }
    }

    /** Takes, in queue order, the indices that were queued when the call began, and hands each
        to handle(int). An index's flag goes down before it is handled, so a change made while it
        is handled queues it again. One thread at a time. */
    template <typename Handle>
    void takeQueued (Handle&& handle)
    {
        const auto end = tail.load (std::memory_order_acquire);

        while (head != end)
        {
            auto& slot = slots[head & mask];

            // A thread that has taken this slot is still writing it: this index and every later
            // one wait for the next call, so that the order is kept.
            if (slot.sequence.load (std::memory_order_acquire) != head + 1)
                return;

            const int index = slot.index;
            slot.sequence.store (head + slots.size(), std::memory_order_release);
            ++head;

            queued[at (index)].exchange (false, std::memory_order_acq_rel);
            handle (index);
        }
    }

private:
    static constexpr std::size_t mask = static_cast<std::size_t> (numIndices) - 1;

    static constexpr std::size_t at (int index) noexcept { return static_cast<std::size_t> (index); }

    struct Slot
    {
        std::atomic<std::size_t> sequence { 0 };
        int index = 0;
    };

    static constexpr std::size_t size = static_cast<std::size_t> (numIndices);

    std::array<std::atomic<bool>, size> queued {};
    std::array<Slot, size> slots;
    std::atomic<std::size_t> tail { 0 };
    std::size_t head = 0; // the taking thread's own
};
