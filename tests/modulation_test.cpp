/*
 * Checks the modulation nodes against closed formulas. Each test builds a rig that wires test
 * sources to a node's base, LFO, amount and audio inputs, runs process over a chunk and compares
 * the output sample by sample. Cutoff and resonance scale the base by a product of (1 + (2a - 1)
 * m) terms and cap the result at 1. Volume multiplies stereo audio by twice the parameter and by
 * (1 + a m) terms, and pan maps a bipolar position through a constant-power law whose centre is
 * unity. Parameter smoothers are checked for settling, overrides, a floor at zero and identical
 * results when two run side by side.
 */
#include "DspTestNodes.h"
#include "dsp/Modulation.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace veld;
using namespace veld::test;

namespace
{
// A node with four LFO inputs, wired to test sources; every LFO starts stopped at amount `none`.
template <typename Node>
struct LfoRig
{
    // `none` is the amount that gives a zero-depth term for this node type. The cutoff and pan
    // rigs pass 0.5 because their depth is 2a - 1, and the volume rig passes 0.0 because its depth
    // is a itself.
    LfoRig(float none) : sources(root), node(&root)
    {
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            // Each LFO is a control source that is not live, so until run() is called it adds no
            // term, whatever its amount.
            lfo[k] = &sources.control(0.0f, false);
            amount[k] = &sources.value(none);
            lfo[k]->out->connect(*node.modulation[k]);
            amount[k]->out->connect(*node.amount[k]);
        }
        // Only the node's output needs its own buffers here, because the inputs take the source
        // buffers through the connections above.
        node.output->allocateBuffers();
    }

    // Starts LFO k with a signal at the given amount.
    void run(int32_t k, const std::vector<float>& signal, float amountValue)
    {
        // live(true) is what makes the node apply this LFO's term; a filled LFO that is not live
        // is ignored, as the pass-through test shows.
        lfo[k]->fill(signal).live(true);
        amount[k]->fill(amountValue);
    }

    // The members are built in declaration order: root, then sources, then node. Both sources and
    // node are therefore given a root that already exists.
    RootNode root;
    Sources sources;
    Node node;
    Source* lfo[lfoCount] {};
    Source* amount[lfoCount] {};
};

// LfoRig(0.5f) gives every LFO zero depth, so only the base reaches the output until run() is
// called.
struct ControlRig : LfoRig<MorvaneCutoffModulation>
{
    // base is initialised after the LfoRig base class, so sources already exists when value() is
    // called on it.
    explicit ControlRig(float value) : LfoRig(0.5f), base(sources.value(value)) { base.out->connect(*node.base); }
    Source& base;
};

struct StereoRig
{
    // Feeds different noise (seeds 1 and 2) to the left and right channels, so a swapped or mixed
    // channel shows up in the comparisons.
    explicit StereoRig(AudioNode& root, Port<float>& input, Port<float>& output) : sources(root), audio(sources.audio())
    {
        audio.fill(noise(1), 0).fill(noise(2), 1);
        audio.out->connect(input);
        output.allocateBuffers();
    }
    Sources sources;
    Source& audio;
};

struct VolumeRig : LfoRig<MorvaneVolumeModulation>
{
    // stereo comes after the inherited root and node, so the node's input and output ports exist
    // when StereoRig connects to them.
    explicit VolumeRig(float volume) : LfoRig(0.0f), gain(sources.value(volume)), stereo(root, *node.input, *node.output)
    {
        gain.out->connect(*node.gain);
    }
    Source& gain;
    StereoRig stereo;
};

struct PanRig : LfoRig<MorvanePanModulation>
{
    // Amount 0.5 is the neutral depth for pan, as it is for the cutoff.
    explicit PanRig(float position) : LfoRig(0.5f), pan(sources.value(position)), stereo(root, *node.input, *node.output)
    {
        pan.out->connect(*node.pan);
    }
    Source& pan;
    StereoRig stereo;
};

// One full block of the same value, used as an LFO that holds still at v.
std::vector<float> constant(float v) { return std::vector<float>((size_t) maxBlockLength, v); }
} // namespace

