#include "plugin/PluginAudioProcessor.h"
#include "editor/AudioEditor.h"

namespace veld
{

PluginAudioProcessor::~PluginAudioProcessor()
{
    // The play head goes before the base; nothing may reach it through the base from here on.
    AudioProcessor::setPlayHead(nullptr);
}

void PluginAudioProcessor::setPlayHead(juce::AudioPlayHead* host)
{
    playHead.setHost(host);
    AudioProcessor::setPlayHead(host != nullptr ? &playHead : nullptr);
}

juce::AudioProcessorEditor* PluginAudioProcessor::createProductEditor() { return new AudioEditor(*this); }

} // namespace veld
