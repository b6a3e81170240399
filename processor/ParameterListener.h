#pragma once

#include <cstdint>

namespace veld
{

// The editor's side of the parameter road: the processor hands every change to the open editor
// through this one call. It runs on whichever thread set the parameter (the audio thread included),
// so an implementation must not block, lock or allocate; the editor pushes the pair into its ring
// and draws it from its own timer.
class ParameterListener
{
public:
    virtual ~ParameterListener() = default;

    // value is the value as passed to setParameter, before clamping.
    virtual void queueParameterChange(int32_t index, float value) = 0;
};

} // namespace veld
