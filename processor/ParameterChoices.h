#pragma once

#include <cstdint>

// The choices of the discrete parameters, by step index, and their step counts. A parameter with N
// steps stores choice i as i / N.
namespace veld
{

enum class FilterType : int32_t
{
    off,
    lp6,
    hp6,
    lp12,
    hp12,
    bp12,
    peak12,
    notch12,
    lp24,
    hp24,
    bp24
};
inline constexpr int32_t filterTypeSteps = 11;

enum class LfoWave : int32_t
{
    off,
    wave1,
    wave2,
    wave3,
    wave4,
    wave5,
    wave6,
    wave7,
    wave8,
    wave9,
    wave10
};
inline constexpr int32_t lfoWaveSteps = 11;

// Musical lengths of one LFO period.
enum class LoopLength : int32_t
{
    note128th,
    note64th,
    note32nd,
    note16th,
    note8th,
    dotted8th,
    quarter,
    dottedQuarter,
    half,
    threeQuarters,
    bar1,
    bars1_5,
    bars2,
    bars3,
    bars4,
    bars8,
    bars16,
    bars32
};
inline constexpr int32_t loopLengthSteps = 18;

enum class SpeedType : int32_t
{
    beat,
    fixed
};
inline constexpr int32_t speedTypeSteps = 2;

enum class Interpolation : int32_t
{
    none,
    linear,
    cubic
};
inline constexpr int32_t interpolationSteps = 3;

enum class FilterRouting : int32_t
{
    serial,
    parallel
};
inline constexpr int32_t filterRoutingSteps = 2;

inline constexpr int32_t visibleWaveSteps = 10;

// A wave point's type value; the renderer counts a soft point once, a medium one twice and a sharp
// one three times.
enum class PointType : int32_t
{
    empty,
    soft,
    medium,
    sharp
};

constexpr float pointTypeValue(PointType type) { return (float) static_cast<int32_t>(type) * 0.25f; }

} // namespace veld
