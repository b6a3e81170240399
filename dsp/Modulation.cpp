/*
 * Builds the modulated cutoff, volume and pan signals from one parameter and the LFO terms that
 * take part in the chunk. Each process() reads its parameter once per chunk and collects the terms
 * with ModulationTerms. Without terms it takes a fast path: cutoff writes one constant sample and
 * clears its output's active flag, while volume and pan copy the input or scale it by a fixed
 * gain. With terms, withCount picks a loop specialised on the term count. Volume and pan run their
 * SSE2 lane helpers first and finish the leftover samples one at a time with the same arithmetic.
 */
#include "dsp/Modulation.h"

#include <algorithm>
#include <cmath>
#include <xsimd/xsimd.hpp>

namespace veld
{

namespace
{
    // Each LFO gets a full-block signal input and a one-sample depth input, so index k of both
    // arrays refers to the same LFO.
    void addLfoInputs(AudioNode& node, Port<float>* (&modulation)[lfoCount], Port<float>* (&amount)[lfoCount])
    {
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            modulation[k] = node.addInput(1, maxBlockLength);
            amount[k] = node.addInput(1, 1);
        }
    }

    inline float clampUnit(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

    // At the centre, position 0.5, each gain is sqrt(0.5) times squareRootOfTwo, which is 1. The
    // squared gains sum to 2 at every position, which keeps the power constant.
    inline float leftGain(float position) { return std::sqrt(1.0f - position) * squareRootOfTwo; }
    inline float rightGain(float position) { return std::sqrt(position) * squareRootOfTwo; }

    // The modulated pan of four samples at a time. The compiler leaves the one-sample loop scalar
    // (its clamp's comparisons may not be speculated), so the lanes are written out: the same
    // operations in the same order, each clamp picking as std::max and std::min pick, and a square
    // root that is exact either way, so every sample is the same bit for bit.
    using Floats = xsimd::batch<float, xsimd::sse2>;

    template <int32_t terms>
    int32_t panLanes(const ModulationTerms& t, float p, const float* inL, const float* inR, float* outL, float* outR, int32_t n)
    {
        const Floats zero(0.0f), one(1.0f), half(0.5f), root(squareRootOfTwo);
        int32_t i = 0;
        // Only whole groups of Floats::size samples run here. The return value is where the scalar
        // tail resumes: with n = 10 and four lanes, it is 8.
        for (; i + (int32_t) Floats::size <= n; i += (int32_t) Floats::size)
        {
            Floats sum = Floats(t.depth[0]) * Floats::load_unaligned(t.signal[0] + i);
            for (int32_t k = 1; k < terms; ++k)
                sum += Floats(t.depth[k]) * Floats::load_unaligned(t.signal[k] + i);
            Floats position = (Floats(p) + sum) * half + half;
            position = xsimd::select(position < zero, zero, position);
            position = xsimd::select(one < position, one, position);
            (xsimd::sqrt(one - position) * root * Floats::load_unaligned(inL + i)).store_unaligned(outL + i);
            (xsimd::sqrt(position) * root * Floats::load_unaligned(inR + i)).store_unaligned(outR + i);
        }
        return i;
    }

    // The modulated volume of four samples at a time, written out for the same reason: the
    // compiler leaves the one-sample loop scalar, as it cannot rule out that the six buffers
    // overlap. The same operations in the same order give the same bits.
    template <int32_t terms>
    int32_t volumeLanes(const ModulationTerms& t, float g, const float* inL, const float* inR, float* outL, float* outR, int32_t n)
    {
        const Floats one(1.0f);
        int32_t i = 0;
        for (; i + (int32_t) Floats::size <= n; i += (int32_t) Floats::size)
        {
            Floats product = one + Floats(t.depth[0]) * Floats::load_unaligned(t.signal[0] + i);
            for (int32_t k = 1; k < terms; ++k)
                product *= one + Floats(t.depth[k]) * Floats::load_unaligned(t.signal[k] + i);
            const Floats f = Floats(g) * product;
            (f * Floats::load_unaligned(inL + i)).store_unaligned(outL + i);
            (f * Floats::load_unaligned(inR + i)).store_unaligned(outR + i);
        }
        return i;
    }
} // namespace

//==============================================================================
MorvaneCutoffModulation::MorvaneCutoffModulation(AudioNode* parentNode) : AudioNode(parentNode)
{
    base = addInput(1, 1);
    addLfoInputs(*this, modulation, amount);
    output = addOutput(1, maxBlockLength);
}

void MorvaneCutoffModulation::process(int32_t n)
{
    // A chunk with no samples leaves the output buffer and its active flag untouched.
    if (n <= 0)
        return;

    const float b = base->getValue();
    const ModulationTerms terms(modulation, amount, ModulationTerms::bipolar);
    float* out = output->getChannel(0);

    if (terms.count == 0)
    {
        // Constant for the chunk: consumers read sample 0 only.
        out[0] = b;
        output->setActive(false);
        return;
    }

    // The modulation is multiplicative and has no lower limit. With base 0.6 and one term of depth
    // 0.5, a signal of 1 gives min(0.6 * 1.5, 1) = 0.9, and a signal of -1 gives 0.3.
    terms.withCount([&](auto count) {
        for (int32_t i = 0; i < n; ++i)
            out[i] = std::min(b * terms.product<decltype(count)::value>(i), 1.0f);
    });
    // Active, so consumers read every sample instead of sample 0.
    output->setActive(true);
}

//==============================================================================
MorvaneVolumeModulation::MorvaneVolumeModulation(AudioNode* parentNode) : AudioNode(parentNode)
{
    input = addInput(2, maxBlockLength);
    addLfoInputs(*this, modulation, amount);
    gain = addInput(1, 1);
    output = addOutput(2, maxBlockLength);
}

void MorvaneVolumeModulation::process(int32_t n)
{
    if (n <= 0)
        return;

    // Doubling makes the parameter value 0.5 give unity gain, and 1 give twice the amplitude.
    const float g = gain->getValue() * 2.0f;
    const ModulationTerms terms(modulation, amount, ModulationTerms::unipolar);
    const float* inL = input->getChannel(0);
    const float* inR = input->getChannel(1);
    float* outL = output->getChannel(0);
    float* outR = output->getChannel(1);

    if (terms.count == 0)
    {
        // Exact unity gain copies the input buffers rather than multiplying by 1.
        if (g == 1.0f)
        {
            output->copyBuffersFrom(*input);
            return;
        }
        for (int32_t i = 0; i < n; ++i)
        {
            outL[i] = g * inL[i];
            outR[i] = g * inR[i];
        }
        return;
    }

    terms.withCount([&](auto count) {
        // The lanes cover the first multiple of four samples. The scalar loop picks up at the
        // returned index with the same operation order, so both paths produce identical samples.
        for (int32_t i = volumeLanes<decltype(count)::value>(terms, g, inL, inR, outL, outR, n); i < n; ++i)
        {
            const float f = g * terms.product<decltype(count)::value>(i);
            outL[i] = f * inL[i];
            outR[i] = f * inR[i];
        }
    });
}

//==============================================================================
MorvanePanModulation::MorvanePanModulation(AudioNode* parentNode) : AudioNode(parentNode)
{
    input = addInput(2, maxBlockLength);
    addLfoInputs(*this, modulation, amount);
    pan = addInput(1, 1);
    output = addOutput(2, maxBlockLength);
}

void MorvanePanModulation::process(int32_t n)
{
    if (n <= 0)
        return;

    // Maps the pan range 0 ... 1 onto -1 ... 1, so that 0.5 becomes 0, the centre.
    const float p = pan->getValue() * 2.0f - 1.0f;
    const ModulationTerms terms(modulation, amount, ModulationTerms::bipolar);
    const float* inL = input->getChannel(0);
    const float* inR = input->getChannel(1);
    float* outL = output->getChannel(0);
    float* outR = output->getChannel(1);

    if (terms.count == 0)
    {
        // At the centre without modulation, both gains are exactly 1, so the input is copied.
        if (p == 0.0f)
        {
            output->copyBuffersFrom(*input);
            return;
        }
        // For example, with pan 0.75: p = 0.5, the position is 0.75, gL = sqrt(0.25) * sqrt(2) ≈
        // 0.707 and gR = sqrt(0.75) * sqrt(2) ≈ 1.225.
        const float position = clampUnit(p * 0.5f + 0.5f);
        const float gL = leftGain(position);
        const float gR = rightGain(position);
        for (int32_t i = 0; i < n; ++i)
        {
            outL[i] = gL * inL[i];
            outR[i] = gR * inR[i];
        }
        return;
    }

    terms.withCount([&](auto count) {
        for (int32_t i = panLanes<decltype(count)::value>(terms, p, inL, inR, outL, outR, n); i < n; ++i)
        {
            // The terms add to p before the clamp, so modulation pushing past an edge holds the
            // signal fully left or fully right.
            const float position = clampUnit((p + terms.sum<decltype(count)::value>(i)) * 0.5f + 0.5f);
            outL[i] = leftGain(position) * inL[i];
            outR[i] = rightGain(position) * inR[i];
        }
    });
}

} // namespace veld
