#include "dsp/SvfChain.h"

#include "dsp/Chamberlin12Db.h"
#include "dsp/PortSignal.h"

#include <algorithm>

namespace veld
{

using namespace kernel;

void SvfChain::add(Chamberlin12Db& stage)
{
    jassert(count < maxStages);
    stages[count++].node = &stage;
}

void SvfChain::begin(Stage& stage, const Stage* previous) const
{
    auto& node = *stage.node;
    stage.cutoff = node.cutoff->getChannel(0);
    stage.cutoffVaries = node.cutoff->isActive();
    stage.resonanceVaries = hasSignal(*node.resonance) && node.resonance->isActive();
    stage.resonance = stage.resonanceVaries ? node.resonance->getChannel(0) : nullptr;
    stage.sharesCutoff = stage.cutoffVaries && previous != nullptr && previous->cutoffVaries && previous->cutoff == stage.cutoff;
    stage.tap = node.tap;
    stage.left = node.left;
    stage.right = node.right;

    stage.w = node.omega, stage.f = node.frequencyCoefficient, stage.q = node.damping;
    stage.unlimited = 0.0;
    if (! stage.cutoffVaries)
    {
        stage.w = cutoffOmega(math.omegaBase, stage.cutoff[0]);
        stage.unlimited = svfFrequency(stage.w, referenceOmega(1.0f));
    }
    if (! stage.resonanceVaries)
        stage.q = svfDamping(node.staticResonance());
    if (! stage.cutoffVaries && ! stage.resonanceVaries)
        stage.f = svfLimitedFrequency(stage.unlimited, stage.q);
}

void SvfChain::end(const Stage& stage)
{
    auto& node = *stage.node;
    node.left = stage.left;
    node.right = stage.right;
    node.omega = stage.w, node.frequencyCoefficient = stage.f, node.damping = stage.q;
    node.unlimitedFrequency = stage.unlimited;
    node.resetIfRunaway();
}

void SvfChain::computeCoefficients(Stage& stage, const Stage* previous, int32_t start, int32_t length) const
{
    auto& block = stage.node->coefficients;
    const auto path = math.coefficientPath;
    const int32_t last = length - 1;

    // A stage whose coefficients stay still in a chain where others move gets them repeated.
    const double* unlimited = block.unlimited;
    if (! stage.cutoffVaries)
        std::fill_n(block.unlimited, length, stage.unlimited);
    else if (stage.sharesCutoff)
    {
        unlimited = previous->node->coefficients.unlimited;
        stage.w = previous->w, stage.unlimited = previous->unlimited;
    }
    else
    {
        computeCutoff(path, math.omegaBase, referenceOmega(1.0f), stage.cutoff + start, length, block.omega, block.unlimited);
        stage.w = block.omega[last], stage.unlimited = block.unlimited[last];
    }

    if (stage.resonanceVaries)
        computeDamping(path, stage.resonance + start, length, block.q);
    else
        std::fill_n(block.q, length, stage.q);

    computeLimited(path, unlimited, block.q, length, block.f);
    stage.q = block.q[last], stage.f = block.f[last];
}

template <int32_t stageCount, bool varying>
void SvfChain::run(int32_t n)
{
    Stage s[stageCount];
    for (int32_t k = 0; k < stageCount; ++k)
        s[k] = stages[k];

    const float* inL = s[0].node->input->getChannel(0);
    const float* inR = s[0].node->input->getChannel(1);
    float* outL = s[stageCount - 1].node->output->getChannel(0);
    float* outR = s[stageCount - 1].node->output->getChannel(1);

    // While anything moves, the coefficients of a stretch of samples are computed first, for all
    // of them together, and the recursions then only read them. Computing them a pair at a time
    // inside this loop, where they could fill the time the recursions wait on their own results,
    // was slower: the vector exp and sin are too large to be inlined here, and a call per pair
    // loads all their constants again.
    const int32_t stretch = varying ? CoefficientBlock::span : n;
    const double* fs[stageCount];
    const double* qs[stageCount];
    for (int32_t k = 0; k < stageCount; ++k)
        fs[k] = s[k].node->coefficients.f, qs[k] = s[k].node->coefficients.q;

    for (int32_t start = 0; start < n; start += stretch)
    {
        const int32_t length = std::min(stretch, n - start);
        if constexpr (varying)
            for (int32_t k = 0; k < stageCount; ++k)
                computeCoefficients(s[k], k > 0 ? &s[k - 1] : nullptr, start, length);

        for (int32_t i = start; i < start + length; ++i)
        {
            // Both inputs are read before anything is written: the last stage may run in place.
            float l = inL[i], r = inR[i];

#pragma GCC unroll 4
            for (int32_t k = 0; k < stageCount; ++k)
            {
                auto& stage = s[k];
                double f = stage.f, q = stage.q;
                if constexpr (varying)
                    f = fs[k][i - start], q = qs[k][i - start];
                l = svfStep(stage.tap, stage.left, l, f, q);
                r = svfStep(stage.tap, stage.right, r, f, q);
            }

            outL[i] = l;
            outR[i] = r;
        }
    }

    for (int32_t k = 0; k < stageCount; ++k)
        end(s[k]);
}

void SvfChain::process(int32_t n)
{
    if (n <= 0 || count == 0)
        return;

    bool varying = false;
    for (int32_t k = 0; k < count; ++k)
    {
        begin(stages[k], k > 0 ? &stages[k - 1] : nullptr);
        varying = varying || stages[k].cutoffVaries || stages[k].resonanceVaries;
    }

    switch (count * 2 + (varying ? 1 : 0))
    {
        case 2: run<1, false>(n); break;
        case 3: run<1, true>(n); break;
        case 4: run<2, false>(n); break;
        case 5: run<2, true>(n); break;
        case 6: run<3, false>(n); break;
        case 7: run<3, true>(n); break;
        case 8: run<4, false>(n); break;
        default: run<4, true>(n); break;
    }
}

} // namespace veld
