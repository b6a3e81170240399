#pragma once

#include "events/Event.h"
#include <atomic>
#include <cstdint>

namespace veld
{

// A fixed ring of N + 1 entries that holds at most N elements, for exactly one producer thread and
// one consumer thread. Every entry is constructed with the ring, so neither side ever allocates,
// locks or waits: a push into a full ring simply fails.
template <typename T, int N>
class CircularFifo
{
public:
    CircularFifo() = default;
    virtual ~CircularFifo() = default;

    CircularFifo(const CircularFifo&) = delete;
    CircularFifo& operator=(const CircularFifo&) = delete;

    // Producer side.
    bool push(const T& element)
    {
        const int32_t currentTail = tail.load(std::memory_order_relaxed);
        const int32_t nextTail = increment(currentTail);

        if (nextTail == head.load(std::memory_order_acquire))
            return false;

        entries[currentTail] = element;
        tail.store(nextTail, std::memory_order_release); // the element is complete before it is visible
        return true;
    }

    // Consumer side.
    bool pop(T& element)
    {
        const int32_t currentHead = head.load(std::memory_order_relaxed);

        if (currentHead == tail.load(std::memory_order_acquire))
            return false;

        element = entries[currentHead];
        // The consumer lets go of what the entry shares (an info text), so that the last reference
        // to it is never dropped, and the text freed, on the producer's thread when the entry is reused.
        entries[currentHead] = T();
        head.store(increment(currentHead), std::memory_order_release);
        return true;
    }

    bool isEmpty() const
    {
        return head.load(std::memory_order_acquire) == tail.load(std::memory_order_acquire);
    }

private:
    static int32_t increment(int32_t position) { return position == N ? 0 : position + 1; }

    std::atomic<int32_t> tail { 0 };
    T entries[N + 1];
    std::atomic<int32_t> head { 0 };
};

// Capacity of every ring between the threads.
constexpr int queueCapacity = 500;

// The queued form of an event. Note that queueType numbers info 2 and parameter 3, the reverse of
// the event categories.
struct QueuedEvent
{
    enum QueueType : int32_t
    {
        actionQueueType = 1,
        infoQueueType = 2,
        parameterQueueType = 3
    };

    QueuedEvent(int32_t queueTypeToUse, bool forwardToUse) : queueType(queueTypeToUse), forward(forwardToUse) {}
    virtual ~QueuedEvent() = default;

    QueuedEvent(const QueuedEvent&) = default;
    QueuedEvent& operator=(const QueuedEvent&) = default;

    int32_t queueType;
    bool forward;
};

struct QueuedActionEvent : QueuedEvent
{
    QueuedActionEvent() : QueuedEvent(actionQueueType, false) {}
    QueuedActionEvent(const ActionEvent& eventToQueue, bool forwardToUse)
        : QueuedEvent(actionQueueType, forwardToUse), event(eventToQueue)
    {
    }

    ActionEvent event;
};

struct QueuedInfoEvent : QueuedEvent
{
    QueuedInfoEvent() : QueuedEvent(infoQueueType, false) {}
    QueuedInfoEvent(const InfoEvent& eventToQueue, bool forwardToUse)
        : QueuedEvent(infoQueueType, forwardToUse), event(eventToQueue)
    {
    }

    InfoEvent event; // the text is shared with the poster's, not copied
};

struct QueuedParameterEvent : QueuedEvent
{
    QueuedParameterEvent() : QueuedEvent(parameterQueueType, false) {}
    QueuedParameterEvent(const ParameterEvent& eventToQueue, bool forwardToUse)
        : QueuedEvent(parameterQueueType, forwardToUse), event(eventToQueue)
    {
    }

    ParameterEvent event;
};

// A parameter change on its way from setParameter to the editor.
struct QueuedParameter
{
    int32_t index = 0;
    float value = 0.0f; // as passed to setParameter
};

} // namespace veld
