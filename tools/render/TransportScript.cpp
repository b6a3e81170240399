/*
 * Reads a transport script with one change per line, FRAME play|stop BPM POSITION SECONDS, where
 * '#' starts a comment and blank lines are skipped. The lines are checked in order and the first
 * bad one ends the parse with a message that names its line number. The changes come back in
 * rising frame order, starting at frame 0 and each on a multiple of the block size, so that the
 * render's play head can find the change in force with a binary search and a change always takes
 * effect between blocks.
 */
#include "TransportScript.h"

#include <cmath>
#include <cstdlib>

namespace veld::render
{

namespace
{
std::optional<double> readNumber(const juce::String& text)
{
    const auto utf8 = text.toStdString();
    char* end = nullptr;
    const double value = std::strtod(utf8.c_str(), &end);
    // No trimming is needed, as the fields are already split on whitespace; an empty field is
    // rejected outright.
    if (utf8.empty() || end != utf8.c_str() + utf8.size() || ! std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

std::optional<std::vector<TransportChange>> parseTransportScript(const juce::String& text, int blockSize, juce::String& error)
{
    std::vector<TransportChange> changes;
    juce::StringArray lines;
    lines.addLines(text);
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto where = "line " + juce::String(i + 1) + ": ";
        auto line = lines[i];
        // Everything from the first '#' is dropped, so a line holding only a comment is skipped.
        if (line.containsChar('#'))
            line = line.upToFirstOccurrenceOf("#", false, false);
        juce::StringArray fields;
        fields.addTokens(line, " \t", "");
        fields.removeEmptyStrings();
        if (fields.isEmpty())
            continue;
        if (fields.size() != 5)
        {
            error = where + "expected FRAME play|stop BPM POSITION SECONDS, not '" + line.trim() + "'";
            return std::nullopt;
        }

        TransportChange change;
        const auto frame = readNumber(fields[0]);
        // The 1e15 bound keeps the whole number exact when it is cast to int64_t.
        if (! frame || *frame != std::floor(*frame) || *frame < 0.0 || *frame > 1.0e15)
        {
            error = where + "frame must be a whole number of samples from 0, not '" + fields[0] + "'";
            return std::nullopt;
        }
        change.frame = (int64_t) *frame;
        // Frames must rise strictly: 0, 512, 512 stops at the third line.
        if (changes.empty() ? change.frame != 0 : change.frame <= changes.back().frame)
        {
            error = where + (changes.empty() ? "the first line must be at frame 0" : "frames must rise from line to line");
            return std::nullopt;
        }
        // blockSize comes from parseOptions, which keeps it from 1 to 65536; with 512, frame 1024
        // passes and 1000 fails.
        if (change.frame % blockSize != 0)
        {
            error = where + "frame " + fields[0] + " is not at a block boundary (blocks of " + juce::String(blockSize) + ")";
            return std::nullopt;
        }
        if (fields[1] != "play" && fields[1] != "stop")
        {
            error = where + "expected play or stop, not '" + fields[1] + "'";
            return std::nullopt;
        }
        change.playing = fields[1] == "play";
        const auto bpm = readNumber(fields[2]);
        if (! bpm || *bpm < 1.0 || *bpm > 999.0)
        {
            error = where + "tempo must be a number of beats per minute from 1 to 999, not '" + fields[2] + "'";
            return std::nullopt;
        }
        change.bpm = *bpm;
        // Position and time may be any finite numbers, negatives included.
        const auto position = readNumber(fields[3]), seconds = readNumber(fields[4]);
        if (! position || ! seconds)
        {
            error = where + "position and time must be numbers, not '" + fields[3] + "' and '" + fields[4] + "'";
            return std::nullopt;
        }
        change.position = *position;
        change.seconds = *seconds;
        changes.push_back(change);
    }
    // Text that is empty or only comments gives no changes and fails here.
    if (changes.empty())
    {
        error = "no transport lines";
        return std::nullopt;
    }
    return changes;
}

} // namespace veld::render