// Only LFO 2 runs, and the expected values follow base * (1 + (2a - 1) m) with base 0.5. Both the
// first and last sample are checked, so the formula must hold across the whole block.
TEST(CutoffModulation, RunningLfoAtFullDepthDoublesOrCloses)
{
    struct Case
    {
        float lfo, amount, expected;
    };
    const Case cases[] = {
        { 1.0f, 1.0f, 1.0f },    // 0.5 doubled
        { -1.0f, 1.0f, 0.0f },   // closed
        { 1.0f, 0.0f, 0.0f },    // depth -1 inverts the swing
        { 0.5f, 0.75f, 0.625f }, // 0.5 * (1 + 0.5 * 0.5)
    };
    for (const auto& c : cases)
    {
        ControlRig rig(0.5f);
        rig.run(2, constant(c.lfo), c.amount);
        rig.node.process(maxBlockLength);
        EXPECT_TRUE(rig.node.output->isActive());
        EXPECT_EQ(rig.node.output->getChannel(0)[0], c.expected);
        EXPECT_EQ(rig.node.output->getChannel(0)[maxBlockLength - 1], c.expected);
    }
}

TEST(CutoffModulation, WithoutARunningTermTheBasePassesForTheChunk)
{
    struct Case
    {
        const char* name;
        bool lfoRuns;
        float amount;
    };
    // Neither case gives LFO 1 an effective term: the first because the LFO is stopped, the second
    // because amount 0.5 gives depth 2 * 0.5 - 1 = 0.
    const Case cases[] = { { "stopped LFO with full amount", false, 1.0f }, { "running LFO at amount 0.5", true, 0.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControlRig rig(0.3f);
        // The flag is set beforehand, so the test shows that process clears it when the output is
        // constant for the chunk.
        rig.node.output->setActive(true);
        rig.lfo[1]->fill(1.0f).live(c.lfoRuns);
        rig.amount[1]->fill(c.amount);
        rig.node.process(maxBlockLength);
        EXPECT_FALSE(rig.node.output->isActive());
        EXPECT_EQ(rig.node.output->getChannel(0)[0], 0.3f);
        EXPECT_EQ(rig.node.output->getChannel(0)[1], 0.0f); // only sample 0 is written
    }
}

TEST(CutoffModulation, AllFourTermsMultiplyAndTheResultIsLimitedFromAboveOnly)
{
    // The depths 2a - 1 come to 0.8, -0.6, 0.2 and 1.0. With base 0.7 the product rises above 1 on
    // some samples, and the limited flag checks that the cap is really exercised.
    const float amounts[] = { 0.9f, 0.2f, 0.6f, 1.0f };
    ControlRig rig(0.7f);
    for (int32_t k = 0; k < lfoCount; ++k)
        rig.run(k, noise(20 + (uint32_t) k), amounts[k]);
    rig.node.process(300);

    bool limited = false;
    for (int32_t i = 0; i < 300; ++i)
    {
        float product = 1.0f;
        for (int32_t k = 0; k < lfoCount; ++k)
            product *= 1.0f + (2.0f * amounts[k] - 1.0f) * rig.lfo[k]->out->getChannel(0)[i];
        const float v = 0.7f * product;
        limited |= v > 1.0f;
        // EXPECT_FLOAT_EQ allows a few units in the last place, so the product here need not be
        // formed in the node's order.
        EXPECT_FLOAT_EQ(rig.node.output->getChannel(0)[i], std::min(v, 1.0f)) << i;
    }
    EXPECT_TRUE(limited);
}

TEST(ResonanceModulation, ProcessesLikeTheCutoff)
{
    RootNode root;
    Sources sources(root);
    MorvaneResonanceModulation node(&root);
    sources.value(0.4f).out->connect(*node.base);
    // LFO 3 holds at -0.5 with amount 1 (depth 1), so the expected value is 0.4 * (1 - 0.5) = 0.2.
    sources.control(0.0f).fill(constant(-0.5f)).live(true).out->connect(*node.modulation[3]);
    sources.value(1.0f).out->connect(*node.amount[3]);
    node.output->allocateBuffers();
    node.process(10);
    EXPECT_TRUE(node.output->isActive());
    EXPECT_EQ(node.output->getChannel(0)[9], 0.2f);
}

TEST(ParameterSmoother, ConstantSignalPassesAndLeavesTheStagesAlone)
{
    RootNode root;
    Sources sources(root);
    ParameterSmoother smoother(&root, ParameterSmoother::cutoffSmoothing);
    auto& signal = sources.control(0.0f);
    signal.out->connect(*smoother.signal);
    smoother.output->allocateBuffers();

    // Let the stages settle at 0.2 first.
    signal.fill(0.2f).live(true);
    // Four full blocks let all three stages settle. The last stage is then checked against 0.2f to
    // within 1e-9, so it has reached the float input itself.
    for (int chunk = 0; chunk < 4; ++chunk)
        smoother.process(maxBlockLength);
    EXPECT_TRUE(smoother.output->isActive());
    // The stages are saved as doubles so the later comparison can be exact, because a constant
    // chunk must not move them at all.
    const double stages[] = { smoother.getStage(0), smoother.getStage(1), smoother.getStage(2) };
    EXPECT_NEAR(stages[2], 0.2f, 1e-9);

    // A constant stretch passes sample 0 unsmoothed and leaves the stages where they were.
    signal.fill(0.9f).live(false);
    smoother.process(maxBlockLength);
    // A source that is not live reads as constant for the chunk. The smoother then writes only
    // sample 0 and reports its output as not active.
    EXPECT_FALSE(smoother.output->isActive());
    EXPECT_EQ(smoother.output->getChannel(0)[0], 0.9f);
    for (int32_t s = 0; s < 3; ++s)
        EXPECT_EQ(smoother.getStage(s), stages[s]);

    // When the signal varies again the output starts from the old stages, not from the input,
    // and glides to the new value without overshoot within a millisecond (three stages with a
    // corner near 4150 Hz).
    signal.fill(0.9f).live(true);
    smoother.process(maxBlockLength);
    const float* out = smoother.output->getChannel(0);
    // Sample 0 lies between the old value 0.2 and 0.3, which shows that the output resumes from
    // the saved stages after one step toward 0.9.
    EXPECT_LT(out[0], 0.3f);
    EXPECT_GT(out[0], 0.2f);
    for (int32_t i = 1; i < maxBlockLength; ++i)
        ASSERT_GE(out[i], out[i - 1]) << i;
    // Sample 44 is about one millisecond at the default 44100 Hz rate.
    EXPECT_NEAR(out[44], 0.9f, 1e-3f);
    EXPECT_LE(out[maxBlockLength - 1], 0.9f + 1e-6f);
}

TEST(ParameterSmoother, NeverGoesBelowZeroAndAConnectedValueOverrides)
{
    RootNode root;
    Sources sources(root);
    ParameterSmoother smoother(&root, ParameterSmoother::cutoffSmoothing);
    auto& signal = sources.control(0.0f);
    // Noise between -1 and 0 pushes the input below zero, yet every output sample must stay at or
    // above zero.
    signal.fill(noise(30, -1.0f, 0.0f)).live(true).out->connect(*smoother.signal);
    smoother.output->allocateBuffers();
    smoother.process(maxBlockLength);
    for (int32_t i = 0; i < maxBlockLength; ++i)
        ASSERT_GE(smoother.output->getChannel(0)[i], 0.0f);

    // A value source on the value port replaces the smoothed signal: the output is that constant
    // at sample 0 and is flagged not active.
    sources.value(0.6f).out->connect(*smoother.value);
    smoother.process(maxBlockLength);
    EXPECT_FALSE(smoother.output->isActive());
    EXPECT_EQ(smoother.output->getChannel(0)[0], 0.6f);
}

// The two cutoff smoothers run in one loop while both move; each must give what it gives alone,
// whichever of them moves, stays still or is overridden, chunk after chunk.
TEST(ParameterSmoother, TwoSideBySideGiveTheSamplesAndStagesOfEachAlone)
{
    enum class Mode { moving, still, overridden };
    // Each pair gives the modes of smoother A and smoother B. Still and overridden each sit next
    // to a moving partner, so the shared loop must cope with one side that needs no per-sample
    // work.
    const std::pair<Mode, Mode> cases[] = {
        { Mode::moving, Mode::moving }, { Mode::moving, Mode::still }, { Mode::still, Mode::moving }, { Mode::overridden, Mode::moving },
    };
    for (const auto& [modeA, modeB] : cases)
    {
        SCOPED_TRACE(testing::Message() << "modes " << (int) modeA << ", " << (int) modeB);
        RootNode root;
        Sources sources(root);
        // fusedA and fusedB run through processSideBySide, while aloneA and aloneB run through
        // their own process calls. Each fused smoother is compared with its alone twin.
        ParameterSmoother fusedA(&root, ParameterSmoother::cutoffSmoothing), fusedB(&root, ParameterSmoother::cutoffSmoothing);
        ParameterSmoother aloneA(&root, ParameterSmoother::cutoffSmoothing), aloneB(&root, ParameterSmoother::cutoffSmoothing);
        const Mode modes[2] = { modeA, modeB };
        ParameterSmoother* pairs[2][2] = { { &fusedA, &aloneA }, { &fusedB, &aloneB } };
        Source* signals[2] = {};
        for (int32_t k = 0; k < 2; ++k)
        {
            // Still signals are created not live, so they read as a constant 0.3; moving ones are
            // live and get fresh noise every chunk.
            signals[k] = &sources.control(0.3f, modes[k] != Mode::still);
            for (auto* smoother : pairs[k])
            {
                signals[k]->out->connect(*smoother->signal);
                if (modes[k] == Mode::overridden)
                    sources.value(0.6f).out->connect(*smoother->value);
                smoother->output->allocateBuffers();
            }
        }
        for (int32_t chunk = 0; chunk < 4; ++chunk)
        {
            for (int32_t k = 0; k < 2; ++k)
                if (modes[k] == Mode::moving)
                    signals[k]->fill(noise(40 + 2 * chunk + k, 0.0f, 1.0f));
            ParameterSmoother::processSideBySide(fusedA, fusedB, maxBlockLength);
            aloneA.process(maxBlockLength);
            aloneB.process(maxBlockLength);
            for (const auto& pair : pairs)
            {
                EXPECT_EQ(pair[0]->output->isActive(), pair[1]->output->isActive());
                // A pair that is not active holds a valid sample 0 only, so only that sample is
                // compared. EXPECT_EQ on samples and stages demands bit-identical results, not
                // close ones.
                const int32_t length = pair[1]->output->isActive() ? maxBlockLength : 1;
                EXPECT_EQ(samplesOf(*pair[0]->output, 0, length), samplesOf(*pair[1]->output, 0, length));
                for (int32_t s = 0; s < 3; ++s)
                    EXPECT_EQ(pair[0]->getStage(s), pair[1]->getStage(s));
            }
        }
    }
}

TEST(VolumeModulation, UnityWithoutModulationIsAnExactCopyOfTheWholeBuffer)
{
    VolumeRig rig(0.5f);
    rig.node.output->setActive(true);
    // The volume rig's neutral amount is 0, so this running LFO adds no term, and volume 0.5 makes
    // the gain exactly 1.
    rig.lfo[0]->live(true); // runs, but amount 0 is no modulation
    rig.node.process(10);
    // The comparison covers the whole buffer, not just the 10 processed samples, because the unity
    // case copies the full input buffer.
    for (int32_t ch = 0; ch < 2; ++ch)
        EXPECT_EQ(samplesOf(*rig.node.output, ch), rig.stereo.audio.channel(ch));
    EXPECT_TRUE(rig.node.output->isActive()); // flags are left alone
}

TEST(VolumeModulation, GainIsTwiceTheParameterAndSwingsWithTheLfo)
{
    struct Case
    {
        float volume, lfo, amount, gain;
    };
    // The gain is 2 * volume * (1 + a m). For example, volume 0.5 with LFO 1 at amount 0.5 gives 1
    // * 1.5 = 1.5, and LFO -1 at amount 1 gives 0.
    const Case cases[] = {
        { 0.25f, 0.0f, 0.0f, 0.5f }, { 1.0f, 0.0f, 0.0f, 2.0f }, { 0.0f, 0.0f, 0.0f, 0.0f },
        { 0.5f, -1.0f, 1.0f, 0.0f }, { 0.5f, 1.0f, 1.0f, 2.0f }, { 0.5f, 1.0f, 0.5f, 1.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " lfo " << c.lfo << " amount " << c.amount);
        VolumeRig rig(c.volume);
        // Cases with amount 0 leave every LFO stopped, so the volume alone sets the gain.
        if (c.amount != 0.0f)
            rig.run(3, constant(c.lfo), c.amount);
        rig.node.process(100);
        for (int32_t ch = 0; ch < 2; ++ch)
            for (int32_t i = 0; i < 100; ++i)
                ASSERT_EQ(rig.node.output->getChannel(ch)[i], c.gain * rig.stereo.audio.out->getChannel(ch)[i]);
        // Sample 100 lies past the processed length and keeps its initial zero. Unlike the unity
        // copy, a scaled chunk writes only the requested samples.
        EXPECT_EQ(rig.node.output->getChannel(0)[100], 0.0f);
    }
}

TEST(VolumeModulation, EveryTermMultipliesTheGainSampleBySampleInLfoOrder)
{
    // Noise from 1 to 4 LFOs, over a length that is not a multiple of four samples: each sample is
    // exactly gain * product of (1 + d_k m_k), multiplied in LFO order.
    const float amounts[] = { 0.9f, 0.2f, 0.6f, 1.0f };
    // Runs with one, two, three and then four LFOs, always starting from LFO 0, to check each
    // count of terms.
    for (int32_t terms = 1; terms <= lfoCount; ++terms)
    {
        SCOPED_TRACE(testing::Message() << terms << " terms");
        VolumeRig rig(0.35f);
        for (int32_t k = 0; k < terms; ++k)
            rig.run(k, noise(50 + (uint32_t) k), amounts[k]);
        const int32_t n = 301;
        rig.node.process(n);
        for (int32_t ch = 0; ch < 2; ++ch)
            for (int32_t i = 0; i < n; ++i)
            {
                float product = 1.0f + amounts[0] * rig.lfo[0]->out->getChannel(0)[i];
                for (int32_t k = 1; k < terms; ++k)
                    product *= 1.0f + amounts[k] * rig.lfo[k]->out->getChannel(0)[i];
                // 0.7 is twice the volume 0.35, applied after the whole product, which is the
                // order the exact comparison needs.
                const float f = 0.7f * product;
                ASSERT_EQ(rig.node.output->getChannel(ch)[i], f * rig.stereo.audio.out->getChannel(ch)[i]) << ch << ", " << i;
            }
    }
}

TEST(PanModulation, ConstantPowerLawWithUnityAtTheCentre)
{
    // Left is sqrt(1 - p) * sqrt(2) and right is sqrt(p) * sqrt(2), where p is the position in 0
    // ... 1. The sqrt(2) makes both gains exactly 1 at p = 0.5.
    const float root2 = std::sqrt(2.0f);
    struct Case
    {
        float pan, lfo, amount, left, right;
    };
    // The position is p = clamp((2 * pan - 1 + sum of (2a - 1) m) / 2 + 0.5, 0, 1). Pan 0.75 alone
    // gives 0.75, and pan 0 with LFO -1 at amount 1 gives -0.5, which is limited to 0.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.5f, root2, 0.0f },
        { 1.0f, 0.0f, 0.5f, 0.0f, root2 },
        { 0.75f, 0.0f, 0.5f, std::sqrt(0.25f) * root2, std::sqrt(0.75f) * root2 },
        { 0.5f, 1.0f, 1.0f, 0.0f, root2 },  // the LFO takes the centre hard right
        { 0.5f, -1.0f, 1.0f, root2, 0.0f },
        { 0.0f, -1.0f, 1.0f, root2, 0.0f }, // the position is limited to 0 ... 1
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan << " lfo " << c.lfo);
        PanRig rig(c.pan);
        // Amount 0.5 is pan's neutral depth, so those cases leave the LFOs stopped.
        if (c.amount != 0.5f)
            rig.run(0, constant(c.lfo), c.amount);
        rig.node.process(100);
        for (int32_t i = 0; i < 100; ++i)
        {
            ASSERT_EQ(rig.node.output->getChannel(0)[i], c.left * rig.stereo.audio.out->getChannel(0)[i]);
            ASSERT_EQ(rig.node.output->getChannel(1)[i], c.right * rig.stereo.audio.out->getChannel(1)[i]);
        }
    }

    // At the centre without modulation, the output is an exact copy of the whole input buffer, not
    // just the 10 processed samples.
    PanRig centre(0.5f);
    centre.node.process(10);
    for (int32_t ch = 0; ch < 2; ++ch)
        EXPECT_EQ(samplesOf(*centre.node.output, ch), centre.stereo.audio.channel(ch));
}

