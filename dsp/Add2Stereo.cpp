/*
 * Adds two stereo inputs sample by sample into a stereo output, one channel at a time, for the
 * first n samples of a chunk.
 */
#include "dsp/Add2Stereo.h"

namespace veld
{

Add2Stereo::Add2Stereo(AudioNode* parentNode)
    : AudioNode(parentNode),
      inputA(addInput(2, maxBlockLength)),
      inputB(addInput(2, maxBlockLength)),
      output(addOutput(2, maxBlockLength))
{
}

void Add2Stereo::process(int32_t n)
{
    for (int32_t channel = 0; channel < 2; ++channel)
    {
        const float* a = inputA->getChannel(channel);
        const float* b = inputB->getChannel(channel);
        float* out = output->getChannel(channel);
        // Only the first n samples are written; the rest of the output keeps its earlier values.
        for (int32_t i = 0; i < n; ++i)
            out[i] = b[i] + a[i];
    }
}

} // namespace veld
