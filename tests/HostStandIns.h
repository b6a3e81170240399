#pragma once

#include <cmath>
#include <cstdint>
#include <juce_audio_processors/juce_audio_processors.h>

namespace veld::test
{

// A host's transport as the test scripts it, reported as it is (nothing checked or corrected).
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(tempo);
        info.setPpqPosition(position);
        info.setTimeInSeconds(seconds);
        info.setIsPlaying(playing);
        return info;
    }

    double tempo = 120.0;
    double position = 0.0;
    double seconds = 0.0;
    bool playing = true;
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
