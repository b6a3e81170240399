#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <vector>

namespace veld::render
{

// One line of a transport script: from output frame `frame` on, the host reports playing or
// stopped at `bpm`, at quarter note `position` and time `seconds` at that frame.
struct TransportChange
{
    int64_t frame = 0;
    bool playing = true;
    double bpm = 120.0;
    double position = 0.0;
    double seconds = 0.0;
};

// Reads a script of lines "FRAME play|stop BPM POSITION SECONDS" ('#' starts a comment). The first
// line is at frame 0, frames rise and lie on block boundaries, since a host reports the transport
// once per block. On failure returns nothing and sets error to a one-line message.
std::optional<std::vector<TransportChange>> parseTransportScript(const juce::String& text, int blockSize, juce::String& error);

} // namespace veld::render
