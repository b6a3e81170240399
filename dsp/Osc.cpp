#include "dsp/Osc.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <xsimd/xsimd.hpp>

namespace veld
{

// "3 Bars (12/4)" is 392, not 384: kept as the product has always played it.
const int32_t Osc::loopLengths[loopLengthCount] = {
    1, 2, 4, 8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 392, 512, 1024, 2048, 4096
};

namespace
{
constexpr double period = Osc::periodLength;
using Doubles = xsimd::batch<double, xsimd::sse2>;

// Below this frequency (44100 / periodLength) level 0 is fine enough; each doubling above it selects the
// next coarser level. The same thresholds apply at every sample rate.
constexpr float levelZeroLimit = 5.38330078125f;

// A setting the product left unconnected reads as 0.
float valueOf(const Port<float>* port)
{
    return port->getChannel(0) != nullptr ? port->getValue() : 0.0f;
}

int32_t stepIndexOf(const Port<float>* port)
{
    return port->getChannel(0) != nullptr ? port->stepIndex() : 0;
}
} // namespace

Osc::Osc(AudioNode* parentNode)
    : AudioNode(parentNode)
{
    enable = addInput(1, 1);
    levels = addInput(1, waveLevelsLength);
    slopes = addInput(1, waveLevelsLength);
    cubicA = addInput(1, waveLevelsLength);
    cubicB = addInput(1, waveLevelsLength);
    cubicC = addInput(1, waveLevelsLength);
    interpolation = addInput(1, 1, choiceCount<Interpolation>());
    speedType = addInput(1, 1, choiceCount<SpeedType>());
    speed = addInput(1, 1);
    loopLength = addInput(1, 1, loopLengthCount);
    output = addOutput(1, maxBlockLength);
    for (auto* table : { levels, slopes, cubicA, cubicB, cubicC })
        table->reserveLinks();
    // Written from the first chunk on, whether or not a consumer is connected yet.
    output->allocateBuffers();
}

Osc::~Osc() = default;

void Osc::updateRateAndPhase()
{
    if (stepIndexOf(speedType) == (int32_t) SpeedType::beat)
    {
        const int32_t length = loopLengths[stepIndexOf(loopLength)];
        frequency = math->tempo / (length * 1.875);
        const double cycles = math->songPosition * 32.0 / length;
        // std::trunc equals the truncation to a 32-bit integer wherever that is defined.
        phase = std::fmod((cycles - std::trunc(cycles)) * period, period);
    }
    else
    {
        const float exponent = valueOf(speed) * 18.0f;
        frequency = std::pow(2.0, (double) exponent) * 0.02;
        phase = std::fmod(std::fmod(frequency * math->songTime, 1.0) * period, period);
    }

    // A song position or time so large that the products above overflow leaves no phase to
    // derive; start the period over rather than index the tables with a NaN.
    if (! std::isfinite(phase))
        phase = 0.0;

    while (phase < 0.0)
        phase += period;
    // A tiny negative fraction rounds up to a whole period here; keep the phase inside the period.
    if (phase >= period)
        phase -= period;

    const auto g = (float) frequency;
    level = g < levelZeroLimit ? 0 : std::min(10, (int32_t) (std::log(g / levelZeroLimit) * oneOverLn2));
    increment = frequency * math->tableStep;
}

void Osc::process(int32_t n)
{
    const auto state = (int32_t) valueOf(enable);
    if (state == 0)
    {
        output->setActive(false);
        position.publish(0.0, false);
        return;
    }
    if (state != 1)
        return;

    const float* level0 = levels->getChannel(0);
    const float* slope0 = slopes->getChannel(0);
    const float* a0 = cubicA->getChannel(0);
    const float* b0 = cubicB->getChannel(0);
    const float* c0 = cubicC->getChannel(0);
    if (level0 == nullptr || slope0 == nullptr || a0 == nullptr || b0 == nullptr || c0 == nullptr)
    {
        // Switched on before a wave was bound: nothing to play.
        output->setActive(false);
        position.publish(0.0, false);
        return;
    }

    updateRateAndPhase();
    position.publish(phase / period, math->isPlaying());

    const int32_t stride = math->powersOfTwo[level];
    // A power of two, so multiplying by its inverse gives exactly the quotient, without a division
    // per sample.
    const double inverseStride = 1.0 / stride;
    const int32_t offset = math->levelOffset[level];
    const float* lv = level0 + offset;
    const float* sl = slope0 + offset;
    const float* ca = a0 + offset;
    const float* cb = b0 + offset;
    const float* cc = c0 + offset;
    float* out = output->getChannel(0);

    // The phase of every sample first: a chain of additions, each waiting on the one before. The
    // table reads after it wait on nothing and run two samples at a time.
    for (int32_t s = 0; s < n; ++s)
    {
        phases[s] = phase;
        phase += increment;
        if (phase >= period)
        {
            phase -= period;
            // Only a rate above the sample rate wraps more than once per sample. The remainder is
            // exact, as each subtraction was, but takes one step however high the host's tempo.
            if (phase >= period)
                phase = std::fmod(phase, period);
        }
    }

    switch (static_cast<Interpolation>(stepIndexOf(interpolation)))
    {
        case Interpolation::none:
            for (int32_t s = 0; s < n; ++s)
                out[s] = lv[(int32_t) phases[s] / stride];
            break;
        case Interpolation::linear:
            for (int32_t s = 0; s < n; ++s)
            {
                const double t = phases[s] * inverseStride;
                const auto i = (int32_t) t;
                const double u = t - i;
                out[s] = (float) (sl[i] * u + lv[i]);
            }
            break;
        default:
        {
            // Two samples at a time in SSE2 lanes, which halves the conversions between integers,
            // floats and doubles that bound this loop. The same operations on the same doubles
            // give the same bits as one sample at a time.
            int32_t s = 0;
            const Doubles lanesInverseStride(inverseStride);
            for (; s + 2 <= n; s += 2)
            {
                const Doubles t = Doubles::load_unaligned(phases + s) * lanesInverseStride;
                const __m128i i = _mm_cvttpd_epi32(t);
                const Doubles u = t - Doubles(_mm_cvtepi32_pd(i));
                const int32_t i0 = _mm_cvtsi128_si32(i), i1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i, 1));
                const auto pair = [i0, i1](const float* table) { return Doubles(_mm_cvtps_pd(_mm_setr_ps(table[i0], table[i1], 0.0f, 0.0f))); };
                const Doubles value = ((pair(ca) * u + pair(cb)) * u + pair(cc)) * u + pair(lv);
                _mm_storel_pi(reinterpret_cast<__m64*>(out + s), _mm_cvtpd_ps(value));
            }
            for (; s < n; ++s)
            {
                const double t = phases[s] * inverseStride;
                const auto i = (int32_t) t;
                const double u = t - i;
                out[s] = (float) (((ca[i] * u + cb[i]) * u + cc[i]) * u + lv[i]);
            }
            break;
        }
    }

    output->setActive(true);
}

} // namespace veld
