/*
 * Allocates float buffers that start at zero, choosing by byte size between fresh anonymous pages
 * from the operating system and a calloc'd heap block. A process-wide atomic tally counts the
 * bytes currently held in mappings. The destructor frees each buffer by the route that the mapped
 * flag records, and takes a mapped buffer's size back off the tally.
 */
#include "dsp/ZeroedSamples.h"

#include <atomic>
#include <cstdlib>
#include <new>
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace veld
{

namespace
{
    // Atomic, so instances built and destroyed on different threads can update the tally without a
    // lock.
    std::atomic<size_t> mappedBytes { 0 };

    // The destructor recomputes the size from count, so this must give the same byte count as at
    // mapping time.
    size_t mappingSize(size_t count) { return count * sizeof(float); }

    // Fresh pages that read as zeros and take memory only once written; null when refused.
    void* mapZeroPages(size_t bytes)
    {
#ifdef _WIN32
        return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return pages == MAP_FAILED ? nullptr : pages;
#endif
    }

    void unmapPages(void* pages, size_t bytes)
    {
#ifdef _WIN32
        (void) bytes; // a release frees the whole reservation
        VirtualFree(pages, 0, MEM_RELEASE);
#else
        munmap(pages, bytes);
#endif
    }
} // namespace

ZeroedSamples::ZeroedSamples(size_t length) : count(length)
{
    const size_t bytes = mappingSize(length);
    // With mappedFromBytes at 32768, 8192 floats (32768 bytes) or more are mapped, and 8191 floats
    // go to calloc.
    if (bytes >= mappedFromBytes)
    {
        void* pages = mapZeroPages(bytes);
        if (pages == nullptr)
            throw std::bad_alloc();
        samples = static_cast<float*>(pages);
        mapped = true;
        mappedBytes += bytes;
    }
    else
    {
        samples = static_cast<float*>(std::calloc(length, sizeof(float)));
        // A null result for zero length is accepted; the destructor then returns early without
        // freeing.
        if (samples == nullptr && length > 0)
            throw std::bad_alloc();
    }
}

ZeroedSamples::~ZeroedSamples()
{
    if (samples == nullptr)
        return;
    if (mapped)
    {
        unmapPages(samples, mappingSize(count));
        mappedBytes -= mappingSize(count);
    }
    else
        std::free(samples);
}

size_t ZeroedSamples::getMappedBytes()
{
    return mappedBytes.load();
}

} // namespace veld
