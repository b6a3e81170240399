#include "dsp/SvfChain.h"

#include "dsp/Chamberlin12Db.h"
#include "dsp/PortSignal.h"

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
    const double base = math.omegaBase;
    const double highest = referenceOmega(1.0f);

    for (int32_t i = 0; i < n; ++i)
    {
        // Both inputs are read before anything is written: the last stage may run in place.
        float l = inL[i], r = inR[i];

#pragma GCC unroll 4
        for (int32_t k = 0; k < stageCount; ++k)
        {
            auto& stage = s[k];
            if constexpr (varying)
            {
                if (stage.cutoffVaries)
                {
                    if (k > 0 && stage.sharesCutoff)
                    {
                        stage.w = s[k > 0 ? k - 1 : 0].w;
                        stage.unlimited = s[k > 0 ? k - 1 : 0].unlimited;
                    }
                    else
                    {
                        stage.w = cutoffOmega(base, stage.cutoff[i]);
                        stage.unlimited = svfFrequency(stage.w, highest);
                    }
                }
                if (stage.resonanceVaries)
                    stage.q = svfDamping(stage.resonance[i]);
                if (stage.cutoffVaries || stage.resonanceVaries)
                    stage.f = svfLimitedFrequency(stage.unlimited, stage.q);
            }
            l = svfStep(stage.tap, stage.left, l, stage.f, stage.q);
            r = svfStep(stage.tap, stage.right, r, stage.f, stage.q);
        }

        outL[i] = l;
        outR[i] = r;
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
