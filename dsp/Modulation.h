#pragma once

#include "dsp/Add2Stereo.h"
#include "dsp/AudioNode.h"
#include "dsp/ModulationTerms.h"
#include "dsp/ParameterSmoother.h"

namespace veld
{

// Turns a cutoff parameter and four LFO depths into a filter's cutoff control. The modulation is
// multiplicative and the result is limited to 1 from above only.
class MorvaneCutoffModulation : public AudioNode
{
public:
    explicit MorvaneCutoffModulation(AudioNode* parentNode);

    void process(int32_t n) override;

    Port<float>* base;                  // 1 x 1, the parameter 0 ... 1
    Port<float>* modulation[lfoCount];  // 1 x 512 each, the LFO signals; may stay unconnected
    Port<float>* amount[lfoCount];      // 1 x 1 each, 0.5 means none; may stay unconnected
    Port<float>* output;                // 1 x 512; active only while a term modulates
};

// The resonance control is made exactly like the cutoff control.
class MorvaneResonanceModulation : public MorvaneCutoffModulation
{
public:
    using MorvaneCutoffModulation::MorvaneCutoffModulation;
};

// Applies a volume parameter (0.5 is unity, 1 is +6 dB) and four LFO depths to a stereo signal.
class MorvaneVolumeModulation : public AudioNode
{
public:
    explicit MorvaneVolumeModulation(AudioNode* parentNode);

    void process(int32_t n) override;

    Port<float>* input;                 // 2 x 512
    Port<float>* modulation[lfoCount];  // 1 x 512 each; may stay unconnected
    Port<float>* amount[lfoCount];      // 1 x 1 each, 0 means none; may stay unconnected
    Port<float>* gain;                  // 1 x 1, the volume parameter 0 ... 1
    Port<float>* output;                // 2 x 512; its active flag is left alone
};

// Applies a pan parameter (0.5 is the centre) and four additive LFO depths to a stereo signal,
// with a constant-power law that keeps unity gain at the centre.
class MorvanePanModulation : public AudioNode
{
public:
    explicit MorvanePanModulation(AudioNode* parentNode);

    void process(int32_t n) override;

    Port<float>* input;                 // 2 x 512
    Port<float>* modulation[lfoCount];  // 1 x 512 each; may stay unconnected
    Port<float>* amount[lfoCount];      // 1 x 1 each, 0.5 means none; may stay unconnected
    Port<float>* pan;                   // 1 x 1, the pan parameter 0 ... 1
    Port<float>* output;                // 2 x 512; its active flag is left alone
};

} // namespace veld
