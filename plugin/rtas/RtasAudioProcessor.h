#pragma once

#include "editor/Artwork.h"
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

private:
    // Decoded while the host is still busy loading, ready for the first editor.
    juce::SharedResourcePointer<Artwork::DecodedPictures> pictures;
};

} // namespace veld
