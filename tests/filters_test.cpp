#include "DspTestNodes.h"
#include "dsp/Chamberlin12Db.h"
#include "dsp/OnePole.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace veld;
using namespace veld::test;

namespace
{
const double pi = 3.14159265358979323846;
const double ln2Times8Point5 = 8.5 * std::log(2.0);

// Independent per-sample model of the filter formulas: coefficients from each sample's controls.
enum Tap { low, high, band, notch, peak };

struct OnePoleModel
{
    double state[2] = {};

    float tick(const AudioMath& math, int ch, float s, float x, bool lowPass)
    {
        const double c = std::exp(-2.0 * (math.omegaBase * std::exp(x * ln2Times8Point5)));
        state[ch] = (double) s * (1.0 - c) + c * state[ch] + (double) 1e-14f;
        return lowPass ? (float) state[ch] : s - (float) state[ch];
    }
};

struct SvfModel
{
    double lo[2] = {}, hi[2] = {}, bp[2] = {};

    float tick(const AudioMath& math, int ch, float s, float x, float r, Tap tap)
    {
        double f = 2.0 * std::sin(math.omegaBase * std::exp(x * ln2Times8Point5));
        const double q = r > 0.99f ? (double) 0.01f : (double) (1.0f - r);
        if (f >= 2.0 - q)
            f = 2.0 - q - (double) 0.01f;
        lo[ch] = lo[ch] + f * bp[ch];
        hi[ch] = (double) s - lo[ch] - q * bp[ch] + (double) 1e-14f;
        bp[ch] = f * hi[ch] + bp[ch];
        switch (tap)
        {
            case low: return (float) lo[ch];
            case high: return (float) hi[ch];
            case band: return (float) bp[ch];
            case notch: return (float) (hi[ch] + lo[ch]);
            case peak: return (float) (lo[ch] - hi[ch]);
        }
        return 0.0f;
    }
};

struct SvfKind
{
    const char* name;
    Tap tap;
    std::function<std::unique_ptr<Chamberlin12Db>(AudioNode*)> make;
};

const SvfKind svfKinds[] = {
    { "Lp", low, [](AudioNode* p) { return std::make_unique<Chamberlin12DbLp>(p); } },
    { "Hp", high, [](AudioNode* p) { return std::make_unique<Chamberlin12DbHp>(p); } },
    { "Bp", band, [](AudioNode* p) { return std::make_unique<Chamberlin12DbBp>(p); } },
    { "Notch", notch, [](AudioNode* p) { return std::make_unique<Chamberlin12DbNotch>(p); } },
    { "Peak", peak, [](AudioNode* p) { return std::make_unique<Chamberlin12DbPeak>(p); } },
};

// A filter wired to test sources: cutoff, optional resonance and stereo audio.
template <typename FilterType>
struct Rig
{
    Rig(AudioNode& root, std::unique_ptr<FilterType> f, bool withResonance = true)
        : sources(root), filter(std::move(f)), cutoff(sources.control(0.0f)), resonance(sources.control(0.0f)), audio(sources.audio())
    {
        cutoff.out->connect(*filter->cutoff);
        if constexpr (std::is_base_of_v<Chamberlin12Db, FilterType>)
            if (withResonance)
                resonance.out->connect(*filter->resonance);
        audio.out->connect(*filter->input);
        filter->output->allocateBuffers();
    }

    std::vector<float> run(int32_t n, int32_t channel = 0)
    {
        filter->process(n);
        return samplesOf(*filter->output, channel, n);
    }

    Sources sources;
    std::unique_ptr<FilterType> filter;
    Source& cutoff;
    Source& resonance;
    Source& audio;
};
} // namespace

TEST(OnePoleFilter, CoefficientAtTheBottomOfTheRangeIsThatOfFiftyHertz)
{
    RootNode root;
    EXPECT_NEAR(onePoleCoefficient(*root.getMath(), 0.0f), 0.99290, 5e-6);
    EXPECT_DOUBLE_EQ(onePoleCoefficient(*root.getMath(), 0.0f), std::exp(-2.0 * pi * 50.0 / 44100.0));

    // The sample rate is read when the coefficient is computed.
    root.getMath()->setSampleRate(48000.0);
    EXPECT_DOUBLE_EQ(onePoleCoefficient(*root.getMath(), 0.0f), std::exp(-2.0 * pi * 50.0 / 48000.0));
    // The top of the range is about 18.1 kHz.
    EXPECT_NEAR(cutoffOmega(*root.getMath(), 1.0f) * 48000.0 / pi, 18101.9, 0.1);
}

TEST(OnePoleFilter, StepRisesWithTheCoefficientAndHighPassIsInputMinusLowPass)
{
    RootNode root;
    Rig<OnePoleLp> lp(root, std::make_unique<OnePoleLp>(&root));
    Rig<OnePoleHp> hp(root, std::make_unique<OnePoleHp>(&root));
    lp.audio.fill(1.0f);
    hp.audio.fill(1.0f);

    const double c = std::exp(-2.0 * pi * 50.0 / 44100.0);
    const auto lowPass = lp.run(maxBlockLength, 1);
    const auto highPass = hp.run(maxBlockLength, 1);
    for (int32_t i = 0; i < maxBlockLength; ++i)
    {
        EXPECT_NEAR(lowPass[(size_t) i], 1.0 - std::pow(c, i + 1), 1e-6) << i;
        EXPECT_EQ(highPass[(size_t) i], 1.0f - lowPass[(size_t) i]) << i;
    }
}

