#include "NoisePool.h"

#include <algorithm>

namespace veld::bench
{

NoisePool::NoisePool(int32_t blockCountToUse, int32_t blockSizeToUse, uint32_t seed)
    : blockCount(blockCountToUse), blockSize(blockSizeToUse)
{
    // A fixed linear congruential sequence, so every run filters the same audio.
    uint32_t state = seed;
    const auto length = (size_t) getLength();
    for (auto& channel : original)
    {
        channel.resize(length);
        for (auto& sample : channel)
        {
            state = state * 1664525u + 1013904223u;
            sample = 0.25f * ((float) (state >> 8) / 8388608.0f - 1.0f); // about -12 dBFS peak
        }
    }

    for (int32_t c = 0; c < 2; ++c)
    {
        working[c] = original[c];
        channels[c] = working[c].data();
    }
}

void NoisePool::refill()
{
    for (int32_t c = 0; c < 2; ++c)
        std::copy(original[c].begin(), original[c].end(), working[c].begin());
}

} // namespace veld::bench
