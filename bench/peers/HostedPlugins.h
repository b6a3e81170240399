#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>
#include <string>
#include <vector>

namespace veld
{
class AudioProcessor;
}

namespace veld::bench
{

// Loads VST3 bundles and LV2 plug-ins through JUCE's own hosting code, as a new user's host would.
class PluginLoader
{
public:
    // lv2Folders: folders searched for LV2 bundles besides the standard ones (~/.lv2, /usr/lib/lv2, ...).
    explicit PluginLoader(const juce::StringArray& lv2Folders);

    // A VST3 bundle by path, or an LV2 plug-in by URI; nullptr (with the reason in `error`) if it
    // does not load.
    std::unique_ptr<juce::AudioPluginInstance> loadVst3(const juce::String& bundle, double sampleRate, int blockSize, juce::String& error);
    std::unique_ptr<juce::AudioPluginInstance> loadLv2(const juce::String& uri, double sampleRate, int blockSize, juce::String& error);

private:
    std::unique_ptr<juce::AudioPluginInstance> load(juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier,
                                                    double sampleRate, int blockSize, juce::String& error);

    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
};

// One control of another maker's plug-in: its port symbol (the parameter ID JUCE gives it) and
// either a number in the control's own unit or the label of one of its choices.
struct PeerSetting
{
    const char* id;
    float value;
    const char* label = nullptr;
};

// Sets the controls and lets the plug-in take them in (a run of no samples). False, with the
// missing IDs in `error`, if a control is not there.
bool applyPeerSettings(juce::AudioPluginInstance& plugin, const std::vector<PeerSetting>& settings, std::string& error);

// Gives a hosted build of the product every parameter value of `source`. JUCE's LV2 host sends
// at most 8 kB of parameter changes per run and drops the rest, so the values go in several runs
// of no samples, a few dozen at a time. False if a parameter is missing.
bool copyProductParameters(AudioProcessor& source, juce::AudioPluginInstance& plugin, std::string& error);

// What a plug-in does to noise: whether the output differs from the input at all, and how far
// the band above 8 kHz is down (dB, positive = quieter).
struct FilteringCheck
{
    bool differs = false;
    double highBandDropDb = 0.0;
    bool finite = true;
};

FilteringCheck checkFiltering(juce::AudioProcessor& processor, double sampleRate, int blockSize);

} // namespace veld::bench
