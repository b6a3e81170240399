/*
 * Maps one changed parameter to the controls whose activity it decides, reading current steps
 * through the caller's stepOf; a change of anything but the routing, a filter type or an LFO's
 * wave or speed type yields an empty result with no LFO chosen.
 */
#include "editor/DependencyRules.h"
#include "dsp/Choices.h"
#include "processor/ParameterTable.h"

namespace veld
{

namespace
{
using namespace ParameterIndex;

template <typename Choice>
constexpr int32_t step(Choice choice) { return static_cast<int32_t>(choice); }

void routingRule(int32_t routing, DependentStates& states)
{
    // In serial routing the first filter feeds the second, so only the master stage mixes.
    const bool parallel = routing == step(FilterRouting::parallel);
    for (int32_t index : { filter1Vol, filter1Pan, filter2Vol, filter2Pan })
        states.add(index, parallel);
}

void filterTypeRule(int32_t filter, int32_t type, DependentStates& states)
{
    states.add(filter == 0 ? filter1Cutoff : filter2Cutoff, type != step(FilterType::off));
    // Resonance stays active only for types whose step lies above hp6's, whereas cutoff greys out
    // only when the filter is off.
    states.add(filter == 0 ? filter1Res : filter2Res, type > step(FilterType::hp6));
}

void lfoRule(int32_t lfo, const std::function<int32_t(int32_t)>& stepOf, DependentStates& states)
{
    // Both steps are read fresh whichever of the two changed, so all three speed controls are
    // decided again each time; e.g. a wave that is not off with speed type beat leaves loop length
    // active and speed greyed out.
    const bool hasWave = stepOf(lfoWave(lfo)) != step(LfoWave::off);
    const bool beat = stepOf(lfoSpeedType(lfo)) == step(SpeedType::beat);
    states.add(lfoSpeedType(lfo), hasWave);
    states.add(lfoLoopLength(lfo), hasWave && beat);
    states.add(lfoSpeed(lfo), hasWave && ! beat);
    states.showWaveLfo = lfo;
    states.showWaveVisible = hasWave;
}
} // namespace

DependentStates dependentStates(int32_t changedIndex, const std::function<int32_t(int32_t)>& stepOf)
{
    DependentStates states;
    if (changedIndex == filterRouting)
        routingRule(stepOf(filterRouting), states);
    else if (changedIndex == filter1Type || changedIndex == filter2Type)
        filterTypeRule(changedIndex == filter1Type ? 0 : 1, stepOf(changedIndex), states);
    else
        for (int32_t lfo = 0; lfo < lfoCount; ++lfo)
            if (changedIndex == lfoWave(lfo) || changedIndex == lfoSpeedType(lfo))
                lfoRule(lfo, stepOf, states);
    return states;
}

} // namespace veld
