/*
 * Tests the filter stage of the signal path by wiring it the way the product does and comparing
 * its output with hand-built references. Chain owns every node and the one-sample sources that
 * feed them. Tests refill those sources, write noise straight into the group's input buffer, then
 * call process(n), which runs the modulation nodes, the filter group, master volume and master pan
 * in that order. Reference builds the standalone filters a type stands for on the same control
 * signals, so a serial run can be checked sample for sample. The other tests cover parallel volume
 * and pan, routing switches, zero-length chunks and allocation-free processing.
 */
#include "AllocationGuard.h"
#include "DspTestNodes.h"
#include "dsp/FilterGroup.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace veld;
using namespace veld::test;

namespace
{
// Tests below address filters 0 and 1 directly, so they rely on the group having at least two.
constexpr int32_t filterCount = FilterGroup::filterCount;

// The signal path as the product wires it: cutoff and resonance modulation with the cutoff
// smoother, the filter group, then master volume and master pan, all fed by four test LFOs and
// one-sample parameter values. Every modulation starts switched off.
struct Chain
{
    // root is declared before sources, so it is built first and destroyed last, outliving every
    // node that was given its address.
    Chain() : sources(root)
    {
        // The LFO sources start at zero. runLfos fills them with noise and sets them live, and the
        // allocation test turns them back off.
        for (int32_t k = 0; k < lfoCount; ++k)
            lfo[k] = &sources.control(0.0f, false);

        for (int32_t f = 0; f < filterCount; ++f)
        {
            cutoffModulation[f] = std::make_unique<MorvaneCutoffModulation>(&root);
            smoother[f] = std::make_unique<ParameterSmoother>(&root, 0.75f);
            resonanceModulation[f] = std::make_unique<MorvaneResonanceModulation>(&root);
        }
        group = std::make_unique<FilterGroup>(&root);
        volume = std::make_unique<MorvaneVolumeModulation>(&root);
        pan = std::make_unique<MorvanePanModulation>(&root);

        for (int32_t f = 0; f < filterCount; ++f)
        {
            // feed makes one constant source per parameter port, so any parameter can be changed
            // later through the stored pointer without rewiring.
            cutoff[f] = feed(0.6f, *cutoffModulation[f]->base);
            resonance[f] = feed(0.4f, *resonanceModulation[f]->base);
            for (int32_t k = 0; k < lfoCount; ++k)
            {
                // Every LFO reaches every modulation slot, and the amounts decide the effect. For
                // cutoff and resonance, 0.5 is no modulation: the serial test holds chunks at 0.5
                // and expects the group's cutoff and resonance inputs to be inactive.
                lfo[k]->out->connect(*cutoffModulation[f]->modulation[k]);
                cutoffAmount[f][k] = feed(0.5f, *cutoffModulation[f]->amount[k]);
                lfo[k]->out->connect(*resonanceModulation[f]->modulation[k]);
                resonanceAmount[f][k] = feed(0.5f, *resonanceModulation[f]->amount[k]);
            }
            // Only the cutoff passes through the smoother; resonance goes straight to the group,
            // and Reference taps the same two points.
            cutoffModulation[f]->output->connect(*smoother[f]->signal);
            smoother[f]->output->connect(*group->cutoff[f]);
            resonanceModulation[f]->output->connect(*group->resonance[f]);
            // Type 0 is no filter, which the pass-through test relies on. A filter volume of 0.5
            // is unity gain and a pan of 0.5 is centre, as the parallel test with both filters off
            // shows by getting exactly twice the input.
            type[f] = feed(0.0f, *group->filterType[f]);
            filterVolume[f] = feed(0.5f, *group->filterVolume[f]);
            filterPan[f] = feed(0.5f, *group->filterPan[f]);
            for (int32_t k = 0; k < lfoCount; ++k)
            {
                lfo[k]->out->connect(*group->volumeLfo[f][k]);
                // Volume depth is off at 0.0 while pan depth is off at 0.5, the same split as in
                // the master stage below.
                volumeAmount[f][k] = feed(0.0f, *group->volumeAmount[f][k]);
                lfo[k]->out->connect(*group->panLfo[f][k]);
                panAmount[f][k] = feed(0.5f, *group->panAmount[f][k]);
            }
        }
        // Routing 0 is the serial path; setRouting(1) gives the parallel one.
        routing = feed(0.0f, *group->routing);

        // At 0.5 master volume and 0.5 master pan pass the signal unchanged, which the
        // pass-through test checks at the pan output.
        group->output->connect(*volume->input);
        masterVolume = feed(0.5f, *volume->gain);
        volume->output->connect(*pan->input);
        masterPan = feed(0.5f, *pan->pan);
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            lfo[k]->out->connect(*volume->modulation[k]);
            masterVolumeAmount[k] = feed(0.0f, *volume->amount[k]);
            lfo[k]->out->connect(*pan->modulation[k]);
            masterPanAmount[k] = feed(0.5f, *pan->amount[k]);
        }