TEST(OnePoleFilter, PerSampleOrPerChunkCutoffMatchesTheModel)
{
    for (const bool cutoffLive : { false, true })
    {
        for (const bool lowPass : { true, false })
        {
            SCOPED_TRACE(testing::Message() << "live " << cutoffLive << " lowPass " << lowPass);
            RootNode root;
            std::unique_ptr<OnePole> node;
            if (lowPass)
                node = std::make_unique<OnePoleLp>(&root);
            else
                node = std::make_unique<OnePoleHp>(&root);
            Rig<OnePole> rig(root, std::move(node));
            OnePoleModel model;

            uint32_t seed = 1;
            for (const int32_t n : { 512, 100, 7 })
            {
                rig.cutoff.fill(noise(seed++, 0.0f, 1.0f)).live(cutoffLive);
                rig.audio.fill(noise(seed), 0).fill(noise(seed + 1000), 1);
                ++seed;
                rig.filter->process(n);
                for (int32_t i = 0; i < n; ++i)
                {
                    const float x = rig.cutoff.out->getChannel(0)[cutoffLive ? i : 0];
                    for (int ch = 0; ch < 2; ++ch)
                        ASSERT_EQ(rig.filter->output->getChannel(ch)[i],
                                  model.tick(*root.getMath(), ch, rig.audio.out->getChannel(ch)[i], x, lowPass))
                            << "sample " << i << " channel " << ch;
                }
            }
        }
    }
}

