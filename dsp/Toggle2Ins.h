#pragma once

#include "dsp/AudioNode.h"

namespace veld
{

// Passes one of two stereo inputs on: inputA while its active flag is set, otherwise inputB.
// The copy always covers the whole buffers, whatever the chunk length.
class Toggle2Ins : public AudioNode
{
public:
    explicit Toggle2Ins(AudioNode* parentNode);

    void process(int32_t n) override;

    Port<float>* const inputA;  // 2 x 512
    Port<float>* const inputB;  // 2 x 512
    Port<float>* const output;  // 2 x 512
};

} // namespace veld
