#pragma once

#include "dsp/AudioNode.h"
#include "dsp/Choices.h"
#include "dsp/LfoPosition.h"

namespace veld
{

// A low-frequency oscillator that plays the wavetable levels of one wave. It never runs freely:
// at every chunk its phase is re-derived from the song position (Beat) or song time (Fixed), so it
// stays locked to the host's timeline and follows its jumps and loops.
class Osc : public AudioNode
{
public:
    static constexpr int32_t loopLengthCount = choiceCount<LoopLength>();
    static constexpr int32_t periodLength = wavePeriodLength; // level-0 samples per period

    // Loop lengths in 1/128 notes, by "Loop Length" choice ("1/128" ... "32 Bars").
    static const int32_t loopLengths[loopLengthCount];

    explicit Osc(AudioNode* parentNode);
    ~Osc() override;

    void process(int32_t n) override;

    // Per-chunk values of the last process call with the oscillator on (tests, benches).
    double getPhase() const { return phase; }
    double getFrequency() const { return frequency; }
    double getIncrement() const { return increment; }
    int32_t getLevel() const { return level; }

    // Where the oscillator was at the start of its last chunk, for the editor's wave view: the
    // position 0 ... 1 of the period while it plays with the host's transport running.
    const LfoPosition& getPosition() const { return position; }

    Port<float>* enable;        // written by the processor: 0 off, 1 on
    Port<float>* levels;        // the chosen wave's tables, bound by the processor
    Port<float>* slopes;
    Port<float>* cubicA;
    Port<float>* cubicB;
    Port<float>* cubicC;
    Port<float>* interpolation; // 0 none, 1 linear, 2 cubic
    Port<float>* speedType;     // 0 Beat, 1 Fixed
    Port<float>* speed;         // fixed rate, 0.02 Hz ... 5242.88 Hz
    Port<float>* loopLength;    // musical length, see loopLengths
    Port<float>* output;

private:
    void updateRateAndPhase();

    LfoPosition position;
    double phase = 0.0; // in level-0 samples, 0 <= phase < periodLength
    double frequency = 0.0;
    double increment = 0.0;
    int32_t level = 0;
    double phases[maxBlockLength] = {}; // of the chunk's samples, before the tables are read
};

} // namespace veld
