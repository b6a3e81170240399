#pragma once

#include "events/CircularFifo.h"
#include <atomic>
#include <cstddef>

namespace veld
{

// Room for the opening value of every parameter (1284), a whole program change arriving before
// the editor's first tick, and the automation of one tick besides.
constexpr int parameterQueueCapacity = 4096;

// The ring through which parameter changes reach the editor. Unlike the event rings it has many
// producers: the host's automation threads, the audio thread and the message thread all set
// parameters. A producer claims an entry by advancing the shared write position and publishes it
// through the entry's own sequence number, so no producer ever waits for another: one that is
// pre-empted between claim and publication only makes the consumer stop at its entry until a later
// tick. The entries come out in the order in which they were claimed. A full ring drops the change.
class ParameterQueue
{
public:
    static constexpr std::size_t capacity = parameterQueueCapacity;

    ParameterQueue()
    {
        for (std::size_t i = 0; i < capacity; ++i)
            entries[i].sequence.store(i, std::memory_order_relaxed);
    }

    ParameterQueue(const ParameterQueue&) = delete;
    ParameterQueue& operator=(const ParameterQueue&) = delete;

    // Any thread. Never blocks, never allocates.
    bool push(const QueuedParameter& element)
    {
        std::size_t position = writePosition.load(std::memory_order_relaxed);

        for (;;)
        {
            Entry& entry = entries[position % capacity];
            const auto lap = (std::ptrdiff_t) (entry.sequence.load(std::memory_order_acquire) - position);

            if (lap == 0)
            {
                if (writePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                {
                    entry.element = element;
                    entry.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (lap < 0)
            {
                return false; // the entry still holds a change from the previous lap: full
            }
            else
            {
                position = writePosition.load(std::memory_order_relaxed);
            }
        }
    }

    // The one consumer thread only (the editor's timer).
    bool pop(QueuedParameter& element)
    {
        Entry& entry = entries[readPosition % capacity];

        if (entry.sequence.load(std::memory_order_acquire) != readPosition + 1)
            return false;

        element = entry.element;
        entry.sequence.store(readPosition + capacity, std::memory_order_release);
        ++readPosition;
        return true;
    }

private:
    struct Entry
    {
        std::atomic<std::size_t> sequence { 0 };
        QueuedParameter element;
    };

    Entry entries[capacity];
    std::atomic<std::size_t> writePosition { 0 };
    std::size_t readPosition = 0;
};

} // namespace veld
