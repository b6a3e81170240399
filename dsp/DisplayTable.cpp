#include "dsp/DisplayTable.h"

#include <algorithm>

namespace veld
{

DisplayTable::DisplayTable()
{
    static_assert(std::atomic<int32_t>::is_always_lock_free, "the audio thread must never wait");
}

void DisplayTable::publish(const float* source)
{
    std::copy_n(source, length, tables[(size_t) writeIndex].begin());
    // Release: the copy is visible to the reader that takes this table. Acquire: the reader has
    // finished with the table we get back before we fill it next time.
    writeIndex = spare.exchange(writeIndex | freshBit, std::memory_order_acq_rel) & indexMask;
}

const float* DisplayTable::acquire()
{
    if ((spare.load(std::memory_order_relaxed) & freshBit) != 0)
        readIndex = spare.exchange(readIndex, std::memory_order_acq_rel) & indexMask;
    return tables[(size_t) readIndex].data();
}

} // namespace veld