        // Nothing upstream drives the group's input, so it gets its own buffers here and is marked
        // active for feedInput to write into. Pan's output, the end of the chain, also gets
        // buffers here. connectChildren runs last, after every group port is connected.
        group->input->allocateBuffers();
        group->input->setActive(true);
        pan->output->allocateBuffers();
        group->connectChildren();
    }

    // The source is owned by sources and lives as long as the chain; the returned pointer is the
    // handle the tests refill between chunks.
    Source* feed(float v, Port<float>& to)
    {
        auto& source = sources.value(v);
        source.out->connect(to);
        return &source;
    }

    // Types are spread over 0..1 in steps of 1/11, so type 3 becomes 3/11 ≈ 0.273; routing index 1
    // becomes 0.5.
    void setType(int32_t f, int32_t index) { type[f]->fill((float) index / 11.0f); }
    void setRouting(int32_t index) { routing->fill((float) index / 2.0f); }

    // Right uses a seed 1000 away so the channels differ. The same seed always gives the same
    // input, which lets two chains be fed identically.
    void feedInput(uint32_t seed)
    {
        const auto left = noise(seed), right = noise(seed + 1000);
        std::copy(left.begin(), left.end(), group->input->getChannel(0));
        std::copy(right.begin(), right.end(), group->input->getChannel(1));
    }

    // LFO k gets noise from seed + k, so the LFOs differ from each other within a chunk.
    void runLfos(uint32_t seed)
    {
        for (int32_t k = 0; k < lfoCount; ++k)
            lfo[k]->fill(noise(seed + (uint32_t) k)).live(true);
    }

    // Every modulation of the chain at a non-zero depth.
    void modulateEverything()
    {
        // Cutoff amounts run 0.55, 0.65, ... and resonance amounts 0.45, 0.35, ..., so neither
        // sits on the 0.5 that means no modulation, and each LFO contributes a different depth.
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            for (int32_t f = 0; f < filterCount; ++f)
            {
                cutoffAmount[f][k]->fill(0.55f + 0.1f * (float) k);
                resonanceAmount[f][k]->fill(0.45f - 0.1f * (float) k);
                volumeAmount[f][k]->fill(0.2f);
                panAmount[f][k]->fill(0.3f + 0.1f * (float) k);
            }
            masterVolumeAmount[k]->fill(0.1f);
            masterPanAmount[k]->fill(0.6f);
        }
    }

    // One chunk in the product's order.
    void process(int32_t n)
    {
        // Control nodes run before the group so it reads this chunk's cutoff and resonance, not
        // the last chunk's. Volume and then pan follow because each reads the previous node's
        // output.
        for (int32_t f = 0; f < filterCount; ++f)
        {
            cutoffModulation[f]->process(n);
            smoother[f]->process(n);
            resonanceModulation[f]->process(n);
        }
        group->process(n);
        volume->process(n);
        pan->process(n);
    }

    RootNode root;
    Sources sources;
    // Borrowed handles into sources, which owns the LFO sources.
    Source* lfo[lfoCount] {};
    std::unique_ptr<MorvaneCutoffModulation> cutoffModulation[filterCount];
    std::unique_ptr<ParameterSmoother> smoother[filterCount];
    std::unique_ptr<MorvaneResonanceModulation> resonanceModulation[filterCount];
    std::unique_ptr<FilterGroup> group;
    std::unique_ptr<MorvaneVolumeModulation> volume;
    std::unique_ptr<MorvanePanModulation> pan;

    // Handles to the constant sources that feed made, indexed by filter and, for amounts, also by
    // LFO; tests fill them to change a parameter for the next chunk.
    Source *cutoff[filterCount] {}, *resonance[filterCount] {}, *type[filterCount] {};
    Source *filterVolume[filterCount] {}, *filterPan[filterCount] {}, *routing {};
    Source *cutoffAmount[filterCount][lfoCount] {}, *resonanceAmount[filterCount][lfoCount] {};
    Source *volumeAmount[filterCount][lfoCount] {}, *panAmount[filterCount][lfoCount] {};
    Source *masterVolume {}, *masterPan {}, *masterVolumeAmount[lfoCount] {}, *masterPanAmount[lfoCount] {};
};

