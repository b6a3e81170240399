#include "dsp/Chamberlin12Db.h"

#include "dsp/SvfChain.h"

#include <algorithm>
#include <cmath>

namespace veld
{

namespace
{
    // Some 400 dB above full scale: a state this large is a recursion that ran away.
    constexpr double runawayLevel = 1.0e20;
} // namespace

using namespace kernel;

Chamberlin12Db::Chamberlin12Db(AudioNode* parentNode)
    : Filter(parentNode),
      cutoff(addInput(1, maxBlockLength)),
      resonance(addInput(1, maxBlockLength)),
      input(addInput(2, maxBlockLength)),
      output(addOutput(2, maxBlockLength))
{
}

void Chamberlin12Db::reset()
{
    // The high-pass values are recomputed before they are used.
    left.low = left.band = 0.0;
    right.low = right.band = 0.0;
}

float Chamberlin12Db::staticResonance() const
{
    return hasSignal(*resonance) ? resonance->getValue() : 0.0f;
}

void Chamberlin12Db::process(int32_t n)
{
    if (n <= 0)
        return;

    if (math->filterSteps == 1)
    {
        SvfChain chain(*math);
        chain.add(*this);
        chain.process(n);
        return;
    }

    const bool cutoffVaries = cutoff->isActive();
    const bool resonanceVaries = hasSignal(*resonance) && resonance->isActive();

    if (cutoffVaries && resonanceVaries)
        processBothVarying(n);
    else if (cutoffVaries)
        processCutoffVarying(n);
    else if (resonanceVaries)
        processResonanceVarying(n);
    else
        processStatic(n);
}

template <typename Tap, bool cutoffVaries, bool resonanceVaries>
void Chamberlin12Db::run(int32_t n)
{
    const float* x = cutoff->getChannel(0);
    const float* r = resonanceVaries ? resonance->getChannel(0) : nullptr;
    const float* inL = input->getChannel(0);
    const float* inR = input->getChannel(1);
    float* outL = output->getChannel(0);
    float* outR = output->getChannel(1);

    // Below 44.1 kHz each sample takes several steps of the recursion (AudioMath::filterSteps),
    // with the omega of one step; at 44.1 kHz and above it takes one, with omega unchanged.
    const int32_t steps = math->filterSteps;
    const double stepScale = 1.0 / steps;
    const double highest = referenceOmega(1.0f);

    double w = omega, f = frequencyCoefficient, q = damping;
    double unlimited = 0.0;

    if constexpr (! cutoffVaries)
    {
        w = cutoffOmega(math->omegaBase, x[0]);
        unlimited = svfFrequency(w * stepScale, highest);
    }
    if constexpr (! resonanceVaries)
        q = svfDamping(staticResonance());
    if constexpr (! cutoffVaries && ! resonanceVaries)
        f = svfLimitedFrequency(unlimited, q);

    double previousUnlimited = unlimitedFrequency;
    SvfState stateL = left, stateR = right;

    for (int32_t i = 0; i < n; ++i)
    {
        if constexpr (cutoffVaries)
        {
            w = cutoffOmega(math->omegaBase, x[i]);
            unlimited = svfFrequency(w * stepScale, highest);
        }
        if constexpr (resonanceVaries)
            q = svfDamping(r[i]);
        if constexpr (cutoffVaries || resonanceVaries)
            f = svfLimitedFrequency(unlimited, q);

        // The steps of one sample hold its input and move the coefficient from the previous
        // sample's towards this one's, as a higher rate would; the last step takes exactly
        // this sample's F. The input is read before anything is written: a second stage runs
        // in place.
        const float inLeft = inL[i], inRight = inR[i];
        float outLeft = 0.0f, outRight = 0.0f;
        for (int32_t s = 1; s <= steps; ++s)
        {
            const double fs = s == steps
                                  ? f
                                  : svfLimitedFrequency(previousUnlimited + (unlimited - previousUnlimited) * (s * stepScale), q);
            outLeft = svfStep<Tap>(stateL, inLeft, fs, q);
            outRight = svfStep<Tap>(stateR, inRight, fs, q);
        }
        previousUnlimited = unlimited;
        outL[i] = outLeft;
        outR[i] = outRight;
    }
    left = stateL;
    right = stateR;
    omega = w, frequencyCoefficient = f, damping = q;
    unlimitedFrequency = previousUnlimited;

    resetIfRunaway();
}

void Chamberlin12Db::resetIfRunaway()
{
    // A state that is not a number, or has grown far past anything audio reaches, would keep the
    // filter silent or screaming for the rest of the session: start afresh with the next chunk.
    if (! (std::abs(left.low) < runawayLevel && std::abs(left.band) < runawayLevel && std::abs(right.low) < runawayLevel
           && std::abs(right.band) < runawayLevel))
        Chamberlin12Db::reset();
}

template class Chamberlin12DbTapped<kernel::LowTap>;
template class Chamberlin12DbTapped<kernel::HighTap>;
template class Chamberlin12DbTapped<kernel::BandTap>;
template class Chamberlin12DbTapped<kernel::NotchTap>;
template class Chamberlin12DbTapped<kernel::PeakTap>;

} // namespace veld
