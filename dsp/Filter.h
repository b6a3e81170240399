#pragma once

#include "dsp/AudioNode.h"
#include "dsp/PortSignal.h"
#include <cmath>

namespace veld
{

// One cutoff law for every filter and smoother: a control value x means 50 * 2^(8.5 x) Hz.
// Returns omega = pi * f / sample rate for that frequency.
inline double cutoffOmega(const AudioMath& math, float x)
{
    return math.omegaBase * std::exp((double) x * eightAndAHalfLn2);
}

// The one-pole coefficient exp(-2 * omega) of control value x.
inline double onePoleCoefficient(const AudioMath& math, float x)
{
    return std::exp(-2.0 * cutoffOmega(math, x));
}

// Added inside every recursion so that the states never sink into denormals.
constexpr double recursionOffset = (double) 1e-14f;

// A stereo filter driven by a cutoff control 0 ... 1.
class Filter : public AudioNode
{
public:
    explicit Filter(AudioNode* parentNode) : AudioNode(parentNode) {}

    // Clears the recursion state; nothing else ever does.
    virtual void reset() = 0;
};

} // namespace veld
