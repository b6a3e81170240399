#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace veld
{

// Stands between a VST host and JUCE's VST wrapper. JUCE's dispatcher answers some capability
// queries on its own terms ("bypass", "supportsViewDpiScaling", "hasCockosExtensions", ...),
// takes soft bypass requests and writes program names of up to 24 bytes and a zero into the host's
// 24-byte field; the host sees the product's answers instead, and names of at most 23 bytes. An
// effect closed with its editor open has the editor closed first. A sample rate set while the
// effect is on (some hosts do, without the suspend and resume VST 2.4 asks for; JUCE takes a rate
// only on resume) is applied at once, by a suspend and a resume on the host's calling thread, so
// the next block runs at it. Every other call goes to JUCE unchanged.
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
    static intptr_t sampleRate(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    static intptr_t mainsChanged(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    static intptr_t forward(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
    {
        return juceDispatcher.load()(effect, opcode, index, value, ptr, opt);
    }

    // JUCE's dispatcher is one function for every effect it creates.
    static std::atomic<AEffectDispatcherProc> juceDispatcher;

    // Each open effect's last rate and whether it is on. Touched only by the calls that set the
    // rate, switch the effect on or off or close it, none of which belongs to a block.
    struct RateState
    {
        AEffect* effect;
        float rate;
        bool on;
    };
    static std::mutex ratesLock;
    static std::vector<RateState> rates;
    // Under ratesLock.
    static RateState& rateStateOf(AEffect* effect);
    static void forgetRate(AEffect* effect);
};

} // namespace veld
