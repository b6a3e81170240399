#include "dsp/Chamberlin12Db.h"

#include <algorithm>
#include <cmath>

namespace veld
{

namespace
{
    // Resonance above this would let the filter ring forever.
    constexpr float resonanceLimit = 0.99f;
    // Damping floor and the margin kept below the stability bound, both as single-precision values.
    constexpr double minimumDamping = (double) 0.01f;
    constexpr double stabilityMargin = (double) 0.01f;
    // Some 400 dB above full scale: a state this large is a recursion that ran away.
    constexpr double runawayLevel = 1.0e20;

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

double Chamberlin12Db::frequencyFor(double w, double highest)
{
    // Past the Nyquist frequency 2 sin w falls again and, past the sample rate, turns negative,
    // which made the recursion diverge. The steps of AudioMath::filterSteps keep w low below
    // 44.1 kHz; should a rate below their range still take the cutoff law past the top it has at
    // 44.1 kHz (highest, from referenceOmega(1)), the cutoff stops rising there. At 44.1 kHz and
    // above no x <= 1 reaches that point, so there F is exactly 2 sin w.
    return 2.0 * std::sin(std::min(w, highest));
}

double Chamberlin12Db::limitedFrequency(double f, double q)
{
    return f >= 2.0 - q ? 2.0 - q - stabilityMargin : f;
}

float Chamberlin12Db::staticResonance() const
{
    return hasSignal(*resonance) ? resonance->getValue() : 0.0f;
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
    if (math->filterSteps == 1)
        runSteps<Tap, cutoffVaries, resonanceVaries, false>(n);
    else
        runSteps<Tap, cutoffVaries, resonanceVaries, true>(n);
}

template <typename Tap, bool cutoffVaries, bool resonanceVaries, bool severalSteps>
void Chamberlin12Db::runSteps(int32_t n)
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
        w = cutoffOmega(*math, x[0]);
        unlimited = frequencyFor(w * stepScale, highest);
    }
    if constexpr (! resonanceVaries)
        q = dampingFor(staticResonance());
    if constexpr (! cutoffVaries && ! resonanceVaries)
        f = limitedFrequency(unlimited, q);

    double previousUnlimited = unlimitedFrequency;
    double lowLeft = lowL, highLeft = highL, bandLeft = bandL;
    double lowRight = lowR, highRight = highR, bandRight = bandR;

    for (int32_t i = 0; i < n; ++i)
    {
        if constexpr (cutoffVaries)
        {
            w = cutoffOmega(*math, x[i]);
            unlimited = frequencyFor(w * stepScale, highest);
        }
        if constexpr (resonanceVaries)
            q = dampingFor(r[i]);
        if constexpr (cutoffVaries || resonanceVaries)
            f = limitedFrequency(unlimited, q);

        if constexpr (severalSteps)
        {
            // The steps of one sample hold its input and move the coefficient from the previous
            // sample's towards this one's, as a higher rate would; the last step takes exactly
            // this sample's F. The input is read before anything is written: a second stage runs
            // in place.
            const float left = inL[i], right = inR[i];
            float outLeft = 0.0f, outRight = 0.0f;
            for (int32_t s = 1; s <= steps; ++s)
            {
                const double fs = s == steps
                                      ? f
                                      : limitedFrequency(previousUnlimited + (unlimited - previousUnlimited) * (s * stepScale), q);
                outLeft = step<Tap>(lowLeft, highLeft, bandLeft, left, fs, q);
                outRight = step<Tap>(lowRight, highRight, bandRight, right, fs, q);
            }
            previousUnlimited = unlimited;
            outL[i] = outLeft;
            outR[i] = outRight;
        }
        else
        {
            outL[i] = step<Tap>(lowLeft, highLeft, bandLeft, inL[i], f, q);
            outR[i] = step<Tap>(lowRight, highRight, bandRight, inR[i], f, q);
        }
    }
    if constexpr (! severalSteps)
        previousUnlimited = unlimited;

    lowL = lowLeft, highL = highLeft, bandL = bandLeft;
    lowR = lowRight, highR = highRight, bandR = bandRight;
    omega = w, frequencyCoefficient = f, damping = q;
    unlimitedFrequency = previousUnlimited;

    // A state that is not a number, or has grown far past anything audio reaches, would keep the
    // filter silent or screaming for the rest of the session: start afresh with the next chunk.
    if (! (std::abs(lowL) < runawayLevel && std::abs(bandL) < runawayLevel && std::abs(lowR) < runawayLevel
           && std::abs(bandR) < runawayLevel))
        Chamberlin12Db::reset();
}

template class Chamberlin12DbTapped<LowTap>;
template class Chamberlin12DbTapped<HighTap>;
template class Chamberlin12DbTapped<BandTap>;
template class Chamberlin12DbTapped<NotchTap>;
template class Chamberlin12DbTapped<PeakTap>;

} // namespace veld
