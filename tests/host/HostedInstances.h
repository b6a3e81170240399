#pragma once

// The product's VST3 and LV2 builds as JUCE's plug-in hosting sees them, for the tests that host
// them: creating an instance, finding the product's parameters among the host's, and reading the
// product's document out of a hosted LV2 instance's state.

#include "processor/DocumentFormat.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <map>
#include <memory>
#include <vector>

namespace veld::test
{

constexpr int hostedParameterCount = 1284;
constexpr int hostedBlockSize = 512;
inline const char* const lv2Uri = "urn:veldmark:morvane2";

// An instance of the plug-in the format finds in the file or under the identifier, prepared at
// 44.1 kHz for blocks of 512; null when the format finds none.
inline std::unique_ptr<juce::AudioPluginInstance> createInstance(juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, fileOrIdentifier);
    if (found.isEmpty())
        return {};
    juce::String error;
    auto instance = format.createInstanceFromDescription(*found[0], 44100.0, hostedBlockSize, error);
    if (instance != nullptr)
        instance->prepareToPlay(44100.0, hostedBlockSize);
    return instance;
}

#if JUCE_PLUGINHOST_LV2
// The built LV2 bundle: a host scans the folder of bundles, then knows the plug-in by its URI.
inline std::unique_ptr<juce::AudioPluginInstance> createLv2Instance(juce::LV2PluginFormat& format)
{
    const auto folder = juce::File(VELD_LV2_BUNDLE).getParentDirectory();
    format.searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), true, false);
    return createInstance(format, lv2Uri);
}
#endif

// The host's parameters by the product's index. JUCE's LV2 host lists them in its own order, each
// known by its URI ending ":p<index>"; its VST3 host numbers them as the plug-in does, with the
// program (and bypass) parameters after them.
inline std::map<int, juce::AudioProcessorParameter*> parametersByIndex(juce::AudioPluginInstance& instance)
{
    std::map<int, juce::AudioProcessorParameter*> result;
    const auto& parameters = instance.getParameters();
    for (int position = 0; position < parameters.size(); ++position)
    {
        auto* parameter = parameters[position];
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String();
        if (! id.containsChar(':'))
        {
            if (position < hostedParameterCount)
                result[position] = parameter;
            continue;
        }
        const auto name = id.fromLastOccurrenceOf(":", false, false);
        if (name.length() > 1 && name.startsWithChar('p') && name.substring(1).containsOnly("0123456789"))
            result[name.substring(1).getIntValue()] = parameter;
    }
    return result;
}

// The host's number of the program with this name, or -1. lilv orders an LV2 instance's presets as
// it likes, and another instance's maybe otherwise.
inline int programNamed(juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (int program = 0; program < instance.getNumPrograms(); ++program)
        if (instance.getProgramName(program) == name)
            return program;
    return -1;
}

// The product's document out of a hosted LV2 instance's state: JUCE's wrapper keeps it as one
// base64 string property.
inline juce::MemoryBlock savedLv2Document(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation(state);
    const auto turtle = state.toString();
    const auto afterKey = turtle.fromFirstOccurrenceOf("urn:veldmark:morvane2:StateString>", false, false);
    const auto text = afterKey.fromFirstOccurrenceOf("\"", false, false).upToFirstOccurrenceOf("\"", false, false);
    juce::MemoryBlock document;
    document.fromBase64Encoding(text);
    return document;
}

// The values of one program record of a current-version document; empty if it holds none.
inline std::vector<float> programValues(const juce::MemoryBlock& document, int program)
{
    namespace format = veld::DocumentFormat;
    std::vector<float> values;
    if (document.getSize() < format::documentSize(format::currentVersion))
        return values;
    const auto* record = static_cast<const uint8_t*>(document.getData()) + format::recordOffset(format::currentVersion, program);
    for (int index = 0; index < hostedParameterCount; ++index)
        values.push_back(format::readValue(record, index));
    return values;
}

// The values of the program record with the given name; empty if there is none.
inline std::vector<float> programValues(const juce::MemoryBlock& document, const juce::String& name)
{
    namespace format = veld::DocumentFormat;
    if (document.getSize() < format::documentSize(format::currentVersion))
        return {};
    for (int program = 0; program < format::programCount; ++program)
    {
        const auto* record = static_cast<const char*>(document.getData()) + format::recordOffset(format::currentVersion, program);
        const auto* text = record + format::nameOffset;
        if (juce::String::fromUTF8(text, (int) strnlen(text, format::nameSize)) == name)
            return programValues(document, program);
    }
    return {};
}

} // namespace veld::test
