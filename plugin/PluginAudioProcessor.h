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

    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // A bypassed block still takes in the host's report and moves a carried one on.
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

protected:
    juce::AudioProcessorEditor* createProductEditor() override;

private:
    // JUCE's LV2 wrapper is the one that forgets the host's transport between reports.
    HostPlayHead playHead { wrapperType == wrapperType_LV2 };
    // Decoded while the host is still busy loading, ready for the first editor.
    juce::SharedResourcePointer<Artwork::DecodedPictures> pictures;
};

} // namespace veld
