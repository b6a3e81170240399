#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace veld::render
{

// A few bars of drums and a chord pad at the given tempo, synthesised so that the renderer can show
// the effect without any sample file.
juce::AudioBuffer<float> makeDemoSong(double sampleRate, double tempo, double seconds);

} // namespace veld::render
