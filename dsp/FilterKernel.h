#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The arithmetic of every filter and smoother of the product, without nodes or ports: the cutoff
// law, the coefficient rules and one step of each recursion. The filter nodes run these, and so
// do the benchmark's bare loops; anything that must give the product's samples bit for bit calls
// them rather than writing them again.
namespace veld::kernel
{

//==================================================================================================
// The cutoff law: a control value x in 0 ... 1 means 50 * 2^(8.5 x) Hz.

constexpr double lowestCutoffHz = 50.0;
constexpr double cutoffOctaves = 8.5;

// pi * 50 Hz: omega = pi * f / sample rate at x = 0, times the sample rate.
constexpr double omegaAtLowestCutoff = 157.07963267948966;

// 2^(8.5 x) = exp(x * octavesLn2). ln 2 is written out (it is the double std::log(2.0) returns),
// so that the constant is there before any static initialiser runs.
constexpr double ln2 = 0.6931471805599453094;
constexpr double octavesLn2 = cutoffOctaves * ln2;

// omega at x = 0 for a sample rate.
inline double omegaBase(double sampleRate)
{
    return omegaAtLowestCutoff / sampleRate;
}

// omega = pi * f / sample rate of control value x, given the rate's omegaBase.
inline double cutoffOmega(double base, float x)
{
    return base * std::exp((double) x * octavesLn2);
}

// The rate the state-variable filter's range is designed for. At this rate and above no control
// value 0 ... 1 takes the cutoff law past the omega of x = 1 here; below it the law runs into the
// Nyquist frequency, and the smoother's corner and the top of the filter's range are held at
// their omega at this rate.
constexpr double referenceSampleRate = 44100.0;

inline double referenceOmega(float x)
{
    return cutoffOmega(omegaBase(referenceSampleRate), x);
}

// Added inside every recursion so that the states never sink into denormals.
constexpr double recursionOffset = (double) 1e-14f;

//==================================================================================================
// The 6 dB one-pole filter and the smoother's stages.

// The one-pole coefficient of an omega: exp(-2 omega).
inline double onePoleCoefficient(double omega)
{
    return std::exp(-2.0 * omega);
}

// One step of the one-pole low-pass; the state is the low-pass output.
inline double onePoleStep(double& state, double input, double c)
{
    state = input * (1.0 - c) + c * state + recursionOffset;
    return state;
}

// The 6 dB filters' output: the low-pass state, or the input minus it for the high-pass.
inline float onePoleFilter(double& state, float sample, double c, bool lowPass)
{
    onePoleStep(state, sample, c);
    return lowPass ? (float) state : sample - (float) state;
}

// Three one-pole stages in a row (the cutoff smoother), the first with the denormal offset.
// Returns the third stage, never below 0.
inline float smootherStep(double stages[3], double input, double c)
{
    onePoleStep(stages[0], input, c);
    stages[1] = c * stages[1] + stages[0] * (1.0 - c);
    stages[2] = stages[1] * (1.0 - c) + c * stages[2];
    return stages[2] < 0.0 ? 0.0f : (float) stages[2];
}

//==================================================================================================
// The 12 dB state-variable filter.

// Resonance above this would let the filter ring forever.
constexpr float resonanceLimit = 0.99f;
// Damping floor and the margin kept below the stability bound, both as single-precision values.
constexpr double minimumDamping = (double) 0.01f;
constexpr double stabilityMargin = (double) 0.01f;

// The damping q of resonance r.
inline double svfDamping(float r)
{
    return r > resonanceLimit ? minimumDamping : (double) (1.0f - r);
}

// F = 2 sin w, with w held at highest. Past the Nyquist frequency 2 sin w falls again and, past
// the sample rate, turns negative, which makes the recursion diverge; at the reference rate and
// above no x <= 1 reaches highest = referenceOmega(1), so there F is exactly 2 sin w.
inline double svfFrequency(double w, double highest)
{
    return 2.0 * std::sin(std::min(w, highest));
}

// F kept below the stability bound 2 - q.
inline double svfLimitedFrequency(double f, double q)
{
    return f >= 2.0 - q ? 2.0 - q - stabilityMargin : f;
}

// The recursion's state; Value is double, or a pair of doubles in SIMD lanes for both channels.
template <typename Value>
struct BasicSvfState
{
    Value low = Value(0.0), high = Value(0.0), band = Value(0.0);
};
using SvfState = BasicSvfState<double>;

// The filter's outputs, picked from low, high and band.
struct LowTap { template <typename V> static V out(V low, V, V) { return low; } };
struct HighTap { template <typename V> static V out(V, V high, V) { return high; } };
struct BandTap { template <typename V> static V out(V, V, V band) { return band; } };
struct NotchTap { template <typename V> static V out(V low, V high, V) { return high + low; } };
struct PeakTap { template <typename V> static V out(V low, V high, V) { return low - high; } };

// One step of the recursion, in the order that keeps the filter stable. In SIMD lanes each lane
// does exactly what one channel does alone.
template <typename Tap, typename Value>
inline Value svfRecursion(BasicSvfState<Value>& state, Value s, Value f, Value q)
{
    state.low = state.low + f * state.band;
    state.high = s - state.low - q * state.band + Value(recursionOffset);
    state.band = f * state.high + state.band;
    return Tap::out(state.low, state.high, state.band);
}

// One sample of one channel.
template <typename Tap>
inline float svfStep(SvfState& state, float sample, double f, double q)
{
    return (float) svfRecursion<Tap>(state, (double) sample, f, q);
}

// The same taps chosen while running, for loops that chain stages of different types.
enum class SvfTap : uint8_t
{
    low,
    high,
    band,
    notch,
    peak
};

template <typename Tap> struct TapOf;
template <> struct TapOf<LowTap> { static constexpr SvfTap value = SvfTap::low; };
template <> struct TapOf<HighTap> { static constexpr SvfTap value = SvfTap::high; };
template <> struct TapOf<BandTap> { static constexpr SvfTap value = SvfTap::band; };
template <> struct TapOf<NotchTap> { static constexpr SvfTap value = SvfTap::notch; };
template <> struct TapOf<PeakTap> { static constexpr SvfTap value = SvfTap::peak; };

// The recursion with the tap chosen at run time; gives what the templated one gives.
template <typename Value>
inline Value svfRecursion(SvfTap tap, BasicSvfState<Value>& state, Value s, Value f, Value q)
{
    switch (tap)
    {
        case SvfTap::high: return svfRecursion<HighTap>(state, s, f, q);
        case SvfTap::band: return svfRecursion<BandTap>(state, s, f, q);
        case SvfTap::notch: return svfRecursion<NotchTap>(state, s, f, q);
        case SvfTap::peak: return svfRecursion<PeakTap>(state, s, f, q);
        case SvfTap::low: default: return svfRecursion<LowTap>(state, s, f, q);
    }
}

} // namespace veld::kernel
