#pragma once

#include <cstdint>

// The choices of the discrete settings, by step index, as the signal path decodes them. A setting
// with N choices stores choice i as i / N; each enumeration ends with its count. Their names, as
// the host and the editor show them, are in the parameter table.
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
    bp24,
    count
};

// "Off", or the wave an LFO plays.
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
    wave10,
    count
};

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
    bars32,
    count
};

enum class SpeedType : int32_t
{
    beat,
    fixed,
    count
};

enum class Interpolation : int32_t
{
    none,
    linear,
    cubic,
    count
};

enum class FilterRouting : int32_t
{
    serial,
    parallel,
    count
};

// The wave shown in the waveform editor, 0 ... 9.
inline constexpr int32_t visibleWaveCount = 10;

// The number of choices of a choice enumeration.
template <typename Choice>
constexpr int32_t choiceCount()
{
    return static_cast<int32_t>(Choice::count);
}

// The value that stores a choice.
template <typename Choice>
constexpr float choiceValue(Choice choice)
{
    return (float) static_cast<int32_t>(choice) / (float) choiceCount<Choice>();
}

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
