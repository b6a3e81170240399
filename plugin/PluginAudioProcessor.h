#pragma once

#include "editor/Artwork.h"
#include "plugin/HostPlayHead.h"
#include "plugin/HostViewSync.h"
#include "processor/AudioProcessor.h"
#include <memory>

namespace veld
{

// The processor as JUCE's format wrappers (VST, VST3, LV2, Standalone) create it: the product
// processor with its editor, reading the host's transport through a HostPlayHead, and telling the
// host the values it sets itself. Hosts show parameter values in their generic editors and
// automation lanes and write them when the user starts automating, so a host still showing the
// old program would bring it back with the next touch of a lane.
//
// VST3 hosts are told by JUCE's wrapper, as the build's patch to it has it: after the host's
// program change the controller takes every value and the host re-reads them, and after the
// host's own state load JUCE's controller does the same. The plug-in adds nothing there.
class PluginAudioProcessor : public AudioProcessor
{
public:
    PluginAudioProcessor();
    ~PluginAudioProcessor() override;

    void setPlayHead(juce::AudioPlayHead* host) override;
    bool hasEditor() const override { return true; }

    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // A bypassed block still takes in the host's report and moves a carried one on.
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

protected:
    juce::AudioProcessorEditor* createProductEditor() override;
    void programValuesApplied() override;

private:
    // On the message thread, after a program change or a state load: the values the host shows
    // are the plug-in's again, each format told the way it tells a value change from a user's
    // gesture, so that nothing is recorded as automation.
    void tellHostEveryValue();

    // JUCE's LV2 wrapper is the one that forgets the host's transport between reports.
    HostPlayHead playHead { wrapperType == wrapperType_LV2 };
    // For the formats whose hosts the plug-in tells itself (VST 2.4 and LV2).
    std::unique_ptr<HostViewSync> hostView;
    // Decoded while the host is still busy loading, ready for the first editor.
    juce::SharedResourcePointer<Artwork::DecodedPictures> pictures;
};

} // namespace veld
