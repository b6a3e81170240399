#pragma once

#include "dsp/AudioNode.h"

namespace veld
{

// Three one-pole stages that take the zipper out of a modulated control signal. A constant
// signal passes untouched and leaves the stages where they were.
class ParameterSmoother : public AudioNode
{
public:
    // smoothing: the cutoff-law position (0 ... 1) of the smoothing frequency.
    ParameterSmoother(AudioNode* parentNode, float smoothingToUse);

    void process(int32_t n) override;

    Port<float>* const value;   // 1 x 1; when connected it overrides the signal (normally left unconnected)
    Port<float>* const signal;  // 1 x 512, the control to smooth
    Port<float>* const output;  // 1 x 512; active while the signal is

    double getStage(int32_t index) const { return index == 0 ? stage1 : index == 1 ? stage2 : stage3; }

private:
    const float smoothing;
    double stage1 = 0.0;
    double stage2 = 0.0;
    double stage3 = 0.0;
};

} // namespace veld
