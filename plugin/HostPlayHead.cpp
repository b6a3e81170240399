/*
 * HostPlayHead wraps the host's play head, read from an atomic pointer, and fills in the PPQ
 * position from seconds and tempo when the host leaves it out. With carriesReports set, it keeps
 * the last report and extrapolates from it when the host returns nothing, using the samples
 * counted by blockProcessed. prepare clears that memory when the sample rate changes.
 */
#include "plugin/HostPlayHead.h"

namespace veld
{

juce::Optional<juce::AudioPlayHead::PositionInfo> HostPlayHead::getPosition() const
{
    auto* host = hostPlayHead.load();
    if (host == nullptr)
        return {};

    auto position = host->getPosition();
    if (position.hasValue() && ! position->getPpqPosition().hasValue())
    {
        const auto seconds = position->getTimeInSeconds();
        const auto bpm = position->getBpm();
        // Example: 2 s at 120 bpm gives 2 × 120 / 60 = 4 quarter notes.
        if (seconds.hasValue() && bpm.hasValue())
            position->setPpqPosition(*seconds * *bpm / 60.0);
    }

    // Without carrying, nothing is remembered and an empty host answer stays empty.
    if (! carriesReports)
        return position;

    if (position.hasValue())
    {
        lastReport = position;
        // Counting restarts at each fresh report, so the extrapolation never adds up several gaps.
        samplesSinceReport = 0;
        return position;
    }

    if (lastReport.hasValue())
        return carried();

    return {};
}

juce::AudioPlayHead::PositionInfo HostPlayHead::carried() const
{
    auto position = *lastReport;
    // A stopped transport, no samples since the report, or no known rate returns the report
    // unchanged.
    if (! position.getIsPlaying() || samplesSinceReport == 0 || rate <= 0.0)
        return position;

    // From the report, not summed block by block: the samples a host that reports every block
    // would give, worked out as such hosts work them out.
    const auto n = (double) samplesSinceReport;
    if (const auto seconds = position.getTimeInSeconds())
        position.setTimeInSeconds(*seconds + n / rate);
    if (const auto samples = position.getTimeInSamples())
        position.setTimeInSamples(*samples + samplesSinceReport);
    const auto ppq = position.getPpqPosition();
    const auto bpm = position.getBpm();
    if (ppq.hasValue() && bpm.hasValue())
        position.setPpqPosition(*ppq + n * *bpm / (60.0 * rate));
    return position;
}

void HostPlayHead::prepare(double sampleRate)
{
    // A report's sample-based extrapolation no longer fits a new rate, so it is dropped.
    if (sampleRate != rate)
        lastReport.reset();
    rate = sampleRate;
}

void HostPlayHead::blockProcessed(int samples)
{
    // Counts only while carrying; zero or negative block sizes are ignored.
    if (carriesReports && samples > 0)
        samplesSinceReport += samples;
}

} // namespace veld
