#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace veld
{

// True when any of the n samples is a NaN or an infinity, i.e. has every exponent bit set. Written
// on the bits, without a branch, so that the compiler vectorises the scan: it runs on every chunk.
inline bool hasNonFinite(const float* samples, int32_t n)
{
    constexpr uint32_t exponentBits = 0x7f800000u;
    uint32_t found = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof bits);
        found |= (uint32_t) ((bits & exponentBits) == exponentBits);
    }
    return found != 0;
}

// Replaces every NaN or infinity among the n samples by silence.
inline void silenceNonFinite(float* samples, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (! std::isfinite(samples[i]))
            samples[i] = 0.0f;
}

} // namespace veld
