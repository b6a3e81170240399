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

// The omega of control value x at 44.1 kHz, computed as cutoffOmega computes it there. At 44.1 kHz
// and above no control value 0 ... 1 goes beyond it, so a limit at this omega changes nothing
// there; below that rate the cutoff law runs into the Nyquist frequency, and the cutoff smoother's
// corner and the top of the state-variable filter's range are held at it.
inline double referenceOmega(float x)
{
    return 157.07963267948966 / 44100.0 * std::exp((double) x * eightAndAHalfLn2);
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
