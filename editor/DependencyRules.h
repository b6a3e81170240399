#pragma once

#include <cstdint>
#include <functional>

namespace veld
{

// Which controls have an effect in the current configuration: a filter that is off has no cutoff,
// a 6 dB filter no resonance, serial routing no filter volume or pan, an LFO without a wave no
// speed settings, and a beat-locked LFO no free speed. Plain rules over parameter steps; the editor
// greys out and hides what they say.
struct DependentStates
{
    struct Activity
    {
        int32_t parameterIndex;
        bool active;
    };

    // The controls of these parameters become active or greyed out.
    Activity activity[4] {};
    int count = 0;
    // The LFO (0 ... 3) whose "Show wave" button becomes visible or hidden; -1 for none.
    int showWaveLfo = -1;
    bool showWaveVisible = false;

    void add(int32_t parameterIndex, bool active) { activity[count++] = { parameterIndex, active }; }
};

// What a change of `changedIndex` decides; stepOf gives any parameter's current step.
DependentStates dependentStates(int32_t changedIndex, const std::function<int32_t(int32_t)>& stepOf);

} // namespace veld
