#include "dsp/SvfChain.h"

#include "dsp/Chamberlin12Db.h"
#include "dsp/PortSignal.h"
#include "dsp/SvfStereo.h"

#include <algorithm>
#include <type_traits>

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
        auto& still = node.stillCutoff;
        const float x = stage.cutoff[0];
        if (x != still.x || math.omegaBase != still.omegaBase)
        {
            still.omega = cutoffOmega(math.omegaBase, x);
            still.unlimited = svfFrequency(still.omega, referenceOmega(1.0f));
            still.x = x, still.omegaBase = math.omegaBase;
        }
        stage.w = still.omega;
        stage.unlimited = still.unlimited;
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
    auto& block = *stage.block;
    const auto path = math.coefficientPath;
    const int32_t last = length - 1;

    // A stage whose coefficients stay still in a chain where others move gets them repeated.
    const double* unlimited = block.unlimited;
    if (! stage.cutoffVaries)
        std::fill_n(block.unlimited, length, stage.unlimited);
    else if (stage.sharesCutoff)
    {
        unlimited = previous->block->unlimited;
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

// One chain's stages, copied out of their nodes for the length of a call so that the loop keeps
// their states and coefficients close at hand.
template <int32_t stageCount, bool varying>
struct SvfChain::RunningChain
{
    explicit RunningChain(SvfChain* chainToRun) : chain(*chainToRun)
    {
        for (int32_t k = 0; k < stageCount; ++k)
        {
            s[k] = chain.stages[k];
            fs[k] = s[k].block->f, qs[k] = s[k].block->q;
            states[k] = stereo(s[k].left, s[k].right);
        }
        inL = s[0].node->input->getChannel(0);
        inR = s[0].node->input->getChannel(1);
        outL = s[stageCount - 1].node->output->getChannel(0);
        outR = s[stageCount - 1].node->output->getChannel(1);
    }

    void computeCoefficients(int32_t start, int32_t length)
    {
        for (int32_t k = 0; k < stageCount; ++k)
            chain.computeCoefficients(s[k], k > 0 ? &s[k - 1] : nullptr, start, length);
    }

    // Both channels of a sample, the offset-th of its stretch, through every stage.
    void filter(float& l, float& r, int32_t offset)
    {
        Stereo x = stereoOfFloats(l, r);
#pragma GCC unroll 4
        for (int32_t k = 0; k < stageCount; ++k)
        {
            Stereo f(s[k].f), q(s[k].q);
            if constexpr (varying)
                f = Stereo(fs[k][offset]), q = Stereo(qs[k][offset]);
            x = svfRecursion(s[k].tap, states[k], x, f, q);
            // The next stage reads this one's float output; the last is rounded once, as it is stored.
            if (k + 1 < stageCount)
                x = roundedToFloats(x);
        }
        storeFloats(x, l, r);
    }

    void finish()
    {
        for (int32_t k = 0; k < stageCount; ++k)
        {
            split(states[k], s[k].left, s[k].right);
            end(s[k]);
        }
    }

    SvfChain& chain;
    Stage s[stageCount];
    StereoSvfState states[stageCount]; // both channels of each stage, in lanes
    const double* fs[stageCount];
    const double* qs[stageCount];
    const float* inL;
    const float* inR;
    float* outL;
    float* outR;
};

template <int32_t aCount, int32_t bCount, bool varying>
void SvfChain::run(SvfChain& a, SvfChain* b, int32_t n)
{
    struct NoChain
    {
        explicit NoChain(SvfChain*) {}
    };
    RunningChain<aCount, varying> first(&a);
    std::conditional_t<(bCount > 0), RunningChain<bCount, varying>, NoChain> second(b);

    // While anything moves, the coefficients of a stretch of samples are computed first, for all
    // of them together, and the recursions then only read them. Computing them a pair at a time
    // inside this loop, where they could fill the time the recursions wait on their own results,
    // was slower: the vector exp and sin are too large to be inlined here, and a call per pair
    // loads all their constants again.
    const int32_t stretch = varying ? CoefficientBlock::span : n;

    for (int32_t start = 0; start < n; start += stretch)
    {
        const int32_t length = std::min(stretch, n - start);
        if constexpr (varying)
        {
            first.computeCoefficients(start, length);
            if constexpr (bCount > 0)
                second.computeCoefficients(start, length);
        }

        for (int32_t i = start; i < start + length; ++i)
        {
            // All inputs are read before anything is written: the last stage may run in place.
            float l = first.inL[i], r = first.inR[i];
            first.filter(l, r, i - start);
            if constexpr (bCount > 0)
            {
                float lb = second.inL[i], rb = second.inR[i];
                second.filter(lb, rb, i - start);
                second.outL[i] = lb;
                second.outR[i] = rb;
            }
            first.outL[i] = l;
            first.outR[i] = r;
        }
    }

    first.finish();
    if constexpr (bCount > 0)
        second.finish();
}

bool SvfChain::begin(int32_t firstBlock)
{
    bool varying = false;
    for (int32_t k = 0; k < count; ++k)
    {
        stages[k].block = &blocks[firstBlock + k];
        begin(stages[k], k > 0 ? &stages[k - 1] : nullptr);
        varying = varying || stages[k].cutoffVaries || stages[k].resonanceVaries;
    }
    return varying;
}

void SvfChain::process(int32_t n)
{
    if (n <= 0 || count == 0)
        return;

    const bool varying = begin(0);
    switch (count * 2 + (varying ? 1 : 0))
    {
        case 2: run<1, 0, false>(*this, nullptr, n); break;
        case 3: run<1, 0, true>(*this, nullptr, n); break;
        case 4: run<2, 0, false>(*this, nullptr, n); break;
        case 5: run<2, 0, true>(*this, nullptr, n); break;
        case 6: run<3, 0, false>(*this, nullptr, n); break;
        case 7: run<3, 0, true>(*this, nullptr, n); break;
        case 8: run<4, 0, false>(*this, nullptr, n); break;
        default: run<4, 0, true>(*this, nullptr, n); break;
    }
}

void SvfChain::processSideBySide(SvfChain& a, SvfChain& b, int32_t n)
{
    jassert(a.count <= 2 && b.count <= 2);
    if (n <= 0 || a.count == 0 || b.count == 0)
    {
        a.process(n);
        b.process(n);
        return;
    }

    // Both chains run on one context's blocks: b's stages take the blocks after a's.
    jassert(a.blocks == b.blocks && a.count + b.count <= AudioMath::coefficientBlockCount);
    const bool aVaries = a.begin(0);
    const bool bVaries = b.begin(a.count);
    // A still chain beside a moving one reads its coefficients from filled blocks, as the stages
    // of a serial chain do.
    switch ((a.count - 1) * 4 + (b.count - 1) * 2 + (aVaries || bVaries ? 1 : 0))
    {
        case 0: run<1, 1, false>(a, &b, n); break;
        case 1: run<1, 1, true>(a, &b, n); break;
        case 2: run<1, 2, false>(a, &b, n); break;
        case 3: run<1, 2, true>(a, &b, n); break;
        case 4: run<2, 1, false>(a, &b, n); break;
        case 5: run<2, 1, true>(a, &b, n); break;
        case 6: run<2, 2, false>(a, &b, n); break;
        default: run<2, 2, true>(a, &b, n); break;
    }
}

} // namespace veld
