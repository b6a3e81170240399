#pragma once

#include <cstdint>

namespace veld::identity
{

// A four-character code as hosts hold it in a 32-bit field: the first character is the most
// significant byte.
constexpr uint32_t fourCharCode(const char (&code)[5])
{
    return ((uint32_t) (uint8_t) code[0] << 24) | ((uint32_t) (uint8_t) code[1] << 16)
         | ((uint32_t) (uint8_t) code[2] << 8) | (uint32_t) (uint8_t) code[3];
}

// The product's identity in every host format. The build files repeat the names and codes for
// JUCE's wrappers; the host-level tests check that both agree.
constexpr const char* pluginName = "Morvane2";
constexpr const char* makerName = "Veldmark";
constexpr uint32_t pluginCode = fourCharCode("VMM2");
constexpr uint32_t manufacturerCode = fourCharCode("Vdmk");
constexpr int32_t wrapperVersionCode = 0x10000;
constexpr const char* productVersion = "2.2.4";

// VST 2.4
constexpr int32_t vstVersion = 2400;

// The RTAS registration.
constexpr const char* rtasPlugInNames = "Morvane2\nMorv"; // the name and its four-character short form
constexpr uint32_t rtasTypeId = fourCharCode("jcaa");
constexpr uint32_t rtasChunkType = fourCharCode("juce");

} // namespace veld::identity
