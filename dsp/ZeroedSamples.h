#pragma once

#include <cstddef>
#include <utility>

namespace veld
{

// Samples that start at zero. A long run of them (a wave's tables) is mapped straight
// from the system, whose new pages read as zero and cost nothing until they are written: a new
// instance pays only for the tables it fills. Short ones come from the heap, zeroed.
class ZeroedSamples
{
public:
    explicit ZeroedSamples(size_t length);
    ~ZeroedSamples();

    ZeroedSamples(ZeroedSamples&& other) noexcept
        : samples(std::exchange(other.samples, nullptr)), count(std::exchange(other.count, 0)), mapped(other.mapped)
    {
    }
    ZeroedSamples(const ZeroedSamples&) = delete;
    ZeroedSamples& operator=(const ZeroedSamples&) = delete;
    ZeroedSamples& operator=(ZeroedSamples&&) = delete;

    float* data() const { return samples; }
    size_t size() const { return count; }
    float* begin() const { return samples; }
    float* end() const { return samples + count; }
    float& operator[](size_t i) const { return samples[i]; }

    // Bytes held in mapped channels by the whole process, which heap statistics do not show.
    static size_t getMappedBytes();

    // Channels this long or longer are mapped.
    static constexpr size_t mappedFromBytes = 32 * 1024;

private:
    float* samples = nullptr;
    size_t count = 0;
    bool mapped = false;
};

} // namespace veld
