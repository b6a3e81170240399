// The four entry points of MorvaneRtas; everything else in the module stays private.

#include "plugin/rtas/FactorySettings.h"
#include "plugin/rtas/RtasPlugIn.h"

#ifdef _WIN32
#define VELD_RTAS_EXPORT extern "C" __declspec(dllexport)
#else
#define VELD_RTAS_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VELD_RTAS_EXPORT int32_t WinPlugInOpen(void)
{
    juce::initialiseJuce_GUI();
    return 1;
}

VELD_RTAS_EXPORT void WinPlugInClose(void)
{
    juce::shutdownJuce_GUI();
}

VELD_RTAS_EXPORT const MorvaneRtasDescriptor* _PI_GetRoutineDescriptor(void)
{
    return &veld::RtasPlugIn::descriptor();
}

VELD_RTAS_EXPORT void* NewPlugIn(void)
{
    return new veld::RtasPlugIn(veld::FactorySettings::systemRoot());
}
