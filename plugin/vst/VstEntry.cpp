#include "plugin/vst/VstHostLayer.h"

// JUCE's VST entry point; the build renames it and keeps it out of the exported symbols, so that
// hosts reach the effect through the product's layer only.
extern "C" AEffect* juceVstPluginMain(audioMasterCallback host);

#ifdef _WIN32
#define VELD_VST_EXPORT extern "C" __declspec(dllexport)
#else
#define VELD_VST_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Returns nothing when the host's version query fails: JUCE's entry point asks it first.
VELD_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    return veld::VstHostLayer::attach(juceVstPluginMain(host));
}
