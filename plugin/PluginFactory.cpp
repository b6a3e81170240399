#include "plugin/PluginAudioProcessor.h"

// Every format JUCE wraps (VST, VST3, LV2, Standalone) creates the same product processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new veld::PluginAudioProcessor();
}
