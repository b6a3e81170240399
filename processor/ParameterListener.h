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

// An editor that hands the processor a listener it owns instead of being one. The processor calls
// the listener from other threads until the editor disconnects it; a listener that is a member
// outlives the start of the editor's destruction, whereas calls into the editor object itself
// would race with the destructors that begin before any of them can disconnect.
class ParameterListenerOwner
{
public:
    virtual ~ParameterListenerOwner() = default;

    virtual ParameterListener* getParameterListener() = 0;
};

} // namespace veld