// Reads maxBlockLength samples whatever the length of the chunk just processed, so comparisons
// also cover the buffer beyond it.
std::vector<float> wholeChannel(const Port<float>& port, int32_t channel) { return samplesOf(port, channel, maxBlockLength); }

// The filters that a type stands for, built on their own and fed from the chain's control signals.
struct Reference
{
    // Types 1 and 2 are one-pole filters, 3 to 7 a single Chamberlin stage, and 8 to 10 two stages
    // of the kinds used by 3 to 5, run in series. Tests build it only for types 1 to 10.
    Reference(Chain& chain, int32_t f, int32_t type)
    {
        switch (type)
        {
            case 1: onePole = std::make_unique<OnePoleLp>(&chain.root); break;
            case 2: onePole = std::make_unique<OnePoleHp>(&chain.root); break;
            case 3: case 8: first = std::make_unique<Chamberlin12DbLp>(&chain.root); break;
            case 4: case 9: first = std::make_unique<Chamberlin12DbHp>(&chain.root); break;
            case 5: case 10: first = std::make_unique<Chamberlin12DbBp>(&chain.root); break;
            case 6: first = std::make_unique<Chamberlin12DbPeak>(&chain.root); break;
            case 7: first = std::make_unique<Chamberlin12DbNotch>(&chain.root); break;
            default: break;
        }
        if (type == 8) second = std::make_unique<Chamberlin12DbLp>(&chain.root);
        if (type == 9) second = std::make_unique<Chamberlin12DbHp>(&chain.root);
        if (type == 10) second = std::make_unique<Chamberlin12DbBp>(&chain.root);

        // The reference reads the chain's smoothed cutoff and the group's input, so it sees
        // exactly the control and audio signals that the group's filter f sees. The one-pole
        // filters take no resonance.
        auto& cutoff = *chain.smoother[f]->output;
        if (onePole != nullptr)
        {
            cutoff.connect(*onePole->cutoff);
            chain.group->input->connect(*onePole->input);
            onePole->output->allocateBuffers();
            output = onePole->output;
            return;
        }
        cutoff.connect(*first->cutoff);
        chain.resonanceModulation[f]->output->connect(*first->resonance);
        chain.group->input->connect(*first->input);
        first->output->allocateBuffers();
        output = first->output;
        if (second != nullptr)
        {
            // The second stage shares the smoothed cutoff and filters the first stage's output,
            // which makes its output the reference's result.
            cutoff.connect(*second->cutoff);
            first->output->connect(*second->input);
            second->output->allocateBuffers();
            output = second->output;
        }
    }

    // first runs before second because second reads first's output in the same chunk; null members
    // are skipped.
    void process(int32_t n)
    {
        for (auto* node : { (AudioNode*) onePole.get(), (AudioNode*) first.get(), (AudioNode*) second.get() })
            if (node != nullptr)
                node->process(n);
    }

    // For a given type, only one of onePole and first is set.
    std::unique_ptr<OnePole> onePole;
    std::unique_ptr<Chamberlin12Db> first, second;
    Port<float>* output = nullptr;
};
} // namespace

