#pragma once

#include "dsp/FilterKernel.h"
#include "dsp/SvfStereo.h"
#include <cstdint>

namespace veld::bench
{

// The floor: the filter arithmetic of the measured cases written as one bare loop over the
// samples, with no nodes, ports, flags or buffers between the stages. The formulas and their
// order are the library's, both channels of a stage in SIMD lanes as the product runs them, so the
// static loop gives the product's samples bit for bit.

// Serial "12dB LP" then "24dB LP" at constant controls: three state-variable stages per channel,
// the last without resonance; coefficients once per chunk.
class StaticFloor
{
public:
    StaticFloor(double sampleRate, float cutoff1, float resonance1, float cutoff2, float resonance2);

    void process(float* left, float* right, int32_t n);

    // The same arithmetic with one loop per stage over the whole chunk, each stage reading the
    // previous one's output buffer, as the filter nodes run; shows what the loop structure costs
    // apart from the nodes and ports. Gives the same samples as process().
    void processStageByStage(float* left, float* right, int32_t n);

    // One loop for the 12 dB filter, then one loop for both stages of the 24 dB pair: what the
    // product would cost if a filter unit ran the two stages of a 24 dB type together.
    void processPairFused(float* left, float* right, int32_t n);

private:
    using Stage = kernel::SvfState;

    struct Coefficients
    {
        double f[3], q[3];
    };
    Coefficients coefficients() const;

    const double omegaBase;
    const float cutoff1, resonance1, cutoff2, resonance2;
    Stage stages[3][2]; // [stage][channel]
};

// Parallel "24dB LP" and "24dB BP" with per-sample cutoff and resonance: the cutoff smoother's
// three one-pole stages, the coefficients every sample, two stages per filter and channel, and
// the sum of the two branches. The control signals come ready-made; the LFOs, the modulation
// nodes and the volume and pan stages are not part of the floor.
class HeavyFloor
{
public:
    explicit HeavyFloor(double sampleRate);

    void process(float* left, float* right, const float* const cutoff[2], const float* const resonance[2], int32_t n);

private:
    const double omegaBase;
    double smoothing[2][3] = {};
    kernel::StereoSvfState stages[2][2]; // [filter][stage], both channels in lanes
};

} // namespace veld::bench
