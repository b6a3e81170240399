#pragma once

#include <cstdint>

namespace veld
{
class AudioProcessor;
}

namespace veld::bench
{

// The control values of the static case, which the bare loop needs as well.
struct StaticScene
{
    static constexpr float cutoff1 = 0.6f;
    static constexpr float resonance1 = 0.5f;
    static constexpr float cutoff2 = 0.5f;
    static constexpr float resonance2 = 0.3f;
};

// The heavy case's filter controls, around which the bare loop's control signals move.
struct HeavyScene
{
    static constexpr float cutoff1 = 0.55f;
    static constexpr float cutoff2 = 0.45f;
    static constexpr float resonance = 0.8f;
};

// One 24 dB low-pass near 1 kHz, as other makers' filters can be set: filter 1 alone, no resonance.
struct SingleLowPassScene
{
    static constexpr double cutoffHz = 1000.0;
};

// Gives the current program the values of "Init", so that only the named settings differ from it.
void loadInitProgram(AudioProcessor& processor);

// Serial, "12dB LP" then "24dB LP", all four LFOs off.
void applyStaticScene(AudioProcessor& processor);

// Filter 1 alone as "24dB LP" at SingleLowPassScene::cutoffHz, filter 2 "Off", all four LFOs off.
void applySingleLowPassScene(AudioProcessor& processor);

// Parallel, "24dB LP" and "24dB BP" at resonance 0.8, the four LFOs on waves 1 ... 4 of 24 points
// each ("1/16", "1/8d (3/16)", Fixed about 3 Hz, "1 Bar"), cubic interpolation, every depth of the
// modulation matrix non-zero.
void applyHeavyScene(AudioProcessor& processor);

// Fills the first `pointCount` slots of wave `wave` (0 ... 9) with points of all three types at
// spread positions and empties the rest; `seed` varies the shape.
void drawWave(AudioProcessor& processor, int32_t wave, int32_t pointCount, uint32_t seed);

} // namespace veld::bench
