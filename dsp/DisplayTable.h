#pragma once

#include "dsp/ZeroedSamples.h"
#include <algorithm>
#include <atomic>
#include <cstdint>

namespace veld
{

// The copy of a wave's finest level that the waveform editor draws. The audio thread publishes a
// new table after each rebuild while the message thread may be painting the previous one, so the
// table is triple-buffered: the writer always fills a buffer nobody reads, then swaps it with the
// spare one; the reader swaps the spare one in only when it is newer than what it holds. Neither
// side ever waits, and a painted table is never a mix of two renderings.
class DisplayTable
{
public:
    static constexpr int32_t length = 8192;

    DisplayTable() = default;
    DisplayTable(const DisplayTable&) = delete;
    DisplayTable& operator=(const DisplayTable&) = delete;

    // Audio thread: copies length samples from source and makes them the newest table.
    void publish(const float* source)
    {
        std::copy_n(source, length, tables[writeIndex].data());
        // Release: the copy is visible to the reader that takes this table. Acquire: the reader
        // has finished with the table we get back before we fill it next time.
        writeIndex = spare.exchange(writeIndex | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    // Reader (the message thread; one reader at a time): returns the newest complete table. Its
    // samples stay unchanged until this reader calls acquire again.
    const float* acquire()
    {
        if ((spare.load(std::memory_order_relaxed) & freshBit) != 0)
            readIndex = spare.exchange(readIndex, std::memory_order_acq_rel) & indexMask;
        return tables[readIndex].data();
    }

    // Reader only: the table the last acquire returned, without looking for a newer one.
    const float* current() const { return tables[(size_t) readIndex].data(); }

private:
    static_assert(std::atomic<int32_t>::is_always_lock_free, "the audio thread must never wait");

    static constexpr int32_t indexMask = 3;
    static constexpr int32_t freshBit = 4;

    // Zero until the first rebuild; the pages of a wave never drawn are never touched.
    ZeroedSamples tables[3] { ZeroedSamples(length), ZeroedSamples(length), ZeroedSamples(length) };
    int32_t writeIndex = 0;           // the writer's own
    int32_t readIndex = 1;            // the reader's own
    std::atomic<int32_t> spare { 2 }; // the spare table, plus freshBit when it is newer than the reader's
};

} // namespace veld
