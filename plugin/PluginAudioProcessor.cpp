#include "plugin/PluginAudioProcessor.h"
#include "editor/AudioEditor.h"

namespace veld
{

PluginAudioProcessor::PluginAudioProcessor()
{
    if (wrapperType == wrapperType_VST || wrapperType == wrapperType_LV2)
        hostView = std::make_unique<HostViewSync>([this] { tellHostEveryValue(); });
}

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

void PluginAudioProcessor::programValuesApplied()
{
    if (hostView != nullptr)
        hostView->valuesChanged();
}

void PluginAudioProcessor::tellHostEveryValue()
{
    const auto details = ChangeDetails().withProgramChanged(true);

    // A VST 2.4 host reads current values and records every value it is sent as automation; it
    // is asked to refresh its display instead.
    if (wrapperType == wrapperType_VST)
    {
        updateHostDisplay(details.withParameterInfoChanged(true));
        return;
    }

    // LV2: the wrapper reports each value flagged here in its next block, with the value it has
    // then, so a value the host sent in that block or before comes back as the host's.
    for (int32_t index = 0; index < getParameterCount(); ++index)
        sendParamChangeMessageToListeners(index, getParameterObject(index)->getValue());
    updateHostDisplay(details);
}

juce::AudioProcessorEditor* PluginAudioProcessor::createProductEditor() { return new AudioEditor(*this); }

} // namespace veld
