#include "dsp/Chamberlin12Db.h"

namespace veld
{

namespace
{
    // Resonance above this would let the filter ring forever.
    constexpr float resonanceLimit = 0.99f;
    // Damping floor and the margin kept below the stability bound, both as single-precision values.
    constexpr double minimumDamping = (double) 0.01f;
    constexpr double stabilityMargin = (double) 0.01f;

    // One sample of one channel, in the order that keeps the filter stable.
    template <typename Tap>
    inline float step(double& low, double& high, double& band, float sample, double f, double q)
    {
        const double s = sample;
        low = low + f * band;
        high = s - low - q * band + recursionOffset;
        band = f * high + band;
        return (float) Tap::out(low, high, band);
    }
} // namespace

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
    lowL = bandL = 0.0;
    lowR = bandR = 0.0;
}

double Chamberlin12Db::dampingFor(float r)
{
    return r > resonanceLimit ? minimumDamping : (double) (1.0f - r);
}

double Chamberlin12Db::limitedFrequency(double f, double q)
{
    return f >= 2.0 - q ? 2.0 - q - stabilityMargin : f;
}

float Chamberlin12Db::staticResonance() const
{
    return hasSignal(*resonance) ? resonance->getChannel(0)[0] : 0.0f;
}

void Chamberlin12Db::process(int32_t n)
{
    if (n <= 0)
        return;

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

    double w = omega, f = frequencyCoefficient, q = damping;
    double unlimited = 0.0;

    if constexpr (! cutoffVaries)
    {
        w = cutoffOmega(*math, x[0]);
        unlimited = 2.0 * std::sin(w);
    }
    if constexpr (! resonanceVaries)
        q = dampingFor(staticResonance());
    if constexpr (! cutoffVaries && ! resonanceVaries)
        f = limitedFrequency(unlimited, q);

    double lowLeft = lowL, highLeft = highL, bandLeft = bandL;
    double lowRight = lowR, highRight = highR, bandRight = bandR;

    for (int32_t i = 0; i < n; ++i)
    {
        if constexpr (cutoffVaries)
        {
            w = cutoffOmega(*math, x[i]);
            unlimited = 2.0 * std::sin(w);
        }
        if constexpr (resonanceVaries)
            q = dampingFor(r[i]);
        if constexpr (cutoffVaries || resonanceVaries)
            f = limitedFrequency(unlimited, q);

        outL[i] = step<Tap>(lowLeft, highLeft, bandLeft, inL[i], f, q);
        outR[i] = step<Tap>(lowRight, highRight, bandRight, inR[i], f, q);
    }

    lowL = lowLeft, highL = highLeft, bandL = bandLeft;
    lowR = lowRight, highR = highRight, bandR = bandRight;
    omega = w, frequencyCoefficient = f, damping = q;
}

template class Chamberlin12DbTapped<LowTap>;
template class Chamberlin12DbTapped<HighTap>;
template class Chamberlin12DbTapped<BandTap>;
template class Chamberlin12DbTapped<NotchTap>;
template class Chamberlin12DbTapped<PeakTap>;

} // namespace veld
