#pragma once

#include "dsp/CoefficientBlock.h"

#include <cstdint>

namespace juce { class AudioPlayHead; }

namespace veld
{

// Longest chunk any node is asked to process; host blocks are cut into chunks of at most this.
constexpr int32_t maxBlockLength = 512;

// An LFO period is wavePeriodLength samples of the finest wavetable level; each coarser level
// halves it.
constexpr int32_t wavePeriodLength = 8192;
constexpr int32_t waveLevelCount = 12;
constexpr int32_t waveLevelsLength = 16380; // 8192 + 4096 + ... + 4

// Computed once at start-up, before any node exists.
extern const float squareRootOfTwo;   // pan law
extern const float oneOverLn2;        // wavetable level choice

// The processing context shared by every node of one tree: sample rate, the host's transport and
// the layout of the twelve wavetable levels.
class AudioMath
{
public:
    AudioMath();
    virtual ~AudioMath() = default;

    void setSampleRate(double sr);

    // Reads the host's transport once per host block. Without a play head or a position the tempo
    // falls back to 120 and the report counts as stopped; while stopped, position and time keep
    // the values that advance() gave them. A tempo outside 0 < tempo <= maxTempo, or a position or
    // time that is not a finite number, counts as not reported.
    void updateTransport(juce::AudioPlayHead* playHead);

    static constexpr double defaultTempo = 120.0;
    static constexpr double maxTempo = 1.0e6;

    // Moves song position and time on by one processed chunk.
    void advance(int32_t samples);

    double getTempo() const { return tempo; }
    // Whether the host's transport reported playing at the last block.
    bool isPlaying() const { return playing; }
    double getSongPosition() const { return songPosition; }
    double getSongTime() const { return songTime; }

    // Steps the state-variable filter's recursion takes per sample. Below 44.1 kHz the cutoff law
    // reaches up to and past the Nyquist frequency, where the recursion rings up under a modulated
    // cutoff or resonance and, above the sample rate, diverges; with ceil(44100 / rate) steps of
    // the held sample (at most maxFilterSteps) it runs as it does at 44.1 kHz or more. 1 from
    // 44.1 kHz up.
    int32_t filterSteps = 1;
    static constexpr int32_t maxFilterSteps = 8;

    // How the filters compute coefficients that move every sample (one recursion step per sample
    // only; below 44.1 kHz they are always exact). Tests that pin renders choose exact.
    kernel::CoefficientPath coefficientPath = kernel::CoefficientPath::vector;

    // The coefficient blocks of the 12 dB stages that run in one loop (SvfChain): four in series,
    // or two beside two. A tree runs one such loop at a time, so its stages share these instead
    // of each holding its own.
    static constexpr int32_t coefficientBlockCount = 4;
    kernel::CoefficientBlock coefficientBlocks[coefficientBlockCount];

    float sampleRateFloat = 44100.0f;
    double sampleRate = 44100.0;
    int32_t powersOfTwo[waveLevelCount];
    double omegaBase;  // omega of the lowest cutoff, 50 Hz (kernel::omegaBase)
    double tableStep;  // finest-level table positions per sample per hertz
    int32_t levelLength[waveLevelCount];
    int32_t levelOffset[waveLevelCount];
    double tempo = 120.0;
    bool playing = false;
    double songPosition = 0.0;
    double songTime = 0.0;
};

} // namespace veld
