#pragma once

#include "processor/AudioProcessorBase.h"

#include <atomic>
#include <memory>

namespace veld
{

class Wave;
class Osc;
class MorvaneCutoffModulation;
class MorvaneResonanceModulation;
class ParameterSmoother;
class FilterGroup;
class MorvaneVolumeModulation;
class MorvanePanModulation;
class WaveParameter;

// The effect: two filters, serial or parallel, whose cutoff, resonance, volume and pan are
// modulated by four tempo-locked LFOs playing ten drawn waves, followed by a master volume and pan.
class AudioProcessor : public AudioProcessorBase
{
public:
    static constexpr int32_t waveCount = ParameterIndex::waveCount;
    static constexpr int32_t pointsPerWave = ParameterIndex::pointsPerWave;
    static constexpr int32_t lfoCount = ParameterIndex::lfoCount;
    static constexpr int32_t filterCount = ParameterIndex::filterCount;

    AudioProcessor();
    ~AudioProcessor() override;

    // The engine alone has no editor: the deliverables' processors bring theirs.
    bool hasEditor() const override { return false; }

    // How long the filters ring on after the input stops, so that hosts that stop processing in
    // silence do not cut the ring off. The longest is both filters in series at the lowest cutoff
    // and the highest resonance: 120 dB below its peak about 11.1 s after a full-scale burst, at
    // any sample rate; a little more is reported.
    static constexpr double tailSeconds = 12.0;
    double getTailLengthSeconds() const override { return tailSeconds; }

    void prepareBlock(int32_t numSamples) override;
    void processSubBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int32_t start, int32_t length) override;
    void respond(const Event& event) override;

    // Sends LFO `lfo` (0 ... 3) the wave of choice 1 ... 10, or switches it off with choice 0. Called
    // where the change must take effect at once (construction, tests); choices made while audio may
    // run go through requestLfoWave and take effect at the start of the next host block.
    void selectLfoWave(int32_t lfo, int32_t choice);
    // Any thread: the "LFO n Wave" parameter of `lfo` changed. The audio thread applies the
    // parameter's choice as it is at the start of the next host block.
    void requestLfoWave(int32_t lfo);

    Wave& getWave(int32_t wave) const { return *waves[wave]; }
    Osc& getOscillator(int32_t lfo) const { return *oscillators[lfo]; }

private:
    struct FilterParameters
    {
        Parameter* cutoff = nullptr;
        Parameter* resonance = nullptr;
        Parameter* volume = nullptr;
        Parameter* pan = nullptr;
        Parameter* type = nullptr;
    };

    struct LfoParameters
    {
        Parameter* wave = nullptr;
        Parameter* speedType = nullptr;
        Parameter* loopLength = nullptr;
        Parameter* speed = nullptr;
        Parameter* toCutoff[filterCount] = {};
        Parameter* toResonance[filterCount] = {};
        Parameter* toFilterVolume[filterCount] = {};
        Parameter* toFilterPan[filterCount] = {};
        Parameter* toVolume = nullptr;
        Parameter* toPan = nullptr;
    };

    void registerParameters();
    void createNodes();
    void connectPorts();
    void applyRequestedLfoWaves();

    FilterParameters filters[filterCount];
    Parameter* routing = nullptr;
    LfoParameters lfos[lfoCount];
    Parameter* visibleWave = nullptr;
    Parameter* interpolation = nullptr;
    Parameter* masterVolume = nullptr;
    Parameter* masterPan = nullptr;
    WaveParameter* wavePoints[waveCount][3][pointsPerWave] = {};

    std::unique_ptr<Wave> waves[waveCount];
    std::unique_ptr<Osc> oscillators[lfoCount];
    std::unique_ptr<MorvaneCutoffModulation> cutoffModulation[filterCount];
    std::unique_ptr<ParameterSmoother> smoother[filterCount];
    std::unique_ptr<MorvaneResonanceModulation> resonanceModulation[filterCount];
    std::unique_ptr<FilterGroup> filterGroup;
    std::unique_ptr<MorvaneVolumeModulation> volumeModulation;
    std::unique_ptr<MorvanePanModulation> panModulation;

    // An LFO wave choice changed on another thread and waits for the audio thread.
    std::atomic<bool> lfoWaveRequested[lfoCount];

    JUCE_DECLARE_NON_COPYABLE(AudioProcessor)
};

} // namespace veld
