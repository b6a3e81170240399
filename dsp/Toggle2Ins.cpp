/*
 * Copies one of two stereo inputs into the output each chunk, chosen by inputA's active flag.
 */
#include "dsp/Toggle2Ins.h"

namespace veld
{

Toggle2Ins::Toggle2Ins(AudioNode* parentNode)
    : AudioNode(parentNode),
      inputA(addInput(2, maxBlockLength)),
      inputB(addInput(2, maxBlockLength)),
      output(addOutput(2, maxBlockLength))
{
}

void Toggle2Ins::process(int32_t n)
{
    if (n <= 0)
        return;

    // Nothing checks inputB's flag: it is copied even when it is inactive.
    output->copyBuffersFrom(inputA->isActive() ? *inputA : *inputB);
}

} // namespace veld
