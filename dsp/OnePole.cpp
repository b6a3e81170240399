/*
 * Runs a one-pole recursion on each stereo channel, keeping its state in doubles across chunks.
 * The low-pass and high-pass subclasses share this code and differ only in the flag they pass to
 * run().
 */
#include "dsp/OnePole.h"

namespace veld
{

OnePole::OnePole(AudioNode* parentNode)
    : Filter(parentNode),
      cutoff(addInput(1, maxBlockLength)),
      input(addInput(2, maxBlockLength)),
      output(addOutput(2, maxBlockLength))
{
}

void OnePole::reset()
{
    stateL = 0.0;
    stateR = 0.0;
}

void OnePole::run(int32_t n, bool lowPass)
{
    if (n <= 0)
        return;

    const float* x = cutoff->getChannel(0);
    const float* inL = input->getChannel(0);
    const float* inR = input->getChannel(1);
    float* outL = output->getChannel(0);
    float* outR = output->getChannel(1);
    // The state is advanced on local copies and stored back once after the chunk.
    double left = stateL, right = stateR;

    // An active cutoff may change every sample, so the coefficient is recomputed per sample. An
    // inactive cutoff is constant for the chunk: only its sample 0 is read, and the coefficient is
    // computed once.
    if (cutoff->isActive())
    {
        for (int32_t i = 0; i < n; ++i)
        {
            const double c = kernel::onePoleCoefficient(kernel::cutoffOmega(math->omegaBase, x[i]));
            outL[i] = kernel::onePoleFilter(left, inL[i], c, lowPass);
            outR[i] = kernel::onePoleFilter(right, inR[i], c, lowPass);
        }
    }
    else
    {
        const double c = kernel::onePoleCoefficient(kernel::cutoffOmega(math->omegaBase, x[0]));
        for (int32_t i = 0; i < n; ++i)
        {
            outL[i] = kernel::onePoleFilter(left, inL[i], c, lowPass);
            outR[i] = kernel::onePoleFilter(right, inR[i], c, lowPass);
        }
    }

    stateL = left;
    stateR = right;
}

} // namespace veld
