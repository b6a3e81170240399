#include "dsp/ParameterSmoother.h"

#include "dsp/FilterKernel.h"
#include "dsp/PortSignal.h"

#include <algorithm>

namespace veld
{

ParameterSmoother::ParameterSmoother(AudioNode* parentNode, float smoothingToUse)
    : AudioNode(parentNode),
      value(addInput(1, 1)),
      signal(addInput(1, maxBlockLength)),
      output(addOutput(1, maxBlockLength)),
      smoothing(smoothingToUse)
{
}

void ParameterSmoother::process(int32_t n)
{
    if (n <= 0)
        return;

    float* out = output->getChannel(0);

    if (hasSignal(*value))
    {
        out[0] = value->getValue();
        output->setActive(false);
        return;
    }

    const float* in = signal->getChannel(0);
    if (! signal->isActive())
    {
        out[0] = in[0];
        output->setActive(false);
        return;
    }

    // At 44.1 kHz the corner (about 4150 Hz) lies far below the Nyquist frequency; at low sample
    // rates it comes close to it and the smoother stops smoothing, so that a modulated cutoff moves
    // the state-variable filter's coefficient at audio rate, which rings the filter up until it
    // overflows. Below 44.1 kHz the corner therefore keeps the fraction of the sample rate it has
    // at 44.1 kHz; at 44.1 kHz and above this is exactly exp(-2 omega).
    const double c = kernel::onePoleCoefficient(
        std::min(kernel::cutoffOmega(math->omegaBase, smoothing), kernel::referenceOmega(smoothing)));
    double s[3] = { stages[0], stages[1], stages[2] };
    for (int32_t i = 0; i < n; ++i)
        out[i] = kernel::smootherStep(s, in[i], c);
    std::copy_n(s, 3, stages);
    output->setActive(true);
}

} // namespace veld
