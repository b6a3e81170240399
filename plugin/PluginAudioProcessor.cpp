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

void PluginAudioProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    playHead.prepare(sampleRate);
    AudioProcessor::prepareToPlay(sampleRate, samplesPerBlock);
}

void PluginAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    AudioProcessor::processBlock(buffer, midi);
    playHead.blockProcessed(buffer.getNumSamples());
}

void PluginAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    playHead.getPosition();
    AudioProcessor::processBlockBypassed(buffer, midi);
    playHead.blockProcessed(buffer.getNumSamples());
}

juce::AudioProcessorEditor* PluginAudioProcessor::createProductEditor() { return new AudioEditor(*this); }

} // namespace veld
