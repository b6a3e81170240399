#pragma once

#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>

namespace veld
{

// The play head the processor sees inside a plug-in host: the host's report, completed where a
// wrapper leaves out the song position in quarter notes but gives the time and the tempo. Ardour's
// LV2 transport is such a report: Ardour sends the bar and the beat within it, JUCE's LV2 wrapper
// reads only an absolute beat, and without a position the LFOs would run on from wherever they
// were instead of following the song. The position is then the time at the reported tempo.
// A report that carries the position passes unchanged.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    void setHost(juce::AudioPlayHead* host) { hostPlayHead.store(host); }
    juce::AudioPlayHead* getHost() const { return hostPlayHead.load(); }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    std::atomic<juce::AudioPlayHead*> hostPlayHead { nullptr };
};

} // namespace veld
