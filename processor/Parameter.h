#pragma once

#include "dsp/AudioNode.h"
#include "processor/ParameterTable.h"

namespace veld
{

// A host parameter. Its value lives in sample 0 of its one-sample output port, so every node
// connected to the port reads the live value in place, without a copy or a notification.
class Parameter : public AudioNode
{
public:
    // The parent is the processor's root node, whose dispatcher and processing context the
    // parameter shares. The output port's buffer is allocated when the parameter is registered.
    Parameter(AudioNode* parentNode, const juce::String& name, ParameterKind kindToUse, int32_t eventCodeToUse, int32_t stepCount);
    ~Parameter() override;

    // The discrete choice the value encodes, or -1 for a continuous parameter.
    virtual int32_t stepIndex() const;

    // The value stored by the processor, 0 ... 1. Reads 0 while the port has no buffer yet.
    float getValue() const;
    // Stores without clamping or announcing: the processor does both (setParameterValue).
    void storeValue(float value);

    juce::String getName() const { return output->name; }
    int32_t getIndex() const { return output->parameterIndex; }
    int32_t getStepCount() const { return output->stepCount; }

    Port<float>* const output;
    const ParameterKind kind;
    const int32_t eventCode; // the event a change posts; 0 for none
};

// One coordinate or the type of one point of one drawn wave. Its buffer is allocated when it is
// first connected to its wave's input, so it stays unreadable until the graph is wired.
class WaveParameter : public Parameter
{
public:
    WaveParameter(AudioNode* parentNode, const juce::String& name, int32_t waveIndexToUse);

    int32_t stepIndex() const override { return 0; }

    const int32_t waveIndex; // 0 ... 9
};

} // namespace veld
