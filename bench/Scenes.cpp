#include "Scenes.h"

#include "processor/AudioProcessor.h"
#include "processor/ParameterIndex.h"
#include <cmath>

namespace veld::bench
{

namespace P = veld::ParameterIndex;

namespace
{
    float choice(int32_t index, int32_t steps) { return (float) index / (float) steps; }

    constexpr int32_t filterTypeSteps = 11;
    constexpr int32_t lowPass12 = 3;
    constexpr int32_t lowPass24 = 8;
    constexpr int32_t bandPass24 = 10;
    constexpr int32_t loopLengthSteps = 18;

    void set(AudioProcessor& processor, int32_t index, float value) { processor.setParameter(index, value); }

    // A bipolar depth of +-amount around "no modulation".
    float bipolar(float amount) { return 0.5f + 0.5f * amount; }
} // namespace

void loadInitProgram(AudioProcessor& processor)
{
    // The values are copied into the current program rather than switching programs, so that a
    // saved state of the scene comes back in any instance, whose current program is the first.
    const auto& document = processor.getDocument();
    for (int32_t program = 0; program < processor.getNumPrograms(); ++program)
        if (document.getProgramName(program) == "Init")
            for (int32_t index = 0; index < P::parameterCount; ++index)
                set(processor, index, document.getValue(program, index));
}

void applyStaticScene(AudioProcessor& processor)
{
    loadInitProgram(processor);
    set(processor, P::filterRouting, 0.0f);
    set(processor, P::filter1Type, choice(lowPass12, filterTypeSteps));
    set(processor, P::filter2Type, choice(lowPass24, filterTypeSteps));
    set(processor, P::filter1Cutoff, StaticScene::cutoff1);
    set(processor, P::filter1Res, StaticScene::resonance1);
    set(processor, P::filter2Cutoff, StaticScene::cutoff2);
    set(processor, P::filter2Res, StaticScene::resonance2);
    for (int32_t k = 0; k < 4; ++k)
        set(processor, P::lfoWave(k), 0.0f);
    set(processor, P::masterVolume, 0.5f);
    set(processor, P::masterPan, 0.5f);
}

void applyHeavyScene(AudioProcessor& processor)
{
    loadInitProgram(processor);
    set(processor, P::filterRouting, choice(1, 2));
    set(processor, P::filter1Type, choice(lowPass24, filterTypeSteps));
    set(processor, P::filter2Type, choice(bandPass24, filterTypeSteps));
    set(processor, P::filter1Cutoff, HeavyScene::cutoff1);
    set(processor, P::filter2Cutoff, HeavyScene::cutoff2);
    set(processor, P::filter1Res, HeavyScene::resonance);
    set(processor, P::filter2Res, HeavyScene::resonance);
    set(processor, P::filter1Vol, 0.5f);
    set(processor, P::filter2Vol, 0.5f);
    set(processor, P::filter1Pan, 0.3f);
    set(processor, P::filter2Pan, 0.7f);
    set(processor, P::masterVolume, 0.5f);
    set(processor, P::masterPan, 0.5f);
    set(processor, P::interpolation, choice(2, 3));

    for (int32_t k = 0; k < 4; ++k)
    {
        drawWave(processor, k, 24, 101u + 7u * (uint32_t) k);
        set(processor, P::lfoWave(k), choice(k + 1, 11));
    }

    set(processor, P::lfoSpeedType(0), 0.0f);
    set(processor, P::lfoLoopLength(0), choice(3, loopLengthSteps)); // "1/16"
    set(processor, P::lfoSpeedType(1), 0.0f);
    set(processor, P::lfoLoopLength(1), choice(5, loopLengthSteps)); // "1/8d (3/16)"
    set(processor, P::lfoSpeedType(2), choice(1, 2));                // Fixed
    set(processor, P::lfoSpeed(2), (float) (std::log2(150.0) / 18.0)); // 2^(18 v) * 0.02 Hz = 3 Hz
    set(processor, P::lfoSpeedType(3), 0.0f);
    set(processor, P::lfoLoopLength(3), choice(10, loopLengthSteps)); // "1 Bar (4/4)"

    // Every one of the 40 depths, small enough that the sound stays sensible, with mixed signs.
    for (int32_t k = 0; k < 4; ++k)
    {
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        for (int32_t f = 0; f < 2; ++f)
        {
            set(processor, P::lfoToCut(f, k), bipolar(sign * 0.2f));
            set(processor, P::lfoToRes(f, k), bipolar(-sign * 0.05f));
            set(processor, P::lfoToFilterPan(f, k), bipolar(sign * 0.1f));
            set(processor, P::lfoToFilterVol(f, k), 0.1f + 0.05f * (float) k);
        }
        set(processor, P::lfoToVolume(k), 0.1f);
        set(processor, P::lfoToPan(k), bipolar(-sign * 0.1f));
    }
}

void drawWave(AudioProcessor& processor, int32_t wave, int32_t pointCount, uint32_t seed)
{
    static const float typeValues[] = { 0.25f, 0.5f, 0.75f }; // soft, medium, sharp
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (float) (state >> 8) / 16777216.0f;
    };

    for (int32_t p = 0; p < AudioProcessor::pointsPerWave; ++p)
    {
        const bool used = p < pointCount;
        const float x = used ? ((float) p + 0.8f * next()) / (float) pointCount * (8191.0f / 8192.0f) : 0.0f;
        const float y = used ? 0.05f + 0.9f * next() : 0.5f;
        const float type = used ? typeValues[(p + (int32_t) seed) % 3] : 0.0f;
        set(processor, AudioProcessor::wavePointIndex(wave, p, P::pointX), x);
        set(processor, AudioProcessor::wavePointIndex(wave, p, P::pointY), y);
        set(processor, AudioProcessor::wavePointIndex(wave, p, P::pointType), type);
    }
}

} // namespace veld::bench
