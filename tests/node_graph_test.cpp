/*
 * Checks the node graph's wiring and the shared AudioMath. Nodes under one root share its math
 * context and event dispatcher. Connecting an output to inputs gives every consumer the same
 * buffers and activity flag, and reconnecting an input detaches it from its old source. Composite
 * nodes forward inputs and outputs, so their children read and write the outer buffers directly.
 * Further tests cover step decoding, buffer copies, new flags, the wavetable level layout,
 * sample-rate constants, and how tempo, song position and time are taken from a host play head.
 */
#include "HostStandIns.h"
#include "dsp/AudioNode.h"

#include <cmath>
#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

using namespace veld;

namespace
{
// The smallest concrete node: it adds nothing to AudioNode, so each test adds its own ports.
struct Node : AudioNode
{
    explicit Node(AudioNode* parentNode) : AudioNode(parentNode) {}
};

struct Graph : ::testing::Test
{
    // Built with a null parent, which makes it the root whose math and dispatcher the other nodes
    // share.
    Node root { nullptr };
};

bool contains(const std::vector<Port<float>*>& links, const Port<float>* port)
{
    // Counts exact matches, so a port listed twice fails just like a missing one.
    return std::count(links.begin(), links.end(), port) == 1;
}
} // namespace

TEST_F(Graph, ChildrenShareTheRootsContextAndDispatcher)
{
    Node child(&root);
    EXPECT_EQ(child.getMath(), root.getMath());
    EXPECT_EQ(child.getDispatcher(), root.getDispatcher());
    // The dispatcher held in the EventResponder base is also the root's, not a separate one.
    EXPECT_EQ(child.EventResponder::dispatcher, root.getDispatcher());
    EXPECT_EQ(root.getDispatcher()->getMode(), EventDispatcher::direct);
}

TEST_F(Graph, OutputToInputSharesBuffersAmongAllConsumers)
{
    Node producer(&root), first(&root), second(&root);
    auto* out = producer.addOutput(2, maxBlockLength);
    auto* in1 = first.addInput(2, maxBlockLength);
    auto* in2 = second.addInput(2, maxBlockLength);
    // An output has no buffers of its own until it is connected.
    EXPECT_EQ(out->buffers, nullptr);

    out->connect(*in1);
    ASSERT_NE(out->buffers, nullptr);
    // The first connection allocates maxBlockLength samples per channel, filled with zeros, as the
    // read of channel 1 sample 511 shows.
    EXPECT_EQ(out->buffers->channels[0].size(), (size_t) maxBlockLength);
    EXPECT_EQ(out->getChannel(1)[511], 0.0f);

    out->connect(*in2);
    out->getChannel(0)[0] = 0.25f;
    out->getChannel(1)[3] = -1.0f;
    out->setActive(true);
    // The values and the flag were written through the output after both inputs were connected.
    // Each input sees them, so all consumers share one buffer set and one flag.
    for (auto* in : { in1, in2 })
    {
        EXPECT_EQ(in->getChannel(0)[0], 0.25f);
        EXPECT_EQ(in->getChannel(1)[3], -1.0f);
        EXPECT_TRUE(in->isActive());
        EXPECT_TRUE(contains(in->outputLinks, out));
    }
    out->connect(*in1); // no duplicate links
    // Connecting an input that is already linked leaves the link list at two entries.
    EXPECT_EQ(out->inputLinks.size(), 2u);
}

TEST_F(Graph, ReconnectingAnInputDetachesItFromItsFirstSource)
{
    Node a(&root), b(&root), consumer(&root);
    auto* outA = a.addOutput(1, 1);
    auto* outB = b.addOutput(1, 1);
    auto* in = consumer.addInput(1, 1);
    outA->connect(*in);
    outB->connect(*in);
    // The link is removed on outA's side as well as on in's side, so outA ends with no links and
    // reports not connected.
    EXPECT_FALSE(contains(outA->inputLinks, in));
    EXPECT_TRUE(outA->inputLinks.empty());
    EXPECT_FALSE(contains(in->outputLinks, outA));
    EXPECT_TRUE(contains(in->outputLinks, outB));
    EXPECT_TRUE(in->sharesBuffersWith(*outB));
    EXPECT_FALSE(outA->isConnected());
}

