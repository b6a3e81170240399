#pragma once

#include "dsp/AudioNode.h"

namespace veld
{

// Three one-pole stages that take the zipper out of a modulated control signal. A constant
// signal passes untouched and leaves the stages where they were.
class ParameterSmoother : public AudioNode
{
public:
    // The corner of the smoothers in front of the filters' cutoff: about 4150 Hz.
    static constexpr float cutoffSmoothing = 0.75f;

    // smoothing: the cutoff-law position (0 ... 1) of the smoothing frequency.
    ParameterSmoother(AudioNode* parentNode, float smoothingToUse);

    void process(int32_t n) override;

    // Runs two smoothers as their own process() calls would; while both signals move, in one loop,
    // so that the recursions of both are in flight together.
    static void processSideBySide(ParameterSmoother& a, ParameterSmoother& b, int32_t n);

    Port<float>* const value;   // 1 x 1; when connected it overrides the signal (normally left unconnected)
    Port<float>* const signal;  // 1 x 512, the control to smooth
    Port<float>* const output;  // 1 x 512; active while the signal is

    double getStage(int32_t index) const { return stages[index]; }

private:
    // Whether this chunk's output is the smoothed signal rather than a constant passed on.
    bool smoothsThisChunk() const;
    double coefficient() const;

    const float smoothing;
    double stages[3] = {};
};

} // namespace veld
