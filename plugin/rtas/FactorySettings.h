#pragma once

#include "processor/Document.h"

#include <juce_core/juce_core.h>

namespace veld
{

// Writes the 32 factory programs as Pro Tools plug-in settings files into
// root/Digidesign/DAE/Plug-In Settings/Morvane2, one file per program, "01 Make A Move.tfx" ...
// "32 Init.tfx", each read-only. Stops at the first file that already exists (an earlier run wrote
// it and those after it); skips a file it cannot write. Reports nothing. Touches only the file
// system and a factory document of its own.
//
// The shipped product passes FactorySettings::systemRoot(); tests pass a folder of their own.
void installFactorySettings(const juce::File& root);

// The settings file format, and where the files go.
class FactorySettings
{
public:
    static constexpr int32_t headerSize = 56;
    static constexpr int32_t nameFieldSize = 32;
    static constexpr int32_t fileSize = headerSize + (int32_t) Document::documentSize;

    // The system's common program files folder. Where a system has none, a shared application-data
    // folder that system documents: /Library/Application Support on macOS; elsewhere
    // /usr/local/share, the first system-wide data folder on freedesktop systems.
    static juce::File systemRoot();

    static juce::File folder(const juce::File& root);

    // "NN name.tfx" for program 0 ... 31, NN being the program number from 01.
    static juce::String fileName(int32_t program, const juce::String& programName);

    // The 56-byte header for the program of this name, followed by the document's image.
    static juce::MemoryBlock fileContent(const Document& document, const juce::String& programName);
};

} // namespace veld
