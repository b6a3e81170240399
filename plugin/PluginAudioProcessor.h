#pragma once

#include "editor/Artwork.h"
#include "plugin/HostPlayHead.h"
#include "processor/AudioProcessor.h"

namespace veld
{

// The processor as JUCE's format wrappers (VST, VST3, LV2, Standalone) create it: the product
// processor with its editor, reading the host's transport through a HostPlayHead.
class PluginAudioProcessor : public AudioProcessor
{
public:
    PluginAudioProcessor() = default;
    ~PluginAudioProcessor() override;

    void setPlayHead(juce::AudioPlayHead* host) override;
    bool hasEditor() const override { return true; }

protected:
    juce::AudioProcessorEditor* createProductEditor() override;

private:
    HostPlayHead playHead;
    // Decoded while the host is still busy loading, ready for the first editor.
    juce::SharedResourcePointer<Artwork::DecodedPictures> pictures;
};

} // namespace veld