// Both filters stay at type 0 in serial routing, and the output must equal the input over the
// whole buffer, not only the 100 samples processed, both after the group and after the master
// stage. Zeroing filter volume and pan shows that those two parameters do not touch the serial
// path.
TEST(FilterGroupSerial, OffInBothUnitsPassesTheWholeInputBufferExactly)
{
    Chain chain;
    // Volume and pan of the filters belong to the parallel path only.
    for (int32_t f = 0; f < filterCount; ++f)
    {
        chain.filterVolume[f]->fill(0.0f);
        chain.filterPan[f]->fill(0.0f);
    }
    chain.feedInput(1);
    chain.process(100);
    for (int32_t ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ(wholeChannel(*chain.group->output, ch), wholeChannel(*chain.group->input, ch));
        EXPECT_EQ(wholeChannel(*chain.pan->output, ch), wholeChannel(*chain.group->input, ch));
    }
}

TEST(FilterGroupSerial, EachTypeRunsItsFiltersInEitherUnit)
{
    // A fresh chain for each type and filter keeps filter states from one case out of the next.
    // Only filter f gets a type while the other stays off, so the group's output is the reference
    // alone.
    for (int32_t type = 1; type < 11; ++type)
    {
        for (int32_t f = 0; f < filterCount; ++f)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " in filter " << f + 1);
            Chain chain;
            Reference reference(chain, f, type);
            chain.setType(f, type);
            chain.resonance[f]->fill(0.9f);

            uint32_t seed = 100;
            // Chunks of different lengths check that filter states carry across chunk boundaries,
            // and the seed advances so each chunk gets new input and new LFO noise.
            for (const int32_t n : { 512, 300, 77 })
            {
                // The middle chunk modulates cutoff and resonance, the others hold them.
                const bool modulated = n == 300;
                // At 0.5 the depths are off, and the group's cutoff and resonance inputs must be
                // inactive. In the middle chunk LFO 0 moves the cutoff and LFO 1 the resonance,
                // and the inputs must be active, so both the held path and the per-sample path are
                // compared with the reference.
                chain.cutoffAmount[f][0]->fill(modulated ? 0.8f : 0.5f);
                chain.resonanceAmount[f][1]->fill(modulated ? 0.3f : 0.5f);
                chain.runLfos(seed);
                chain.feedInput(seed++);
                chain.process(n);
                reference.process(n);
                EXPECT_EQ(chain.group->cutoff[f]->isActive(), modulated);
                EXPECT_EQ(chain.group->resonance[f]->isActive(), modulated);
                // Only the n processed samples are compared; ASSERT stops the test at the first
                // mismatch, with the chunk length in the message.
                for (int32_t ch = 0; ch < 2; ++ch)
                    ASSERT_EQ(samplesOf(*chain.group->output, ch, n), samplesOf(*reference.output, ch, n)) << "chunk " << n;
            }
        }
    }
}

// Routing 1 with both filters off: each filter passes the input at unity gain and centre pan, and
// the parallel sum is exactly twice the input.
TEST(FilterGroupParallel, BothOffAtUnityVolumeAndCentredPanGivesTwiceTheInput)
{
    Chain chain;
    chain.setRouting(1);
    chain.feedInput(2);
    chain.process(200);
    for (int32_t ch = 0; ch < 2; ++ch)
        for (int32_t i = 0; i < 200; ++i)
            ASSERT_EQ(chain.group->output->getChannel(ch)[i], 2.0f * chain.group->input->getChannel(ch)[i]);
}