TEST(PanModulation, TermsAddToThePosition)
{
    // Pan 0.6 is an offset of 0.2 in bipolar form. Amount 0.5 gives LFO 2 zero depth, so the
    // expected sum below skips it.
    PanRig rig(0.6f);
    const float amounts[] = { 0.6f, 0.3f, 0.5f, 0.8f };
    for (int32_t k = 0; k < lfoCount; ++k)
        rig.run(k, noise(40 + (uint32_t) k), amounts[k]);
    rig.node.process(maxBlockLength);
    for (int32_t i = 0; i < maxBlockLength; ++i)
    {
        float sum = 0.0f;
        for (int32_t k = 0; k < lfoCount; ++k)
            if (amounts[k] != 0.5f)
                sum += (2.0f * amounts[k] - 1.0f) * rig.lfo[k]->out->getChannel(0)[i];
        const float position = std::min(std::max((0.6f * 2.0f - 1.0f + sum) * 0.5f + 0.5f, 0.0f), 1.0f);
        // EXPECT_FLOAT_EQ tolerates a few units in the last place, since the test's sum and square
        // roots need not match the node's order of operations.
        EXPECT_FLOAT_EQ(rig.node.output->getChannel(0)[i], std::sqrt(1.0f - position) * std::sqrt(2.0f) * rig.stereo.audio.out->getChannel(0)[i]);
        EXPECT_FLOAT_EQ(rig.node.output->getChannel(1)[i], std::sqrt(position) * std::sqrt(2.0f) * rig.stereo.audio.out->getChannel(1)[i]);
    }
}

TEST(Add2StereoNode, SumsBothChannelsAndLeavesTheFlagAlone)
{
    RootNode root;
    Sources sources(root);
    Add2Stereo mixer(&root);
    auto& a = sources.audio().fill(noise(50), 0).fill(noise(51), 1);
    auto& b = sources.audio().fill(noise(52), 0).fill(noise(53), 1);
    a.out->connect(*mixer.inputA);
    b.out->connect(*mixer.inputB);
    mixer.output->allocateBuffers();
    mixer.process(200);
    for (int32_t ch = 0; ch < 2; ++ch)
    {
        for (int32_t i = 0; i < 200; ++i)
            ASSERT_EQ(mixer.output->getChannel(ch)[i], b.out->getChannel(ch)[i] + a.out->getChannel(ch)[i]);
        // Sample 200 lies past the processed length and stays at zero.
        EXPECT_EQ(mixer.output->getChannel(ch)[200], 0.0f);
    }
    // The mixer does not set the activity flag, which starts out false.
    EXPECT_FALSE(mixer.output->isActive());
}
