#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veld::bench
{

// A stretch of stereo noise that the measured code filters in place. Filtering the same audio
// again and again would let a resonant filter pile up gain pass after pass, so each pass starts
// from a fresh copy of the original noise.
class NoisePool
{
public:
    NoisePool(int32_t blockCount, int32_t blockSize, uint32_t seed);

    // Restores the original noise; not part of any timed stretch.
    void refill();

    int32_t getBlockCount() const { return blockCount; }
    int32_t getBlockSize() const { return blockSize; }
    int32_t getLength() const { return blockCount * blockSize; }

    float* const* getChannels() const { return channels; }
    const float* getOriginal(int32_t channel) const { return original[(size_t) channel].data(); }

private:
    const int32_t blockCount;
    const int32_t blockSize;
    std::vector<float> original[2];
    std::vector<float> working[2];
    float* channels[2];
};

} // namespace veld::bench
