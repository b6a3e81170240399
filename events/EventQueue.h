#pragma once

#include "events/CircularFifo.h"
#include <atomic>
#include <thread>

namespace veld
{

// One queue of a queued dispatcher. Several threads post to it (the message thread, the audio thread
// through the processor's forward, a host thread calling setParameter), but a CircularFifo takes
// only one producer. So the queue has two rings: one that only its owner thread (the message thread
// that created the editor) pushes into, with no lock at all, and one shared by every other thread,
// whose pushes are serialised by a spin lock held for one element copy. The message thread, whose
// work may be slow or pre-empted, therefore never holds a lock that the audio thread waits for.
// Each ring keeps the order of its own thread's posts; the drain empties the shared ring first.
template <typename T>
class EventQueue
{
public:
    EventQueue() : owner(std::this_thread::get_id()) {}

    bool push(const T& element)
    {
        if (std::this_thread::get_id() == owner)
            return ownerRing.push(element);

        lockSharedRing();
        const bool pushed = sharedRing.push(element);
        sharedRingLocked.store(false, std::memory_order_release);
        return pushed;
    }

    // Consumer side: only one thread (the drain) pops.
    bool pop(T& element) { return sharedRing.pop(element) || ownerRing.pop(element); }

    bool isEmpty() const { return sharedRing.isEmpty() && ownerRing.isEmpty(); }

private:
    void lockSharedRing()
    {
        while (sharedRingLocked.exchange(true, std::memory_order_acquire))
            while (sharedRingLocked.load(std::memory_order_relaxed))
            {
            }
    }

    const std::thread::id owner;
    CircularFifo<T, queueCapacity> ownerRing;
    CircularFifo<T, queueCapacity> sharedRing;
    std::atomic<bool> sharedRingLocked { false };
};

} // namespace veld