TEST(FilterGroupParallel, EachFilterHasItsOwnVolumeAndPanWithTheirLfos)
{
    // A hard-panned filter gives √2 on its own side and nothing on the other, while centre gives 1
    // on each side, so the expected outputs are scaled by √2.
    const float root2 = std::sqrt(2.0f);
    // k = -1 is the case with no LFO; each other k checks that LFO k alone drives filter 1's
    // volume and filter 2's pan.
    for (int32_t k = -1; k < lfoCount; ++k)
    {
        SCOPED_TRACE(testing::Message() << "LFO " << k);
        Chain chain;
        chain.setRouting(1);
        chain.filterVolume[0]->fill(0.25f); // half
        chain.filterPan[0]->fill(0.0f);     // hard left
        chain.filterPan[1]->fill(1.0f);     // hard right
        if (k >= 0)
        {
            // LFO k at -1 silences filter 1 and brings filter 2 to the centre.
            chain.lfo[k]->fill(-1.0f).live(true);
            chain.volumeAmount[0][k]->fill(1.0f);
            chain.panAmount[1][k]->fill(1.0f);
        }
        chain.feedInput(3);
        chain.process(64);
        for (int32_t i = 0; i < 64; ++i)
        {
            const float left = chain.group->input->getChannel(0)[i];
            const float right = chain.group->input->getChannel(1)[i];
            if (k < 0)
            {
                // Filter 1 is at half volume and hard left, filter 2 at unity and hard right: a
                // left input of 0.4 gives 0.4 × 0.5 × √2 ≈ 0.283 on the left.
                ASSERT_EQ(chain.group->output->getChannel(0)[i], root2 * (0.5f * left));
                ASSERT_EQ(chain.group->output->getChannel(1)[i], root2 * right);
            }
            else
            {
                // Filter 1 is silent and filter 2 is centred at unity, so the output is the input
                // itself, checked within 1e-6.
                ASSERT_NEAR(chain.group->output->getChannel(0)[i], left, 1e-6f);
                ASSERT_NEAR(chain.group->output->getChannel(1)[i], right, 1e-6f);
            }
        }
    }
}

// Filters 0 and 1 get types 3 and 4. The parallel chunk on switched matches a chain that ran only
// that chunk, so serial processing left the parallel states alone. The last serial chunk matches a
// chain that ran only the two serial chunks, so the parallel chunk did not move the serial states.
TEST(FilterGroupRouting, SwitchingResumesEachPathWithItsOwnStates)
{
    // switched: serial, parallel, serial. serialOnly and parallelOnly see only their own chunks.
    Chain switched, serialOnly, parallelOnly;
    for (auto* chain : { &switched, &serialOnly, &parallelOnly })
        for (int32_t f = 0; f < filterCount; ++f)
            chain->setType(f, 3 + f);

    // Each chunk processes a full block and returns the right channel's whole buffer.
    const auto chunk = [](Chain& chain, int32_t routing, uint32_t seed) {
        chain.setRouting(routing);
        chain.feedInput(seed);
        chain.process(maxBlockLength);
        return wholeChannel(*chain.group->output, 1);
    };

    chunk(switched, 0, 1);
    chunk(serialOnly, 0, 1);
    EXPECT_EQ(chunk(switched, 1, 2), chunk(parallelOnly, 1, 2));
    EXPECT_EQ(chunk(switched, 0, 3), chunk(serialOnly, 0, 3));
}

// With its input not live, the unit must clear its output's active flag and leave the buffer
// alone, so the 0.25 written beforehand survives. Once the input is live, the output turns active
// and filtered signal appears. The type value 3/11 selects type 3.
TEST(FilterWrapperUnit, InactiveInputLeavesTheOutputUntouchedAndInactive)
{
    RootNode root;
    Sources sources(root);
    FilterWrapper unit(&root);
    auto& input = sources.audio().fill(0.5f).live(false);
    input.out->connect(*unit.input);
    sources.control(0.5f).out->connect(*unit.cutoff);
    sources.value(3.0f / 11.0f).out->connect(*unit.filterType);
    unit.connectChildren();
    unit.output->getChannel(0)[0] = 0.25f;
    unit.output->setActive(true);

    unit.process(maxBlockLength);
    EXPECT_FALSE(unit.output->isActive());
    EXPECT_EQ(unit.output->getChannel(0)[0], 0.25f);
    EXPECT_EQ(unit.output->getChannel(1)[0], 0.0f);

    input.live(true);
    unit.process(maxBlockLength);
    EXPECT_TRUE(unit.output->isActive());
    EXPECT_NE(unit.output->getChannel(1)[5], 0.0f);
}