TEST(Chamberlin12DbFilter, CoefficientsFollowTheDampingAndStabilityRules)
{
    struct Case
    {
        float x, r;
        double frequency, damping;
    };
    const double omegaTop = (pi * 50.0 / 44100.0) * std::pow(2.0, 8.5);
    const Case cases[] = {
        { 0.0f, 0.0f, 2.0 * std::sin(pi * 50.0 / 44100.0), 1.0 },
        // Without resonance the stability limit caps F at 0.99 (about 7.3 kHz).
        { 1.0f, 0.0f, 2.0 - 1.0 - (double) 0.01f, 1.0 },
        // Above 0.99 the damping stops at its floor; exactly 0.99 is not above it.
        { 1.0f, 0.995f, 2.0 * std::sin(omegaTop), (double) 0.01f },
        { 0.5f, 0.99f, 2.0 * std::sin(pi * 50.0 / 44100.0 * std::pow(2.0, 4.25)), (double) (1.0f - 0.99f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " r " << c.r);
        RootNode root;
        Rig<Chamberlin12Db> rig(root, std::make_unique<Chamberlin12DbLp>(&root));
        rig.cutoff.fill(c.x);
        rig.resonance.fill(c.r);
        rig.filter->process(1);
        EXPECT_NEAR(rig.filter->getFrequencyCoefficient(), c.frequency, 1e-12);
        EXPECT_EQ(rig.filter->getDamping(), c.damping);
    }

    EXPECT_NEAR(2.0 - 1.0 - (double) 0.01f, 0.99, 1e-9);
    EXPECT_NE((double) (1.0f - 0.99f), (double) 0.01f);
}

TEST(Chamberlin12DbFilter, UnconnectedResonanceIsNoResonance)
{
    RootNode root;
    Rig<Chamberlin12Db> without(root, std::make_unique<Chamberlin12DbLp>(&root), false);
    Rig<Chamberlin12Db> atZero(root, std::make_unique<Chamberlin12DbLp>(&root));
    for (auto* rig : { &without, &atZero })
    {
        rig->cutoff.fill(0.7f);
        rig->audio.fill(noise(3), 0).fill(noise(4), 1);
    }
    EXPECT_EQ(without.run(maxBlockLength, 1), atZero.run(maxBlockLength, 1));
    EXPECT_EQ(without.filter->getDamping(), 1.0);
}

TEST(Chamberlin12DbFilter, DirectCurrentSettlesAtEachTap)
{
    // Low-pass passes DC and high-pass and band-pass remove it, so notch and peak pass it too.
    const float expected[] = { 0.5f, 0.0f, 0.0f, 0.5f, 0.5f };
    for (const auto& kind : svfKinds)
    {
        SCOPED_TRACE(kind.name);
        RootNode root;
        Rig<Chamberlin12Db> rig(root, kind.make(&root));
        rig.cutoff.fill(0.5f);
        rig.resonance.fill(0.5f);
        rig.audio.fill(0.5f);
        for (int chunk = 0; chunk < 20; ++chunk)
            rig.filter->process(maxBlockLength);
        EXPECT_NEAR(rig.filter->output->getChannel(0)[maxBlockLength - 1], expected[kind.tap], 1e-6);
        EXPECT_NEAR(rig.filter->output->getChannel(1)[maxBlockLength - 1], expected[kind.tap], 1e-6);
    }
}

TEST(Chamberlin12DbFilter, EveryRefreshRuleMatchesThePerSampleModel)
{
    for (const auto& kind : svfKinds)
    {
        for (const bool cutoffLive : { false, true })
        {
            for (const bool resonanceLive : { false, true })
            {
                SCOPED_TRACE(testing::Message() << kind.name << " cutoff live " << cutoffLive << " resonance live " << resonanceLive);
                RootNode root;
                Rig<Chamberlin12Db> rig(root, kind.make(&root));
                SvfModel model;

                uint32_t seed = 10;
                for (const int32_t n : { 512, 100, 7 })
                {
                    rig.cutoff.fill(noise(seed++, 0.0f, 1.0f)).live(cutoffLive);
                    rig.resonance.fill(noise(seed++, 0.9f, 1.0f)).live(resonanceLive);
                    rig.audio.fill(noise(seed), 0).fill(noise(seed + 1000), 1);
                    ++seed;
                    rig.filter->process(n);
                    for (int32_t i = 0; i < n; ++i)
                    {
                        const float x = rig.cutoff.out->getChannel(0)[cutoffLive ? i : 0];
                        const float r = rig.resonance.out->getChannel(0)[resonanceLive ? i : 0];
                        for (int ch = 0; ch < 2; ++ch)
                            ASSERT_EQ(rig.filter->output->getChannel(ch)[i],
                                      model.tick(*root.getMath(), ch, rig.audio.out->getChannel(ch)[i], x, r, kind.tap))
                                << "sample " << i << " channel " << ch;
                    }
                }
            }
        }
    }
}

TEST(Chamberlin12DbFilter, FourVariantsAgreeForConstantControls)
{
    RootNode root;
    std::vector<std::vector<float>> outputs;
    for (const bool cutoffLive : { false, true })
    {
        for (const bool resonanceLive : { false, true })
        {
            Rig<Chamberlin12Db> rig(root, std::make_unique<Chamberlin12DbBp>(&root));
            rig.cutoff.fill(0.8f).live(cutoffLive);
            rig.resonance.fill(0.9f).live(resonanceLive);
            rig.audio.fill(noise(5), 0).fill(noise(6), 1);
            outputs.push_back(rig.run(maxBlockLength, 1));
        }
    }
    for (size_t v = 1; v < outputs.size(); ++v)
        EXPECT_EQ(outputs[v], outputs[0]) << "variant " << v;
}

TEST(Filters, SilenceIntoAZeroStateGivesTinyValuesNotZeros)
{
    RootNode root;
    Rig<OnePoleLp> onePole(root, std::make_unique<OnePoleLp>(&root));
    Rig<Chamberlin12Db> svf(root, std::make_unique<Chamberlin12DbLp>(&root));
    const auto onePoleOut = onePole.run(maxBlockLength);
    const auto svfOut = svf.run(maxBlockLength);

    const double c = std::exp(-2.0 * pi * 50.0 / 44100.0);
    EXPECT_EQ(onePoleOut[0], 1e-14f);
    EXPECT_GT(onePoleOut.back(), onePoleOut[0]);
    EXPECT_LT(onePoleOut.back(), 1e-14 / (1.0 - c));
    EXPECT_NE(svfOut.back(), 0.0f);
    EXPECT_LT(std::abs(svfOut.back()), 1e-9f);
}

TEST(Filters, ResetClearsTheStateAndNothingElseDoes)
{
    RootNode root;
    Rig<Chamberlin12Db> used(root, std::make_unique<Chamberlin12DbHp>(&root));
    Rig<Chamberlin12Db> fresh(root, std::make_unique<Chamberlin12DbHp>(&root));
    Rig<OnePole> usedOnePole(root, std::make_unique<OnePoleLp>(&root));
    Rig<OnePole> freshOnePole(root, std::make_unique<OnePoleLp>(&root));

    used.audio.fill(noise(7), 0).fill(noise(8), 1);
    usedOnePole.audio.fill(noise(7), 0).fill(noise(8), 1);
    used.filter->process(maxBlockLength);
    usedOnePole.filter->process(maxBlockLength);

    // A sample-rate change keeps the state.
    root.getMath()->setSampleRate(96000.0);
    root.getMath()->setSampleRate(44100.0);
    for (auto* rig : { &used, &fresh })
        rig->audio.fill(noise(9), 0).fill(noise(10), 1);
    for (auto* rig : { &usedOnePole, &freshOnePole })
        rig->audio.fill(noise(9), 0).fill(noise(10), 1);
    EXPECT_NE(used.run(64), fresh.run(64));
    EXPECT_NE(usedOnePole.run(64), freshOnePole.run(64));

    for (auto* rig : { &used, &fresh })
        rig->filter->reset();
    for (auto* rig : { &usedOnePole, &freshOnePole })
        rig->filter->reset();
    EXPECT_EQ(used.run(maxBlockLength, 1), fresh.run(maxBlockLength, 1));
    EXPECT_EQ(usedOnePole.run(maxBlockLength, 1), freshOnePole.run(maxBlockLength, 1));
}
