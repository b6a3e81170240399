#include "dsp/ZeroedSamples.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace veld
{

namespace
{
    std::atomic<size_t> mappedBytes { 0 };

    size_t mappingSize(size_t count) { return count * sizeof(float); }
} // namespace

ZeroedSamples::ZeroedSamples(size_t length) : count(length)
{
    const size_t bytes = mappingSize(length);
    if (bytes >= mappedFromBytes)
    {
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        samples = static_cast<float*>(pages);
        mapped = true;
        mappedBytes += bytes;
    }
    else
    {
        samples = static_cast<float*>(std::calloc(length, sizeof(float)));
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
        munmap(samples, mappingSize(count));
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
