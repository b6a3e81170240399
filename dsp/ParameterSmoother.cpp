#include "dsp/ParameterSmoother.h"

#include "dsp/Filter.h"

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
    const double c = std::exp(-2.0 * std::min(cutoffOmega(*math, smoothing), referenceOmega(smoothing)));
    double s1 = stage1, s2 = stage2, s3 = stage3;
    for (int32_t i = 0; i < n; ++i)
    {
        const double s = in[i];
        s1 = s * (1.0 - c) + c * s1 + recursionOffset;
        s2 = c * s2 + s1 * (1.0 - c);
        s3 = s2 * (1.0 - c) + c * s3;
        out[i] = s3 < 0.0 ? 0.0f : (float) s3;
    }
    stage1 = s1;
    stage2 = s2;
    stage3 = s3;
    output->setActive(true);
}

} // namespace veld
