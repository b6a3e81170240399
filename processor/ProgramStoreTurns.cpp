#include "processor/ProgramStoreTurns.h"

#include <thread>

namespace veld
{

void ProgramStoreTurns::request(int32_t program, bool force)
{
    pending.store(((int64_t) program << 1) | (force ? 1 : 0), std::memory_order_seq_cst);
}

bool ProgramStoreTurns::hasRequest() const
{
    return pending.load(std::memory_order_seq_cst) != noRequest;
}

std::optional<ProgramStoreTurns::Request> ProgramStoreTurns::takeRequest()
{
    const int64_t taken = pending.exchange(noRequest, std::memory_order_seq_cst);
    if (taken == noRequest)
        return std::nullopt;
    return Request { (int32_t) (taken >> 1), (taken & 1) != 0 };
}

bool ProgramStoreTurns::tryHold()
{
    bool expected = false;
    return held.compare_exchange_strong(expected, true, std::memory_order_seq_cst);
}

void ProgramStoreTurns::hold()
{
    while (! tryHold())
        std::this_thread::yield();
}

void ProgramStoreTurns::release()
{
    held.store(false, std::memory_order_seq_cst);
}

void ProgramStoreTurns::beginApplying()
{
    // Acquire: no store of the program may come before the count turns odd.
    applyCount.fetch_add(1, std::memory_order_acq_rel);
}

void ProgramStoreTurns::endApplying()
{
    applyCount.fetch_add(1, std::memory_order_release);
}

uint32_t ProgramStoreTurns::beginRead() const
{
    for (;;)
    {
        const uint32_t count = applyCount.load(std::memory_order_acquire);
        if ((count & 1) == 0)
            return count;
        std::this_thread::yield();
    }
}

bool ProgramStoreTurns::readWasDisturbed(uint32_t countAtStart) const
{
    // A read that modifies nothing, with release: no load of the copy may come after it.
    return applyCount.fetch_add(0, std::memory_order_acq_rel) != countAtStart;
}

} // namespace veld
