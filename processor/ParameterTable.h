#pragma once

#include "dsp/Choices.h"
#include "events/Event.h"

#include <cstdint>
#include <juce_core/juce_core.h>

// Every host parameter of the product in one place: its index (which is also the position of its
// value in a stored program), its host name, its number of choices, what a change of it does, and
// the names of its choices. Registration, the renderer's listing, the benchmark, the tests and
// the editor all read it here.
namespace veld
{

// What a change of a parameter's value does.
enum class ParameterKind : int32_t
{
    continuous,      // stored, nothing else
    choice,          // stored, nothing else
    announcedChoice, // stored; posts its event code with the new choice when the choice changes
    reserved,        // stored only when a program is loaded; hosts and the editor cannot change it
    wavePoint        // stored; posts WavePointChanged on every change
};

// The names of a parameter's choices, in step order, as the editor's menus list them.
struct ChoiceList
{
    const char* const* names;
    int32_t count;
    // Bit i set: the menu puts a separator line before choice i.
    uint32_t separatorsBefore = 0;

    constexpr bool separatorBefore(int32_t choice) const { return (separatorsBefore >> choice) & 1u; }
};

struct ParameterRow
{
    int32_t index;
    const char* name;     // null for a wave point, whose name follows a rule (parameterName)
    int32_t steps;        // 0 for a continuous parameter
    ParameterKind kind;
    int32_t eventCode;    // the event a change posts; 0 for none
    const ChoiceList* choices; // null for a continuous parameter
};

//==================================================================================================
// The indices. Each name is the parameter's host name in lowerCamelCase ("LFO 1 -> Cut. 1" is
// lfo1ToCut1). Grouped parameters also have a function that takes a zero-based filter (0, 1) or
// LFO (0 ... 3).
namespace ParameterIndex
{

inline constexpr int32_t filter1Cutoff = 0;
inline constexpr int32_t filter1Res = 1;
inline constexpr int32_t filter1Type = 2;
inline constexpr int32_t filter2Cutoff = 3;
inline constexpr int32_t filter2Res = 4;
inline constexpr int32_t filter2Type = 5;

inline constexpr int32_t lfo1Wave = 6;
inline constexpr int32_t lfo1LoopLength = 7;
inline constexpr int32_t lfo2Wave = 8;
inline constexpr int32_t lfo2LoopLength = 9;
inline constexpr int32_t lfo3Wave = 10;
inline constexpr int32_t lfo3LoopLength = 11;
inline constexpr int32_t lfo4Wave = 12;
inline constexpr int32_t lfo4LoopLength = 13;

inline constexpr int32_t lfo1ToCut1 = 14;
inline constexpr int32_t lfo2ToCut1 = 15;
inline constexpr int32_t lfo3ToCut1 = 16;
inline constexpr int32_t lfo4ToCut1 = 17;
inline constexpr int32_t lfo1ToRes1 = 18;
inline constexpr int32_t lfo2ToRes1 = 19;
inline constexpr int32_t lfo3ToRes1 = 20;
inline constexpr int32_t lfo4ToRes1 = 21;
inline constexpr int32_t lfo1ToCut2 = 22;
inline constexpr int32_t lfo2ToCut2 = 23;
inline constexpr int32_t lfo3ToCut2 = 24;
inline constexpr int32_t lfo4ToCut2 = 25;
inline constexpr int32_t lfo1ToRes2 = 26;
inline constexpr int32_t lfo2ToRes2 = 27;
inline constexpr int32_t lfo3ToRes2 = 28;
inline constexpr int32_t lfo4ToRes2 = 29;
inline constexpr int32_t lfo1ToVolume = 30;
inline constexpr int32_t lfo2ToVolume = 31;
inline constexpr int32_t lfo3ToVolume = 32;
inline constexpr int32_t lfo4ToVolume = 33;

inline constexpr int32_t visibleWave = 34;
inline constexpr int32_t interpolation = 35;
inline constexpr int32_t masterVolume = 36;
inline constexpr int32_t masterPan = 37;
inline constexpr int32_t filter1Pan = 38;
inline constexpr int32_t filter1Vol = 39;
inline constexpr int32_t filter2Pan = 40;
inline constexpr int32_t filter2Vol = 41;
inline constexpr int32_t filterRouting = 42;

inline constexpr int32_t lfo1SpeedType = 43;
inline constexpr int32_t lfo1Speed = 44;
inline constexpr int32_t lfo2SpeedType = 45;
inline constexpr int32_t lfo2Speed = 46;
inline constexpr int32_t lfo3SpeedType = 47;
inline constexpr int32_t lfo3Speed = 48;
inline constexpr int32_t lfo4SpeedType = 49;
inline constexpr int32_t lfo4Speed = 50;

inline constexpr int32_t lfo1ToPan1 = 51;
inline constexpr int32_t lfo2ToPan1 = 52;
inline constexpr int32_t lfo3ToPan1 = 53;
inline constexpr int32_t lfo4ToPan1 = 54;
inline constexpr int32_t lfo1ToVol1 = 55;
inline constexpr int32_t lfo2ToVol1 = 56;
inline constexpr int32_t lfo3ToVol1 = 57;
inline constexpr int32_t lfo4ToVol1 = 58;
inline constexpr int32_t lfo1ToPan2 = 59;
inline constexpr int32_t lfo2ToPan2 = 60;
inline constexpr int32_t lfo3ToPan2 = 61;
inline constexpr int32_t lfo4ToPan2 = 62;
inline constexpr int32_t lfo1ToVol2 = 63;
inline constexpr int32_t lfo2ToVol2 = 64;
inline constexpr int32_t lfo3ToVol2 = 65;
inline constexpr int32_t lfo4ToVol2 = 66;
inline constexpr int32_t lfo1ToPan = 67;
inline constexpr int32_t lfo2ToPan = 68;
inline constexpr int32_t lfo3ToPan = 69;
inline constexpr int32_t lfo4ToPan = 70;

// "X (Reserved)": thirteen parameters that drive nothing but keep their place in every program.
inline constexpr int32_t firstReserved = 71;
inline constexpr int32_t reservedCount = 13;

// The points of the ten drawn waves: 40 points of three values each.
inline constexpr int32_t firstWavePoint = firstReserved + reservedCount;
inline constexpr int32_t waveCount = 10;
inline constexpr int32_t pointsPerWave = 40;
inline constexpr int32_t parameterCount = firstWavePoint + waveCount * pointsPerWave * 3;

inline constexpr int32_t filterCount = 2;
inline constexpr int32_t lfoCount = 4;

enum WaveCoordinate : int32_t
{
    pointX = 0,
    pointY = 1,
    pointType = 2
};

constexpr int32_t filterCutoff(int32_t filter) { return filter1Cutoff + 3 * filter; }
constexpr int32_t filterRes(int32_t filter) { return filter1Res + 3 * filter; }
constexpr int32_t filterType(int32_t filter) { return filter1Type + 3 * filter; }
constexpr int32_t filterPan(int32_t filter) { return filter1Pan + 2 * filter; }
constexpr int32_t filterVol(int32_t filter) { return filter1Vol + 2 * filter; }

constexpr int32_t lfoWave(int32_t lfo) { return lfo1Wave + 2 * lfo; }
constexpr int32_t lfoLoopLength(int32_t lfo) { return lfo1LoopLength + 2 * lfo; }
constexpr int32_t lfoSpeedType(int32_t lfo) { return lfo1SpeedType + 2 * lfo; }
constexpr int32_t lfoSpeed(int32_t lfo) { return lfo1Speed + 2 * lfo; }

constexpr int32_t lfoToCut(int32_t filter, int32_t lfo) { return (filter == 0 ? lfo1ToCut1 : lfo1ToCut2) + lfo; }
constexpr int32_t lfoToRes(int32_t filter, int32_t lfo) { return (filter == 0 ? lfo1ToRes1 : lfo1ToRes2) + lfo; }
constexpr int32_t lfoToFilterPan(int32_t filter, int32_t lfo) { return (filter == 0 ? lfo1ToPan1 : lfo1ToPan2) + lfo; }
constexpr int32_t lfoToFilterVol(int32_t filter, int32_t lfo) { return (filter == 0 ? lfo1ToVol1 : lfo1ToVol2) + lfo; }
constexpr int32_t lfoToVolume(int32_t lfo) { return lfo1ToVolume + lfo; }
constexpr int32_t lfoToPan(int32_t lfo) { return lfo1ToPan + lfo; }

// Wave w (0 ... 9), point p (0 ... 39), coordinate c. Points 1 ... 20 of all waves come first, so
// that the first 684 values keep the layout of the earlier formats that held 20 points per wave.
constexpr int32_t wavePoint(int32_t wave, int32_t point, int32_t coordinate)
{
    return firstWavePoint + 600 * (point / 20) + 60 * wave + 3 * (point % 20) + coordinate;
}

// The wave, point and coordinate of a wave point index, the inverse of wavePoint.
struct WavePointSlot
{
    int32_t wave, point, coordinate;
};

constexpr WavePointSlot wavePointSlot(int32_t index)
{
    const int32_t offset = index - firstWavePoint;
    const int32_t half = offset / 600, inHalf = offset % 600;
    return { inHalf / 60, 20 * half + (inHalf % 60) / 3, inHalf % 3 };
}

} // namespace ParameterIndex

//==================================================================================================
// The choices, as the editor's menus name them.
namespace ParameterChoices
{

inline constexpr const char* filterTypeNames[] = { "Off", "6dB LP", "6dB HP", "12dB LP", "12dB HP", "12dB BP",
                                                   "12dB Peak", "12dB Notch", "24dB LP", "24dB HP", "24dB BP" };
inline constexpr ChoiceList filterType { filterTypeNames, choiceCount<FilterType>(), (1u << 1) | (1u << 3) | (1u << 8) };

inline constexpr const char* waveNames[] = { "Off", "Wave 1", "Wave 2", "Wave 3", "Wave 4", "Wave 5",
                                             "Wave 6", "Wave 7", "Wave 8", "Wave 9", "Wave 10" };
inline constexpr ChoiceList lfoWave { waveNames, choiceCount<LfoWave>(), 1u << 1 };
inline constexpr ChoiceList visibleWave { waveNames + 1, visibleWaveCount };

inline constexpr const char* loopLengthNames[] = { "1/128", "1/64", "1/32", "1/16", "1/8", "1/8d (3/16)",
                                                   "1/4", "1/4d (3/8)", "1/2", "3/4", "1 Bar (4/4)",
                                                   "1,5 Bars (6/4)", "2 Bars (8/4)", "3 Bars (12/4)",
                                                   "4 Bars", "8 Bars", "16 Bars", "32 Bars" };
inline constexpr ChoiceList loopLength { loopLengthNames, choiceCount<LoopLength>(),
                                         (1u << 3) | (1u << 6) | (1u << 10) | (1u << 14) };

inline constexpr const char* speedTypeNames[] = { "Beat", "Fixed" };
inline constexpr ChoiceList speedType { speedTypeNames, choiceCount<SpeedType>() };

inline constexpr const char* interpolationNames[] = { "No Interpolation", "Linear Interpolation", "Cubic Interpolation" };
inline constexpr ChoiceList interpolation { interpolationNames, choiceCount<Interpolation>() };

inline constexpr const char* routingNames[] = { "Serial", "Parallel" };
inline constexpr ChoiceList routing { routingNames, choiceCount<FilterRouting>() };

static_assert(std::size(filterTypeNames) == (size_t) choiceCount<FilterType>());
static_assert(std::size(waveNames) == (size_t) choiceCount<LfoWave>());
static_assert(std::size(loopLengthNames) == (size_t) choiceCount<LoopLength>());
static_assert(std::size(speedTypeNames) == (size_t) choiceCount<SpeedType>());
static_assert(std::size(interpolationNames) == (size_t) choiceCount<Interpolation>());
static_assert(std::size(routingNames) == (size_t) choiceCount<FilterRouting>());

} // namespace ParameterChoices

//==================================================================================================
namespace ParameterTable
{

namespace detail
{
    constexpr ParameterRow continuous(int32_t index, const char* name)
    {
        return { index, name, 0, ParameterKind::continuous, 0, nullptr };
    }

