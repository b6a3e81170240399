#pragma once

#include "dsp/AudioNode.h"
#include "dsp/FilterKernel.h"
#include "dsp/PortSignal.h"

namespace veld
{

// A stereo filter driven by a cutoff control 0 ... 1.
class Filter : public AudioNode
{
public:
    explicit Filter(AudioNode* parentNode) : AudioNode(parentNode) {}

    // Clears the recursion state; nothing else ever does.
    virtual void reset() = 0;
};

} // namespace veld
