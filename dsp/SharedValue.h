#pragma once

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

} // namespace veld
