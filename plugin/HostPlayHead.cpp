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
        if (seconds.hasValue() && bpm.hasValue())
            position->setPpqPosition(*seconds * *bpm / 60.0);
    }

    return position;
}

} // namespace veld