// The selector follows whether input A is live. Even for a 5-sample chunk, the whole output buffer
// must equal the chosen input's buffer.
TEST(Toggle2InsNode, CopiesTheWholeSelectedBufferEvenForAShortChunk)
{
    RootNode root;
    Sources sources(root);
    Toggle2Ins selector(&root);
    auto& a = sources.audio().fill(noise(1), 0).fill(noise(2), 1);
    auto& b = sources.audio().fill(noise(3), 0).fill(noise(4), 1);
    a.out->connect(*selector.inputA);
    b.out->connect(*selector.inputB);
    selector.output->allocateBuffers();

    for (const bool pickA : { true, false })
    {
        a.live(pickA);
        selector.process(5);
        for (int32_t ch = 0; ch < 2; ++ch)
            EXPECT_EQ(wholeChannel(*selector.output, ch), (pickA ? a : b).channel(ch));
    }
}

// Two chains are brought to the same state with modulation on; touched then gets new input and a
// zero-length chunk. Every output's whole buffer and active flag must be unchanged, and the next
// full chunk on both chains must match.
TEST(SignalPath, ProcessingNoSamplesChangesNothing)
{
    for (const int32_t routing : { 0, 1 })
    {
        SCOPED_TRACE(testing::Message() << "routing " << routing);
        Chain touched, untouched;
        for (auto* chain : { &touched, &untouched })
        {
            chain->setRouting(routing);
            chain->setType(0, 8);
            chain->setType(1, 1);
            chain->modulateEverything();
            chain->runLfos(7);
            chain->feedInput(7);
            chain->process(maxBlockLength);
        }

        std::vector<Port<float>*> outputs = { touched.group->output, touched.volume->output, touched.pan->output };
        // The last port of each control node is taken as its output.
        for (int32_t f = 0; f < filterCount; ++f)
            for (auto* node : { (AudioNode*) touched.cutoffModulation[f].get(), (AudioNode*) touched.smoother[f].get(),
                                (AudioNode*) touched.resonanceModulation[f].get() })
                outputs.push_back(node->getPorts().back().get());
        std::vector<std::vector<float>> before;
        std::vector<bool> flagsBefore;
        for (auto* port : outputs)
        {
            for (int32_t ch = 0; ch < port->channelCount; ++ch)
                before.push_back(wholeChannel(*port, ch));
            flagsBefore.push_back(port->isActive());
        }

        // Different input is written first, so a zero-length chunk that read any of it would show
        // in the outputs.
        touched.feedInput(8);
        touched.process(0);

        size_t index = 0;
        for (size_t p = 0; p < outputs.size(); ++p)
        {
            for (int32_t ch = 0; ch < outputs[p]->channelCount; ++ch)
                EXPECT_EQ(wholeChannel(*outputs[p], ch), before[index++]) << "port " << p;
            EXPECT_EQ(outputs[p]->isActive(), flagsBefore[p]) << "port " << p;
        }

        // The states did not move either: the next chunk matches a chain that never saw the call.
        for (auto* chain : { &touched, &untouched })
        {
            chain->runLfos(9);
            chain->feedInput(9);
            chain->process(maxBlockLength);
        }
        for (int32_t ch = 0; ch < 2; ++ch)
            EXPECT_EQ(wholeChannel(*touched.pan->output, ch), wholeChannel(*untouched.pan->output, ch));
    }
}

// AllocationGuard counts the allocations made while it is alive. Only the processing calls sit
// inside it, not setRouting or setType.
TEST(SignalPath, ProcessingAllocatesNothing)
{
    Chain chain;
    chain.modulateEverything();
    chain.runLfos(11);
    chain.feedInput(11);

    long allocations = 0;
    for (const int32_t routing : { 0, 1 })
    {
        // Filter 1 gets the mirrored type 10 - type, so over the loop both filters go through all
        // eleven types, each with a full chunk and a short one.
        for (int32_t type = 0; type < 11; ++type)
        {
            chain.setRouting(routing);
            chain.setType(0, type);
            chain.setType(1, 10 - type);
            AllocationGuard guard;
            chain.process(maxBlockLength);
            chain.process(100);
            allocations += guard.count();
        }
    }
    // The paths without modulation: per-chunk values and copies.
    for (int32_t k = 0; k < lfoCount; ++k)
        chain.lfo[k]->live(false);
    for (const int32_t routing : { 0, 1 })
    {
        chain.setRouting(routing);
        AllocationGuard guard;
        chain.process(maxBlockLength);
        allocations += guard.count();
    }
    EXPECT_EQ(allocations, 0);
}