    constexpr ParameterRow choice(int32_t index, const char* name, const ChoiceList& choices)
    {
        return { index, name, choices.count, ParameterKind::choice, 0, &choices };
    }

    constexpr ParameterRow announced(int32_t index, const char* name, const ChoiceList& choices, int32_t eventCode)
    {
        return { index, name, choices.count, ParameterKind::announcedChoice, eventCode, &choices };
    }

    namespace P = ParameterIndex;
    namespace C = ParameterChoices;
} // namespace detail

// The effect's own parameters, in index order.
inline constexpr ParameterRow effectRows[] = {
    detail::continuous(detail::P::filter1Cutoff, "Filter 1Cutoff"),
    detail::continuous(detail::P::filter1Res, "Filter 1Res."),
    detail::choice(detail::P::filter1Type, "Filter 1Type", detail::C::filterType),
    detail::continuous(detail::P::filter2Cutoff, "Filter 2Cutoff"),
    detail::continuous(detail::P::filter2Res, "Filter 2Res."),
    detail::choice(detail::P::filter2Type, "Filter 2Type", detail::C::filterType),

    detail::announced(detail::P::lfo1Wave, "LFO 1 Wave", detail::C::lfoWave, ParameterCode::LfoWaveChanged),
    detail::choice(detail::P::lfo1LoopLength, "LFO 1 Loop Length", detail::C::loopLength),
    detail::announced(detail::P::lfo2Wave, "LFO 2 Wave", detail::C::lfoWave, ParameterCode::LfoWaveChanged + 1),
    detail::choice(detail::P::lfo2LoopLength, "LFO 2 Loop Length", detail::C::loopLength),
    detail::announced(detail::P::lfo3Wave, "LFO 3 Wave", detail::C::lfoWave, ParameterCode::LfoWaveChanged + 2),
    detail::choice(detail::P::lfo3LoopLength, "LFO 3 Loop Length", detail::C::loopLength),
    detail::announced(detail::P::lfo4Wave, "LFO 4 Wave", detail::C::lfoWave, ParameterCode::LfoWaveChanged + 3),
    detail::choice(detail::P::lfo4LoopLength, "LFO 4 Loop Length", detail::C::loopLength),

    detail::continuous(detail::P::lfo1ToCut1, "LFO 1 -> Cut. 1"),
    detail::continuous(detail::P::lfo2ToCut1, "LFO 2 -> Cut. 1"),
    detail::continuous(detail::P::lfo3ToCut1, "LFO 3 -> Cut. 1"),
    detail::continuous(detail::P::lfo4ToCut1, "LFO 4 -> Cut. 1"),
    detail::continuous(detail::P::lfo1ToRes1, "LFO 1 -> Res. 1"),
    detail::continuous(detail::P::lfo2ToRes1, "LFO 2 -> Res. 1"),
    detail::continuous(detail::P::lfo3ToRes1, "LFO 3 -> Res. 1"),
    detail::continuous(detail::P::lfo4ToRes1, "LFO 4 -> Res. 1"),
    detail::continuous(detail::P::lfo1ToCut2, "LFO 1 -> Cut. 2"),
    detail::continuous(detail::P::lfo2ToCut2, "LFO 2 -> Cut. 2"),
    detail::continuous(detail::P::lfo3ToCut2, "LFO 3 -> Cut. 2"),
    detail::continuous(detail::P::lfo4ToCut2, "LFO 4 -> Cut. 2"),
    detail::continuous(detail::P::lfo1ToRes2, "LFO 1 -> Res. 2"),
    detail::continuous(detail::P::lfo2ToRes2, "LFO 2 -> Res. 2"),
    detail::continuous(detail::P::lfo3ToRes2, "LFO 3 -> Res. 2"),
    detail::continuous(detail::P::lfo4ToRes2, "LFO 4 -> Res. 2"),
    detail::continuous(detail::P::lfo1ToVolume, "LFO 1 -> Volume"),
    detail::continuous(detail::P::lfo2ToVolume, "LFO 2 -> Volume"),
    detail::continuous(detail::P::lfo3ToVolume, "LFO 3 -> Volume"),
    detail::continuous(detail::P::lfo4ToVolume, "LFO 4 -> Volume"),

    detail::announced(detail::P::visibleWave, "Visible Wave", detail::C::visibleWave, ParameterCode::VisibleWaveChanged),
    detail::choice(detail::P::interpolation, "Interpolation", detail::C::interpolation),
    detail::continuous(detail::P::masterVolume, "Master Volume"),
    detail::continuous(detail::P::masterPan, "Master Pan"),
    detail::continuous(detail::P::filter1Pan, "Filter 1 Pan"),
    detail::continuous(detail::P::filter1Vol, "Filter 1 Vol."),
    detail::continuous(detail::P::filter2Pan, "Filter 2 Pan"),
    detail::continuous(detail::P::filter2Vol, "Filter 2 Vol."),
    detail::choice(detail::P::filterRouting, "Filter Routing", detail::C::routing),

    detail::choice(detail::P::lfo1SpeedType, "LFO 1 Speed Type", detail::C::speedType),
    detail::continuous(detail::P::lfo1Speed, "LFO 1 Speed"),
    detail::choice(detail::P::lfo2SpeedType, "LFO 2 Speed Type", detail::C::speedType),
    detail::continuous(detail::P::lfo2Speed, "LFO 2 Speed"),
    detail::choice(detail::P::lfo3SpeedType, "LFO 3 Speed Type", detail::C::speedType),
    detail::continuous(detail::P::lfo3Speed, "LFO 3 Speed"),
    detail::choice(detail::P::lfo4SpeedType, "LFO 4 Speed Type", detail::C::speedType),
    detail::continuous(detail::P::lfo4Speed, "LFO 4 Speed"),

    detail::continuous(detail::P::lfo1ToPan1, "LFO 1 -> Pan 1"),
    detail::continuous(detail::P::lfo2ToPan1, "LFO 2 -> Pan 1"),
    detail::continuous(detail::P::lfo3ToPan1, "LFO 3 -> Pan 1"),
    detail::continuous(detail::P::lfo4ToPan1, "LFO 4 -> Pan 1"),
    detail::continuous(detail::P::lfo1ToVol1, "LFO 1 -> Vol. 1"),
    detail::continuous(detail::P::lfo2ToVol1, "LFO 2 -> Vol. 1"),
    detail::continuous(detail::P::lfo3ToVol1, "LFO 3 -> Vol. 1"),
    detail::continuous(detail::P::lfo4ToVol1, "LFO 4 -> Vol. 1"),
    detail::continuous(detail::P::lfo1ToPan2, "LFO 1 -> Pan 2"),
    detail::continuous(detail::P::lfo2ToPan2, "LFO 2 -> Pan 2"),
    detail::continuous(detail::P::lfo3ToPan2, "LFO 3 -> Pan 2"),
    detail::continuous(detail::P::lfo4ToPan2, "LFO 4 -> Pan 2"),
    detail::continuous(detail::P::lfo1ToVol2, "LFO 1 -> Vol. 2"),
    detail::continuous(detail::P::lfo2ToVol2, "LFO 2 -> Vol. 2"),
    detail::continuous(detail::P::lfo3ToVol2, "LFO 3 -> Vol. 2"),
    detail::continuous(detail::P::lfo4ToVol2, "LFO 4 -> Vol. 2"),
    detail::continuous(detail::P::lfo1ToPan, "LFO 1 -> Pan"),
    detail::continuous(detail::P::lfo2ToPan, "LFO 2 -> Pan"),
    detail::continuous(detail::P::lfo3ToPan, "LFO 3 -> Pan"),
    detail::continuous(detail::P::lfo4ToPan, "LFO 4 -> Pan"),
};

constexpr bool eachRowAtItsIndex()
{
    for (size_t i = 0; i < std::size(effectRows); ++i)
        if (effectRows[i].index != (int32_t) i)
            return false;
    return true;
}
static_assert(eachRowAtItsIndex(), "a row of the parameter table is not at its index");
static_assert(std::size(effectRows) == (size_t) ParameterIndex::firstReserved);

// The row of any parameter 0 ... parameterCount - 1: the effect's rows as listed, the reserved
// and wave point rows by rule.
constexpr ParameterRow row(int32_t index)
{
    if (index < ParameterIndex::firstReserved)
        return effectRows[index];
    if (index < ParameterIndex::firstWavePoint)
        return { index, "X (Reserved)", 0, ParameterKind::reserved, ParameterCode::ReservedParameter, nullptr };
    return { index, nullptr, 0, ParameterKind::wavePoint, ParameterCode::WavePointChanged, nullptr };
}

// The host name of any parameter; a wave point is "Wave" + wave + "." + point + " X", " Y" or
// " Type", counted from 1.
inline juce::String parameterName(int32_t index)
{
    const auto r = row(index);
    if (r.name != nullptr)
        return r.name;

    static const char* const coordinates[] = { " X", " Y", " Type" };
    const auto slot = ParameterIndex::wavePointSlot(index);
    return "Wave" + juce::String(slot.wave + 1) + "." + juce::String(slot.point + 1) + coordinates[slot.coordinate];
}

} // namespace ParameterTable

} // namespace veld
