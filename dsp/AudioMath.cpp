#include "dsp/AudioMath.h"

#include "dsp/FilterKernel.h"
#include <algorithm>
#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>

namespace veld
{

const float squareRootOfTwo = std::sqrt(2.0f);
const float oneOverLn2 = (float) (1.0 / std::log(2.0));

AudioMath::AudioMath()
{
    int32_t offset = 0;
    for (int32_t k = 0; k < waveLevelCount; ++k)
    {
        powersOfTwo[k] = 1 << k;
        levelLength[k] = wavePeriodLength >> k;
        levelOffset[k] = offset;
        offset += levelLength[k];
    }
    setSampleRate(44100.0);
}

void AudioMath::setSampleRate(double sr)
{
    sampleRate = sr;
    sampleRateFloat = (float) sr;
    omegaBase = kernel::omegaBase(sr);
    tableStep = wavePeriodLength / sr;
    filterSteps = sr >= 44100.0 ? 1 : std::min(maxFilterSteps, (int32_t) std::ceil(44100.0 / sr));
}

void AudioMath::updateTransport(juce::AudioPlayHead* playHead)
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (playHead != nullptr)
        position = playHead->getPosition();

    if (! position.hasValue())
    {
        tempo = defaultTempo;
        playing = false;
        return;
    }

    // A tempo that is not a positive number below maxTempo cannot drive the LFOs (a negative one
    // would run them backwards out of their tables), so it counts as not reported. A position or
    // time that is not a number counts as not reported too.
    const double bpm = position->getBpm().orFallback(defaultTempo);
    tempo = std::isfinite(bpm) && bpm > 0.0 && bpm <= maxTempo ? bpm : defaultTempo;
    playing = position->getIsPlaying();
    if (playing)
    {
        const double ppq = position->getPpqPosition().orFallback(songPosition);
        const double seconds = position->getTimeInSeconds().orFallback(songTime);
        if (std::isfinite(ppq))
            songPosition = ppq;
        if (std::isfinite(seconds))
            songTime = seconds;
    }
}

void AudioMath::advance(int32_t samples)
{
    songTime += samples / sampleRate;
    songPosition += samples * tempo / (sampleRate * 60.0);
}

} // namespace veld
