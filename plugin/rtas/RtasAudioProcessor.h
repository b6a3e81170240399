#pragma once

#include "processor/AudioProcessor.h"

namespace veld
{

// The processor of MorvaneRtas: the product processor, which then installs the factory programs
// as Pro Tools settings files under settingsRoot (FactorySettings::systemRoot() when shipped).
class RtasAudioProcessor : public AudioProcessor
{
public:
    explicit RtasAudioProcessor(const juce::File& settingsRoot);

    bool hasEditor() const override { return true; }

protected:
    juce::AudioProcessorEditor* createProductEditor() override;
};

} // namespace veld
