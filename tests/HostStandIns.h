#pragma once

#include <cmath>
#include <cstdint>
#include <juce_audio_processors/juce_audio_processors.h>

namespace veld::test
{

// A host's transport as the test scripts it, reported as it is (nothing checked or corrected):
// tempo, song position in quarter notes, song time and the playing flag, moved on by advance() as
// a host moves them between blocks. A test that needs any other report, or none at all, scripts
// it whole with `report`.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    ScriptedPlayHead() = default;

    // Playing at `tempoToUse` from quarter note `start`, at the song time of that position.
    ScriptedPlayHead(double tempoToUse, double start)
        : tempo(tempoToUse), position(start), seconds(start * 60.0 / tempoToUse)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (scripted)
            return report;

        // Worked out from the start of the run, as hosts and the renderer do, not summed block by
        // block; and only once the transport has moved, so that a scripted position that is not
        // a number stays the one reported.
        double quarterNotes = position, time = seconds;
        if (samplesDone != 0)
        {
            quarterNotes = position + (double) samplesDone * tempo / (60.0 * sampleRate);
            time = seconds + (double) samplesDone / sampleRate;
        }
        if (ticks > 0)
            quarterNotes = std::round(quarterNotes * ticks) / ticks;

        PositionInfo info;
        info.setBpm(tempo);
        info.setPpqPosition(quarterNotes);
        info.setTimeInSeconds(time);
        info.setIsPlaying(playing);
        return info;
    }

    // Moves the transport on by the samples of one block at the given rate.
    void advance(int64_t samples, double rate)
    {
        samplesDone += samples;
        sampleRate = rate;
    }

    // From now on reports exactly this, or no position at all when it is empty.
    void script(const juce::Optional<PositionInfo>& reportToUse)
    {
        scripted = true;
        report = reportToUse;
    }

    double tempo = 120.0;
    double position = 0.0;
    double seconds = 0.0;
    bool playing = true;
    // Above 0: the position in whole ticks of 1/ticks quarter note, as hosts that count in ticks
    // report it.
    int ticks = 0;

private:
    int64_t samplesDone = 0;
    double sampleRate = 44100.0;
    bool scripted = false;
    juce::Optional<PositionInfo> report;
};

// What a host may put into a block.
enum class Signal
{
    noise,   // full-scale white noise
    dc,      // a constant, full scale
    silence,
    count
};

inline void fill(juce::AudioBuffer<float>& buffer, Signal signal, juce::Random& random)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        float* samples = buffer.getWritePointer(c);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = signal == Signal::noise ? random.nextFloat() * 2.0f - 1.0f : (signal == Signal::dc ? 1.0f : 0.0f);
    }
}

inline bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const float* samples = buffer.getReadPointer(c);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite(samples[i]))
                return false;
    }
    return true;
}

inline float peakOf(const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = std::max(peak, buffer.getMagnitude(c, 0, buffer.getNumSamples()));
    return peak;
}

} // namespace veld::test
