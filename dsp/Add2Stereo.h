#pragma once

#include "dsp/AudioNode.h"

namespace veld
{

// Sums two stereo signals; leaves the output's active flag alone.
class Add2Stereo : public AudioNode
{
public:
    explicit Add2Stereo(AudioNode* parentNode);

    void process(int32_t n) override;

    Port<float>* const inputA;  // 2 x 512
    Port<float>* const inputB;  // 2 x 512
    Port<float>* const output;  // 2 x 512
};

} // namespace veld