TEST_F(Graph, ForwardedInputFollowsItsCompositesRebinding)
{
    Node composite(&root);
    Node child(&composite);
    Node first(&root), second(&root);
    auto* compositeIn = composite.addInput(2, maxBlockLength);
    auto* childIn = child.addInput(2, maxBlockLength);
    auto* out1 = first.addOutput(2, maxBlockLength);
    auto* out2 = second.addOutput(2, maxBlockLength);

    // The composite's input forwards to the child's input before any source is attached. The child
    // must still follow whatever buffers the composite input is given later.
    compositeIn->connect(*childIn);
    out1->connect(*compositeIn);
    EXPECT_TRUE(childIn->sharesBuffersWith(*out1));

    // Rebinding the composite input to a second source moves the child with it, as a write through
    // out2 read back at childIn shows.
    out2->connect(*compositeIn);
    EXPECT_TRUE(childIn->sharesBuffersWith(*out2));
    out2->getChannel(0)[7] = 0.5f;
    EXPECT_EQ(childIn->getChannel(0)[7], 0.5f);
    // The forwarding link is recorded in the inputLinks of both inputs.
    EXPECT_TRUE(contains(compositeIn->inputLinks, childIn));
    EXPECT_TRUE(contains(childIn->inputLinks, compositeIn));
}

TEST_F(Graph, ChildOutputWritesStraightIntoCompositeOutput)
{
    Node composite(&root);
    Node child(&composite);
    Node grandchild(&child);
    Node consumer(&root);
    auto* compositeOut = composite.addOutput(2, maxBlockLength);
    auto* childOut = child.addOutput(2, maxBlockLength);
    auto* grandchildOut = grandchild.addOutput(2, maxBlockLength);
    auto* consumerIn = consumer.addInput(2, maxBlockLength);

    // childOut gets its own buffers first; once the grandchild's output is connected to it, the
    // grandchild writes into them.
    childOut->allocateBuffers();
    grandchildOut->connect(*childOut);
    EXPECT_TRUE(grandchildOut->sharesBuffersWith(*childOut));

    compositeOut->allocateBuffers();
    compositeOut->connect(*consumerIn);
    // childOut is connected after compositeOut already feeds the consumer. Both childOut and the
    // grandchild output it forwards must then move onto compositeOut's buffers.
    childOut->connect(*compositeOut);
    EXPECT_TRUE(childOut->sharesBuffersWith(*compositeOut));
    EXPECT_TRUE(grandchildOut->sharesBuffersWith(*compositeOut)); // grandchildren follow

    grandchildOut->getChannel(1)[100] = 0.75f;
    grandchildOut->setActive(true);
    // A write and a flag set in the grandchild reach the consumer with no copy in between.
    EXPECT_EQ(consumerIn->getChannel(1)[100], 0.75f);
    EXPECT_TRUE(consumerIn->isActive());
}

TEST_F(Graph, InputToOutputIsIgnored)
{
    Node a(&root), b(&root);
    auto* in = a.addInput(1, 1);
    auto* out = b.addOutput(1, 1);
    // Connecting an input to an output is not a valid direction, so nothing is linked and no
    // buffers are allocated.
    in->connect(*out);
    EXPECT_FALSE(in->isConnected());
    EXPECT_FALSE(out->isConnected());
    EXPECT_EQ(out->buffers, nullptr);
}

TEST_F(Graph, StepIndexDecodesDiscreteChoices)
{
    struct Case { int steps; float value; int expected; };
    // A value a little below a step boundary still counts as that step. With 2 steps, 0.49999
    // gives 1 but 0.49998 gives 0; with 11 steps, 0.0909 gives 1 but 0.0908 gives 0. A value of
    // 1.0 maps to the last step, steps - 1.
    const Case cases[] = {
        { 2, 0.0f, 0 }, { 2, 0.49998f, 0 }, { 2, 0.49999f, 1 }, { 2, 1.0f, 1 },
        { 11, 0.1f, 1 }, { 11, 1.0f, 10 }, { 11, 0.0909f, 1 }, { 11, 0.0908f, 0 },
        { 18, 13.0f / 18.0f, 13 },
    };
    for (const auto& c : cases)
    {
        Node n(&root);
        // The third argument is the output's number of discrete steps, and the value decoded is
        // the one written to sample 0.
        auto* out = n.addOutput(1, 1, c.steps);
        out->allocateBuffers();
        out->getChannel(0)[0] = c.value;
        EXPECT_EQ(out->stepIndex(), c.expected) << c.steps << " steps, value " << c.value;
    }
}

TEST_F(Graph, CopyBuffersCopiesWholeBuffers)
{
    Node a(&root), b(&root);
    auto* from = a.addOutput(2, maxBlockLength);
    auto* to = b.addOutput(2, maxBlockLength);
    from->allocateBuffers();
    to->allocateBuffers();
    for (int i = 0; i < maxBlockLength; ++i)
    {
        from->getChannel(0)[i] = (float) i;
        from->getChannel(1)[i] = (float) -i;
    }
    // Copies the samples only; the last assertion shows that the two outputs still have separate
    // storage.
    to->copyBuffersFrom(*from);
    EXPECT_EQ(to->getChannel(0)[511], 511.0f);
    EXPECT_EQ(to->getChannel(1)[300], -300.0f);
    EXPECT_NE(to->getChannel(0), from->getChannel(0));
}

