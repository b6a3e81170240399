#include "plugin/vst/VstHostLayer.h"

#include "plugin/vst/VstCapabilities.h"

#include <algorithm>
#include <cstring>

// The product is built against its own VST 2.4 interface only; JUCE's wrapper in this target
// finds the header through the same include path as this file.
#if ! defined(VELD_VST2_INTERFACE)
#error "A VST 2 interface header from outside the project was found before plugin/vst2sdk"
#endif

namespace veld
{

namespace
{
    // The host's program name field holds 24 bytes with the terminating zero.
    constexpr size_t programNameBytes = 23;

    // The longest start of a UTF-8 text that fits into maximumBytes and ends on a whole character.
    size_t wholeCharacters(const char* text, size_t maximumBytes)
    {
        size_t length = std::strlen(text);
        if (length <= maximumBytes)
            return length;

        length = maximumBytes;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        return length;
    }
} // namespace

std::atomic<AEffectDispatcherProc> VstHostLayer::juceDispatcher { nullptr };
std::mutex VstHostLayer::ratesLock;
std::vector<VstHostLayer::RateState> VstHostLayer::rates;

AEffect* VstHostLayer::attach(AEffect* effect)
{
    if (effect == nullptr)
        return nullptr;

    juceDispatcher.store(effect->dispatcher);
    effect->dispatcher = &VstHostLayer::dispatch;

    // JUCE would also claim silence in stop (the resonant filters ring on) and double precision
    // when a processor offers it (this one does not).
    effect->flags = (effect->flags & effFlagsHasEditor) | effFlagsCanReplacing | effFlagsProgramChunks;
    return effect;
}

intptr_t VstHostLayer::dispatch(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode)
    {
        case effCanDo:
            return VstCapabilities::answer(static_cast<const char*>(ptr));

        case effGetProgramName:
        case effGetProgramNameIndexed:
            return programName(effect, opcode, index, value, ptr, opt);

        case effSetBypass:
            // The product answers "bypass" with no, so a host that asks anyway bypasses by itself.
            return 0;

        case effSetSampleRate:
            return sampleRate(effect, opcode, index, value, ptr, opt);

        case effMainsChanged:
            return mainsChanged(effect, opcode, index, value, ptr, opt);

        case effClose:
            forgetRate(effect);
            // A host may close the effect with its editor still open. JUCE's effClose then takes
            // the editor down while its own message thread is already running again beside it,
            // which paints into the window being destroyed; its effEditClose holds that thread
            // back until the editor is gone (and does nothing without an editor).
            forward(effect, effEditClose, 0, 0, nullptr, 0.0f);
            return forward(effect, opcode, index, value, ptr, opt);

        default:
            return forward(effect, opcode, index, value, ptr, opt);
    }
}

VstHostLayer::RateState& VstHostLayer::rateStateOf(AEffect* effect)
{
    for (auto& state : rates)
        if (state.effect == effect)
            return state;
    return rates.push_back({ effect, 0.0f, false }), rates.back();
}

void VstHostLayer::forgetRate(AEffect* effect)
{
    const std::lock_guard<std::mutex> lock(ratesLock);
    rates.erase(std::remove_if(rates.begin(), rates.end(), [&](const RateState& r) { return r.effect == effect; }), rates.end());
}

intptr_t VstHostLayer::sampleRate(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    const auto result = forward(effect, opcode, index, value, ptr, opt);

    bool prepareAgain;
    {
        const std::lock_guard<std::mutex> lock(ratesLock);
        auto& state = rateStateOf(effect);
        prepareAgain = state.on && state.rate != opt;
        state.rate = opt;
    }
    // Outside the lock: JUCE's resume may call the host, and the host may call back.
    if (prepareAgain)
    {
        forward(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
        forward(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    }
    return result;
}

intptr_t VstHostLayer::mainsChanged(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    {
        const std::lock_guard<std::mutex> lock(ratesLock);
        rateStateOf(effect).on = value != 0;
    }
    return forward(effect, opcode, index, value, ptr, opt);
}

intptr_t VstHostLayer::programName(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (ptr == nullptr)
        return juceDispatcher.load()(effect, opcode, index, value, ptr, opt);

    // JUCE writes up to 24 bytes and a zero; a separator program's name fills all 24.
    char name[64] = {};
    const auto result = juceDispatcher.load()(effect, opcode, index, value, name, opt);

    const size_t length = wholeCharacters(name, programNameBytes);
    auto* destination = static_cast<char*>(ptr);
    std::memcpy(destination, name, length);
    destination[length] = 0;
    return result;
}

} // namespace veld
