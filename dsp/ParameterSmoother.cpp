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

bool ParameterSmoother::smoothsThisChunk() const
{
    return ! hasSignal(*value) && signal->isActive();
}

double ParameterSmoother::coefficient() const
{
    // At 44.1 kHz the corner (about 4150 Hz) lies far below the Nyquist frequency; at low sample
    // rates it comes close to it and the smoother stops smoothing, so that a modulated cutoff moves
    // the state-variable filter's coefficient at audio rate, which rings the filter up until it
    // overflows. Below 44.1 kHz the corner therefore keeps the fraction of the sample rate it has
    // at 44.1 kHz; at 44.1 kHz and above this is exactly exp(-2 omega).
    return kernel::onePoleCoefficient(
        std::min(kernel::cutoffOmega(math->omegaBase, smoothing), kernel::referenceOmega(smoothing)));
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

    const double c = coefficient();
    double s[3] = { stages[0], stages[1], stages[2] };
    for (int32_t i = 0; i < n; ++i)
        out[i] = kernel::smootherStep(s, in[i], c);
    std::copy_n(s, 3, stages);
    output->setActive(true);
}

void ParameterSmoother::processSideBySide(ParameterSmoother& a, ParameterSmoother& b, int32_t n)
{
    if (n <= 0 || ! a.smoothsThisChunk() || ! b.smoothsThisChunk())
    {
        a.process(n);
        b.process(n);
        return;
    }

    const double ca = a.coefficient(), cb = b.coefficient();
    double sa[3] = { a.stages[0], a.stages[1], a.stages[2] };
    double sb[3] = { b.stages[0], b.stages[1], b.stages[2] };
    const float* inA = a.signal->getChannel(0);
    const float* inB = b.signal->getChannel(0);
    float* outA = a.output->getChannel(0);
    float* outB = b.output->getChannel(0);
    for (int32_t i = 0; i < n; ++i)
    {
        // Both inputs are read before anything is written, whatever the buffers share.
        const float xa = inA[i], xb = inB[i];
        outA[i] = kernel::smootherStep(sa, xa, ca);
        outB[i] = kernel::smootherStep(sb, xb, cb);
    }
    std::copy_n(sa, 3, a.stages);
    std::copy_n(sb, 3, b.stages);
    a.output->setActive(true);
    b.output->setActive(true);
}

} // namespace veld
