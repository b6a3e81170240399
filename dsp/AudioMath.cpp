#include "dsp/AudioMath.h"

#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>

namespace veld
{

const double eightAndAHalfLn2 = 8.5 * std::log(2.0);
const float squareRootOfTwo = std::sqrt(2.0f);
const float oneOverLn2 = (float) (1.0 / std::log(2.0));

AudioMath::AudioMath()
{
    int32_t offset = 0;
    for (int32_t k = 0; k < waveLevelCount; ++k)
    {
        powersOfTwo[k] = 1 << k;
        levelLength[k] = 8192 >> k;
        levelOffset[k] = offset;
        offset += levelLength[k];
    }
    setSampleRate(44100.0);
}

void AudioMath::setSampleRate(double sr)
{
    sampleRate = sr;
    sampleRateFloat = (float) sr;
    omegaBase = 157.07963267948966 / sr;
    tableStep = 8192.0 / sr;
}

void AudioMath::updateTransport(juce::AudioPlayHead* playHead)
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (playHead != nullptr)
        position = playHead->getPosition();

    if (! position.hasValue())
    {
        tempo = 120.0;
        return;
    }

    tempo = position->getBpm().orFallback(120.0);
    if (position->getIsPlaying())
    {
        songPosition = position->getPpqPosition().orFallback(songPosition);
        songTime = position->getTimeInSeconds().orFallback(songTime);
    }
}

void AudioMath::advance(int32_t samples)
{
    songTime += samples / sampleRate;
    songPosition += samples * tempo / (sampleRate * 60.0);
}

} // namespace veld
