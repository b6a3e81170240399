#pragma once

#include <atomic>
#include <functional>
#include <juce_events/juce_events.h>

namespace veld
{

// Carries a request to tell the host about values the plug-in set itself (a program change, a
// state or preset load) from whatever thread made it to the message thread, for the formats whose
// hosts the plug-in tells itself (LV2 and VST 2.4).
//
// The request may come from any thread, a host's audio thread included, so it only raises a
// flag, and the timer's next tick on the message thread does the telling.
class HostViewSync : private juce::Timer
{
public:
    explicit HostViewSync(std::function<void()> tellHostToUse);
    ~HostViewSync() override;

    // Any thread; neither allocates nor waits.
    void valuesChanged() { pending.store(true, std::memory_order_release); }

    // Message thread: tells the host now if a request is pending. The timer calls it.
    void flush();

    static constexpr int intervalMs = 20;

private:
    void timerCallback() override { flush(); }

    const std::function<void()> tellHost;
    std::atomic<bool> pending { false };
};

} // namespace veld
