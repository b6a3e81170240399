#pragma once

#include <cstdint>

namespace veld
{

// A parameter value is written by whichever thread sets the parameter and read by the audio thread
// (the nodes connected to the parameter's port) and the editor. A relaxed atomic access costs the
// same as a plain one on every target we build for, keeps the compiler from tearing or caching the
// float, and lets ThreadSanitizer see the hand-over instead of reporting it as a race. No ordering
// with other memory is needed: a reader only has to see either the old or the new value.
//
// Nodes read such values once per chunk, never inside their per-sample loops.
inline void storeShared(float& target, float value)
{
    __atomic_store(&target, &value, __ATOMIC_RELAXED);
}

inline float loadShared(const float& source)
{
    float value;
    __atomic_load(&source, &value, __ATOMIC_RELAXED);
    return value;
}

// The same for a word of the program store, which a save copies while a program change stores
// values into it.
inline void storeShared(uint32_t& target, uint32_t value) { __atomic_store_n(&target, value, __ATOMIC_RELAXED); }

inline uint32_t loadShared(const uint32_t& source) { return __atomic_load_n(&source, __ATOMIC_RELAXED); }

} // namespace veld
