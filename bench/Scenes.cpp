/*
 * Builds the benchmark scenes by writing parameters into the processor's current program through
 * setParameter. Each scene first takes the values of the program named "Init" and then overwrites
 * only the settings it needs. The static and single low-pass scenes share a serial setup with
 * every LFO off. The heavy scene routes the filters in parallel, draws four LFO waves with
 * drawWave and sets every modulation depth. drawWave fills a wave's point slots from a seeded
 * linear congruential sequence, so the same seed always draws the same shape.
 */
#include "Scenes.h"

#include "dsp/FilterKernel.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"
#include <cmath>

namespace veld::bench
{

namespace P = veld::ParameterIndex;

namespace
{
    // Every setting of a scene goes through this one call to setParameter.
    void set(AudioProcessor& processor, int32_t index, float value) { processor.setParameter(index, value); }

    // A bipolar depth of +-amount around "no modulation".
    float bipolar(float amount) { return 0.5f + 0.5f * amount; }
} // namespace

void loadInitProgram(AudioProcessor& processor)
{
    // The values are copied into the current program rather than switching programs, so that a
    // saved state of the scene comes back in any instance, whose current program is the first.
    const auto& document = processor.getDocument();
    // Every program named "Init" is copied in turn, so with several the last one wins; with none,
    // the current values stay as they are.
    for (int32_t program = 0; program < processor.getNumPrograms(); ++program)
        if (document.getProgramName(program) == "Init")
            for (int32_t index = 0; index < P::parameterCount; ++index)
                set(processor, index, document.getValue(program, index));
}

namespace
{
    // "Init" with the filters in series, every LFO off and the master stage at unity: only the
    // filters the scene chooses do anything.
    void loadStillSerialScene(AudioProcessor& processor)
    {
        // "Init" has to come first, since it writes every parameter and would undo any setting
        // made before it.
        loadInitProgram(processor);
        set(processor, P::filterRouting, choiceValue(FilterRouting::serial));
        // Switching off every LFO leaves the modulation depths from "Init" with nothing to
        // modulate.
        for (int32_t k = 0; k < P::lfoCount; ++k)
            set(processor, P::lfoWave(k), choiceValue(LfoWave::off));
        set(processor, P::masterVolume, 0.5f);
        set(processor, P::masterPan, 0.5f);
    }
} // namespace

// The filter types and controls are set after the serial setup, so they replace those of "Init".
void applyStaticScene(AudioProcessor& processor)
{
    loadStillSerialScene(processor);
    set(processor, P::filter1Type, choiceValue(FilterType::lp12));
    set(processor, P::filter2Type, choiceValue(FilterType::lp24));
    set(processor, P::filter1Cutoff, StaticScene::cutoff1);
    set(processor, P::filter1Res, StaticScene::resonance1);
    set(processor, P::filter2Cutoff, StaticScene::cutoff2);
    set(processor, P::filter2Res, StaticScene::resonance2);
}

// Taking the cutoff law in the comment below (50 Hz, 8.5 octaves), 1000 Hz gives 1000 / 50 = 20,
// log2(20) ≈ 4.32, and 4.32 / 8.5 ≈ 0.508.
void applySingleLowPassScene(AudioProcessor& processor)
{
    loadStillSerialScene(processor);
    set(processor, P::filter1Type, choiceValue(FilterType::lp24));
    set(processor, P::filter2Type, choiceValue(FilterType::off));
    // The cutoff law: 50 Hz * 2^(8.5 x).
    set(processor, P::filter1Cutoff, (float) (std::log2(SingleLowPassScene::cutoffHz / kernel::lowestCutoffHz) / kernel::cutoffOctaves));
    set(processor, P::filter1Res, 0.0f);
}

// Starts from "Init" alone rather than the serial setup, so the routing, the master stage and
// every LFO are set explicitly below.
void applyHeavyScene(AudioProcessor& processor)
{
    loadInitProgram(processor);
    set(processor, P::filterRouting, choiceValue(FilterRouting::parallel));
    set(processor, P::filter1Type, choiceValue(FilterType::lp24));
    set(processor, P::filter2Type, choiceValue(FilterType::bp24));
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
    set(processor, P::interpolation, choiceValue(Interpolation::cubic));

    // LFO k gets wave k drawn with seed 101 + 7k (101, 108, 115, 122), and its wave choice is the
    // LfoWave enumerator k + 1.
    for (int32_t k = 0; k < P::lfoCount; ++k)
    {
        drawWave(processor, k, 24, 101u + 7u * (uint32_t) k);
        set(processor, P::lfoWave(k), choiceValue(static_cast<LfoWave>(k + 1)));
    }

    set(processor, P::lfoSpeedType(0), choiceValue(SpeedType::beat));
    set(processor, P::lfoLoopLength(0), choiceValue(LoopLength::note16th));
    set(processor, P::lfoSpeedType(1), choiceValue(SpeedType::beat));
    set(processor, P::lfoLoopLength(1), choiceValue(LoopLength::dotted8th));
    set(processor, P::lfoSpeedType(2), choiceValue(SpeedType::fixed));
    set(processor, P::lfoSpeed(2), (float) (std::log2(150.0) / 18.0)); // 2^(18 v) * 0.02 Hz = 3 Hz
    set(processor, P::lfoSpeedType(3), choiceValue(SpeedType::beat));
    set(processor, P::lfoLoopLength(3), choiceValue(LoopLength::bar1));

    // Every one of the 40 depths, small enough that the sound stays sensible, with mixed signs.
    for (int32_t k = 0; k < P::lfoCount; ++k)
    {
        // Even LFOs get positive cutoff and pan depths and odd LFOs negative ones; resonance
        // always takes the opposite sign.
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        // Filter volume depths are set directly rather than through bipolar(), growing with k: 0.1
        // for LFO 0 up to 0.25 for LFO 3.
        for (int32_t f = 0; f < P::filterCount; ++f)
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

// Writes x, y and type for every slot of the wave, used or not.
void drawWave(AudioProcessor& processor, int32_t wave, int32_t pointCount, uint32_t seed)
{
    // The three type values are computed once, on the first call.
    static const float typeValues[] = { pointTypeValue(PointType::soft), pointTypeValue(PointType::medium), pointTypeValue(PointType::sharp) };
    uint32_t state = seed;
    // Returns the top 24 bits of the state over 2^24, a value in [0, 1).
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (float) (state >> 8) / 16777216.0f;
    };

    // Slots from pointCount onwards are reset as well, so no points of an earlier shape remain.
    for (int32_t p = 0; p < AudioProcessor::pointsPerWave; ++p)
    {
        const bool used = p < pointCount;
        // Point p lies in its own slot, p / pointCount, shifted by less than 0.8 of a slot, so x
        // strictly increases with p. The factor 8191/8192 keeps every x below 1: with 24 points, p
        // = 23 and next() = 0.99 gives (23 + 0.792) / 24 ≈ 0.991.
        const float x = used ? ((float) p + 0.8f * next()) / (float) pointCount * (8191.0f / 8192.0f) : 0.0f;
        // y lies between 0.05 and 0.95. next() is called only for used slots, and always x first,
        // then y.
        const float y = used ? 0.05f + 0.9f * next() : 0.5f;
        // The types cycle with p shifted by the seed: seed 101 gives 101 % 3 = 2, so point 0 is
        // sharp.
        const float type = used ? typeValues[(p + (int32_t) seed) % 3] : 0.0f;
        set(processor, ParameterIndex::wavePoint(wave, p, P::pointX), x);
        set(processor, ParameterIndex::wavePoint(wave, p, P::pointY), y);
        set(processor, ParameterIndex::wavePoint(wave, p, P::pointType), type);
    }
}

} // namespace veld::bench
