/*
 * The host parameter stores its value in channel 0 of its output port through loadShared and
 * storeShared, because another thread may write it. stepIndex turns the stored 0 ... 1 value back
 * into a choice.
 */
#include "processor/Parameter.h"

#include "events/Event.h"
#include "dsp/SharedValue.h"
#include <algorithm>

namespace veld
{

Parameter::Parameter(AudioNode* parentNode, const juce::String& name, ParameterKind kindToUse, int32_t eventCodeToUse, int32_t stepCount)
    : AudioNode(parentNode), output(addOutput(1, 1, stepCount)), kind(kindToUse), eventCode(eventCodeToUse)
{
    output->name = name;
}

Parameter::~Parameter() = default;

float Parameter::getValue() const
{
    const float* value = output->getChannel(0);
    return value != nullptr ? loadShared(*value) : 0.0f;
}

void Parameter::storeValue(float value)
{
    if (float* target = output->getChannel(0))
        storeShared(*target, value);
}

int32_t Parameter::stepIndex() const
{
    // The port's rule, applied to the shared read of the value: another thread may be setting it.
    const auto steps = output->stepCount;
    // The small offset stops float rounding from pulling a choice down one step: with 11 steps,
    // choice 3 is stored as about 0.2727, and times 11 that can give 2.9999, which would truncate
    // to 2. The min then maps a value of 1 (index 11) to the last choice, 10. With 0 steps the
    // index is min(0, -1) = -1.
    const auto index = (int32_t) ((getValue() + 0.00001f) * (float) steps);
    return std::min(index, steps - 1);
}

WaveParameter::WaveParameter(AudioNode* parentNode, const juce::String& name, int32_t waveIndexToUse)
    : Parameter(parentNode, name, ParameterKind::wavePoint, ParameterCode::WavePointChanged, 0), waveIndex(waveIndexToUse)
{
}

} // namespace veld
