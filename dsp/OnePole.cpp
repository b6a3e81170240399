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

namespace
{
    inline float onePoleStep(double& state, float sample, double c, bool lowPass)
    {
        const double s = sample;
        state = s * (1.0 - c) + c * state + recursionOffset;
        return lowPass ? (float) state : sample - (float) state;
    }
} // namespace

void OnePole::run(int32_t n, bool lowPass)
{
    if (n <= 0)
        return;

    const float* x = cutoff->getChannel(0);
    const float* inL = input->getChannel(0);
    const float* inR = input->getChannel(1);
    float* outL = output->getChannel(0);
    float* outR = output->getChannel(1);
    double left = stateL, right = stateR;

    if (cutoff->isActive())
    {
        for (int32_t i = 0; i < n; ++i)
        {
            const double c = onePoleCoefficient(*math, x[i]);
            outL[i] = onePoleStep(left, inL[i], c, lowPass);
            outR[i] = onePoleStep(right, inR[i], c, lowPass);
        }
    }
    else
    {
        const double c = onePoleCoefficient(*math, x[0]);
        for (int32_t i = 0; i < n; ++i)
        {
            outL[i] = onePoleStep(left, inL[i], c, lowPass);
            outR[i] = onePoleStep(right, inR[i], c, lowPass);
        }
    }

    stateL = left;
    stateR = right;
}

} // namespace veld
