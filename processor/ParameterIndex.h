/*
 * These constants give each host parameter a fixed number, and the constexpr helpers derive
 * grouped numbers from a zero-based filter or LFO. The 71 named parameters and the 13 reserved
 * ones fill slots 0 ... 83. The points of the ten waves follow as 1200 values. Each helper adds a
 * stride or a block start to a base constant, so moving any constant changes the helpers' results
 * too.
 */
#pragma once

#include <cstdint>

// The host's parameter numbers, which are also the positions of the values in a stored program.
// Each name is the parameter's host name in lowerCamelCase ("LFO 1 -> Cut. 1" is lfo1ToCut1).
// Grouped parameters also have a function that takes a zero-based filter (0, 1) or LFO (0 ... 3).
namespace veld::ParameterIndex
{

// Each filter has three consecutive values (cutoff, res, type), which is why the filter helpers
// step by 3.
inline constexpr int32_t filter1Cutoff = 0;
inline constexpr int32_t filter1Res = 1;
inline constexpr int32_t filter1Type = 2;
inline constexpr int32_t filter2Cutoff = 3;
inline constexpr int32_t filter2Res = 4;
inline constexpr int32_t filter2Type = 5;

// Each LFO has a wave and a loop length side by side, so the LFO helpers step by 2.
inline constexpr int32_t lfo1Wave = 6;
inline constexpr int32_t lfo1LoopLength = 7;
inline constexpr int32_t lfo2Wave = 8;
inline constexpr int32_t lfo2LoopLength = 9;
inline constexpr int32_t lfo3Wave = 10;
inline constexpr int32_t lfo3LoopLength = 11;
inline constexpr int32_t lfo4Wave = 12;
inline constexpr int32_t lfo4LoopLength = 13;

// The amounts are grouped by target, with the four LFOs consecutive inside each group. The helpers
// therefore add the LFO number to the first entry of the block.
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
// Pan and volume alternate per filter, which gives filterPan and filterVol a stride of 2.
inline constexpr int32_t filter1Pan = 38;
inline constexpr int32_t filter1Vol = 39;
inline constexpr int32_t filter2Pan = 40;
inline constexpr int32_t filter2Vol = 41;
inline constexpr int32_t filterRouting = 42;

// Speed type and speed alternate per LFO, with a stride of 2.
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

// "X (Reserved)": thirteen parameters that drive nothing.
inline constexpr int32_t xReserved = 71;
// 71 + 13 = 84, which is where effectParameterCount starts the wave points.
inline constexpr int32_t xReservedCount = 13;

inline constexpr int32_t effectParameterCount = 84;
inline constexpr int32_t waveCount = 10;
inline constexpr int32_t pointsPerWave = 40;
// 84 + 10 waves × 40 points × 3 values = 84 + 1200 = 1284.
inline constexpr int32_t parameterCount = 1284;

// The offset of a value within its point's three consecutive values.
enum WaveCoordinate : int32_t
{
    pointX = 0,
    pointY = 1,
    pointType = 2
};

// For example, filterType(1) = 2 + 3 = 5, which is filter2Type.
constexpr int32_t filterCutoff(int32_t filter) { return filter1Cutoff + 3 * filter; }
constexpr int32_t filterRes(int32_t filter) { return filter1Res + 3 * filter; }
constexpr int32_t filterType(int32_t filter) { return filter1Type + 3 * filter; }
constexpr int32_t filterPan(int32_t filter) { return filter1Pan + 2 * filter; }
constexpr int32_t filterVol(int32_t filter) { return filter1Vol + 2 * filter; }

constexpr int32_t lfoWave(int32_t lfo) { return lfo1Wave + 2 * lfo; }
constexpr int32_t lfoLoopLength(int32_t lfo) { return lfo1LoopLength + 2 * lfo; }
constexpr int32_t lfoSpeedType(int32_t lfo) { return lfo1SpeedType + 2 * lfo; }
constexpr int32_t lfoSpeed(int32_t lfo) { return lfo1Speed + 2 * lfo; }

// Any filter other than 0 selects the second block. For example, lfoToCut(1, 2) = 22 + 2 = 24,
// which is lfo3ToCut2.
constexpr int32_t lfoToCut(int32_t filter, int32_t lfo) { return (filter == 0 ? lfo1ToCut1 : lfo1ToCut2) + lfo; }
constexpr int32_t lfoToRes(int32_t filter, int32_t lfo) { return (filter == 0 ? lfo1ToRes1 : lfo1ToRes2) + lfo; }
constexpr int32_t lfoToFilterPan(int32_t filter, int32_t lfo) { return (filter == 0 ? lfo1ToPan1 : lfo1ToPan2) + lfo; }
constexpr int32_t lfoToFilterVol(int32_t filter, int32_t lfo) { return (filter == 0 ? lfo1ToVol1 : lfo1ToVol2) + lfo; }
// Master volume and pan have a single block of four, so these helpers take no filter.
constexpr int32_t lfoToVolume(int32_t lfo) { return lfo1ToVolume + lfo; }
constexpr int32_t lfoToPan(int32_t lfo) { return lfo1ToPan + lfo; }

// Wave w (0 ... 9), point p (0 ... 39), coordinate c. Points 1 ... 20 of all waves come first, so
// that the first 684 values keep the layout of the earlier formats that held 20 points per wave.
constexpr int32_t wavePoint(int32_t wave, int32_t point, int32_t coordinate)
{
    // Each half holds 20 points × 3 values × 10 waves = 600 values. For example, wave 2, point 25,
    // Y gives 84 + 600 + 120 + 15 + 1 = 820. Wave 9, point 19, type gives 84 + 540 + 57 + 2 = 683,
    // the last of the first 684 values.
    return effectParameterCount + 600 * (point / 20) + 60 * wave + 3 * (point % 20) + coordinate;
}

} // namespace veld::ParameterIndex
