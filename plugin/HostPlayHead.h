#pragma once

#include <atomic>
#include <cstdint>
#include <juce_audio_processors/juce_audio_processors.h>

namespace veld
{

// The play head the processor sees inside a plug-in host: the host's report, completed where a
// wrapper leaves out the song position in quarter notes but gives the time and the tempo. Ardour's
// LV2 transport is such a report: Ardour sends the bar and the beat within it, JUCE's LV2 wrapper
// reads only an absolute beat, and without a position the LFOs would run on from wherever they
// were instead of following the song. Qtractor's is another: it sends time:beat, but as the beat
// within the bar, and the build's patch to the wrapper drops a time:beat that disagrees with the
// bar and the beat in it of the same report. The position is then the time at the reported tempo.
// A report that carries the position passes unchanged.
//
// Hosts may also report the transport only in blocks where it changes (LV2's time convention
// allows it, and jalv does so), while JUCE's LV2 wrapper forgets the report after every block. In
// that build the play head carries the last report forward: in a block without one, a playing
// transport has moved on by the samples processed since, at the reported tempo; a stopped one
// stays where it was. The next report replaces it outright.
//
// getPosition and blockProcessed belong to the audio thread, prepare to the time before processing;
// setHost may come from any thread.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    explicit HostPlayHead(bool carryReportsForward = false) : carriesReports(carryReportsForward) {}

    void setHost(juce::AudioPlayHead* host) { hostPlayHead.store(host); }
    juce::AudioPlayHead* getHost() const { return hostPlayHead.load(); }

    juce::Optional<PositionInfo> getPosition() const override;

    // Before processing starts; a report made at another rate says nothing about this one's samples.
    void prepare(double sampleRate);
    // After every block, processed or bypassed: how far a carried report has moved.
    void blockProcessed(int samples);

private:
    PositionInfo carried() const;

    std::atomic<juce::AudioPlayHead*> hostPlayHead { nullptr };
    const bool carriesReports;

    // The last report and what has been processed since its block began; audio thread only.
    mutable juce::Optional<PositionInfo> lastReport;
    mutable int64_t samplesSinceReport = 0;
    double rate = 0.0;
};

} // namespace veld
