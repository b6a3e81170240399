#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <vector>

namespace veld::render
{

// One "--set INDEX=VALUE": the parameter is named by its index or by its exact name.
struct ParameterSetting
{
    juce::String parameter;
    float value = 0.0f;
};

struct RenderOptions
{
    juce::File stateFile;
    std::optional<int> program;
    std::vector<ParameterSetting> settings;
    double tempo = 120.0;
    double position = 0.0;
    bool stopped = false;
    int blockSize = 512;
    // When above 0, the song position is reported in whole ticks of 1 / ticksPerQuarterNote quarter
    // note, rounded to the nearest, as hosts that count in ticks do (Ardour: 1920).
    int ticksPerQuarterNote = 0;
    // A host transport that changes during the render, read from a script (TransportScript.h);
    // it takes the place of the tempo, position, stopped and ticks options.
    juce::File transportFile;
    juce::File saveStateFile;
    double demoSeconds = 8.0;
    bool listPrograms = false;
    bool listParameters = false;
    juce::File input;  // none: render the demo
    juce::File output;
};

// Parses the command line (without the program name). On failure returns nothing and sets error
// to a one-line message.
std::optional<RenderOptions> parseOptions(const juce::StringArray& args, juce::String& error);

extern const char* const usage;

} // namespace veld::render
