#include "plugin/rtas/RtasAudioProcessor.h"

#include "editor/AudioEditor.h"
#include "plugin/rtas/FactorySettings.h"

namespace veld
{

RtasAudioProcessor::RtasAudioProcessor(const juce::File& settingsRoot)
{
    // The base has loaded program 0 by now.
    installFactorySettings(settingsRoot);
}

juce::AudioProcessorEditor* RtasAudioProcessor::createProductEditor() { return new AudioEditor(*this); }

} // namespace veld