TEST_F(Graph, NewFlagReadsNoLiveSignal)
{
    Node a(&root);
    auto* out = a.addOutput(1, maxBlockLength);
    EXPECT_FALSE(out->isActive());
    out->allocateBuffers();
    // Allocating buffers does not set the flag.
    EXPECT_FALSE(out->isActive());
}


TEST(AudioMathTest, WavetableLevelsTileTheTablesEachHalfTheOneBefore)
{
    AudioMath math;
    // Level 0 is a full period at offset 0, and each later level is half as long and starts where
    // the previous one ends. With a period of 8192, for example, level 1 holds 4096 samples at
    // offset 8192 and level 2 holds 2048 at 12288.
    EXPECT_EQ(math.levelOffset[0], 0);
    EXPECT_EQ(math.levelLength[0], wavePeriodLength);
    for (int32_t k = 1; k < waveLevelCount; ++k)
    {
        EXPECT_EQ(math.levelLength[k] * 2, math.levelLength[k - 1]) << k;
        EXPECT_EQ(math.levelOffset[k], math.levelOffset[k - 1] + math.levelLength[k - 1]) << k;
        // powersOfTwo[k] is the factor by which level k is shorter than a period.
        EXPECT_EQ(math.powersOfTwo[k] * math.levelLength[k], wavePeriodLength) << k;
    }
    // The levels fill waveLevelsLength exactly, with no gap at the end.
    EXPECT_EQ(math.levelOffset[waveLevelCount - 1] + math.levelLength[waveLevelCount - 1], waveLevelsLength);
}

TEST(AudioMathTest, StartsAt44100AndFollowsTheSampleRate)
{
    AudioMath math;
    // A fresh AudioMath uses 44100 Hz before any setSampleRate call.
    EXPECT_EQ(math.sampleRate, 44100.0);
    for (const double rate : { 44100.0, 48000.0, 22050.0 })
    {
        math.setSampleRate(rate);
        EXPECT_EQ(math.sampleRateFloat, (float) rate);
        // An LFO at 1 Hz plays one whole period per second of samples.
        EXPECT_DOUBLE_EQ(math.tableStep * rate, (double) wavePeriodLength);
        // The lowest cutoff, 50 Hz, as an angle per sample (omega = pi f / rate).
        EXPECT_DOUBLE_EQ(math.omegaBase * rate / juce::MathConstants<double>::pi, 50.0);
        // filterSteps is 1 at 44100 and 48000 Hz and 2 at 22050 Hz.
        EXPECT_EQ(math.filterSteps, rate >= 44100.0 ? 1 : 2);
    }
}

TEST(AudioMathTest, TransportRules)
{
    AudioMath math;
    math.setSampleRate(48000.0);
    test::ScriptedPlayHead head;

    // Playing: position and time come from the host.
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm(90.0);
    info.setIsPlaying(true);
    info.setPpqPosition(8.0);
    info.setTimeInSeconds(5.0);
    head.script(info);
    math.updateTransport(&head);
    EXPECT_EQ(math.getTempo(), 90.0);
    EXPECT_EQ(math.getSongPosition(), 8.0);
    EXPECT_EQ(math.getSongTime(), 5.0);

    // Stopped: the reported tempo counts, position and time run on through advance().
    info.setIsPlaying(false);
    info.setBpm(60.0);
    info.setPpqPosition(100.0);
    head.script(info);
    math.updateTransport(&head);
    EXPECT_EQ(math.getTempo(), 60.0);
    // The position stays at 8 although the host reports 100, because the position of a stopped
    // host is not taken.
    EXPECT_EQ(math.getSongPosition(), 8.0);
    math.advance(48000);
    // 48000 samples at 48000 Hz is one second. At 60 bpm that is one quarter note, so position 8
    // becomes 9 and time 5 becomes 6.
    EXPECT_DOUBLE_EQ(math.getSongPosition(), 9.0);
    EXPECT_DOUBLE_EQ(math.getSongTime(), 6.0);

    // No position reported, or no play head at all: tempo 120, nothing else changes.
    head.script({});
    math.updateTransport(&head);
    // An empty PositionInfo carries no tempo, so the default of 120 applies and the position stays
    // at 9.
    EXPECT_EQ(math.getTempo(), 120.0);
    EXPECT_DOUBLE_EQ(math.getSongPosition(), 9.0);
    // Setting the sample rate again leaves song position and time as they were.
    math.setSampleRate(48000.0);
    math.updateTransport(nullptr);
    EXPECT_EQ(math.getTempo(), 120.0);
    math.advance(24000);
    // 24000 samples is half a second. At the default 120 bpm that is one quarter note, so position
    // 9 becomes 10 and time 6 becomes 6.5.
    EXPECT_DOUBLE_EQ(math.getSongPosition(), 10.0);
    EXPECT_DOUBLE_EQ(math.getSongTime(), 6.5);
}
