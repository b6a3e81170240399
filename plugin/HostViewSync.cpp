#include "plugin/HostViewSync.h"

namespace veld
{

HostViewSync::HostViewSync(std::function<void()> tellHostToUse) : tellHost(std::move(tellHostToUse))
{
    startTimer(intervalMs);
}

HostViewSync::~HostViewSync()
{
    // LV2 hosts destroy plug-ins on a thread of their own while JUCE's message thread runs beside
    // it; holding the message thread keeps a tick from running into a timer that is going away.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        stopTimer();
        return;
    }

    const juce::MessageManagerLock lock;
    stopTimer();
}

void HostViewSync::flush()
{
    if (pending.exchange(false, std::memory_order_acquire))
        tellHost();
}

} // namespace veld
