#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>

namespace veld
{

// Stands between a VST host and JUCE's VST wrapper. JUCE's dispatcher answers some capability
// queries on its own terms ("bypass", "supportsViewDpiScaling", "hasCockosExtensions", ...),
// takes soft bypass requests and writes program names of up to 24 bytes and a zero into the host's
// 24-byte field; the host sees the product's answers instead, and names of at most 23 bytes. An
// effect closed with its editor open has the editor closed first. Every other call goes to JUCE
// unchanged.
class VstHostLayer
{
public:
    // Takes over the dispatcher of an effect JUCE has just created and sets its flags to the
    // product's: replacing processing and program chunks, and an editor if the processor has one
    // (JUCE keeps that flag up to date from effOpen on). Null stays null.
    static AEffect* attach(AEffect* effect);

private:
    static intptr_t dispatch(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    static intptr_t programName(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    // JUCE's dispatcher is one function for every effect it creates.
    static std::atomic<AEffectDispatcherProc> juceDispatcher;
};

} // namespace veld
