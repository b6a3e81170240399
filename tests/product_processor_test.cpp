/*
 * Tests the processor as a host sees it: which parameter sits at which host number with which
 * name, how LFO wave choices connect oscillators to waves and when, which waves a point change
 * marks, how a host block is split into sub-blocks, how the visible wave is announced, and that
 * rendering allocates nothing, stays finite, passes the input through on "Init" and dies away
 * within the reported tail. The helpers read oscillators and waves straight from the processor and
 * drive it with silent blocks, because wave choices reach the oscillators only when a block is
 * processed. RecordingProcessor logs its two rendering hooks before handing on to the real ones.
 */
#include "AllocationGuard.h"
#include "HostStandIns.h"
#include "TestProcessor.h"
#include "dsp/Osc.h"
#include "dsp/Wave.h"
#include "processor/AudioProcessor.h"

#include <gtest/gtest.h>

using namespace veld;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
// Maps LFO 0 to 3 to the parameter that chooses its wave.
constexpr int lfoWaveIndex[] = { ParameterIndex::lfo1Wave, ParameterIndex::lfo2Wave, ParameterIndex::lfo3Wave, ParameterIndex::lfo4Wave };
constexpr int visibleWaveIndex = ParameterIndex::visibleWave;

// True only when all five buffer sets of the oscillator share storage with those of the given
// wave, so an oscillator rewired for levels but not for slopes or cubic terms fails.
bool playsWave(AudioProcessor& processor, int lfo, int wave)
{
    auto& osc = processor.getOscillator(lfo);
    auto& source = processor.getWave(wave);
    return osc.levels->sharesBuffersWith(*source.levels) && osc.slopes->sharesBuffersWith(*source.slopes)
           && osc.cubicA->sharesBuffersWith(*source.cubicA) && osc.cubicB->sharesBuffersWith(*source.cubicB)
           && osc.cubicC->sharesBuffersWith(*source.cubicC);
}

// 1 while the LFO plays, 0 once its wave choice is off, as the tests below expect.
float enableOf(AudioProcessor& processor, int lfo) { return processor.getOscillator(lfo).enable->getValue(); }

// A block of 0 samples still goes through processBlock, which calls prepareBlock and no sub-block,
// and that is enough to apply pending wave choices.
void processSilence(AudioProcessor& processor, int samples)
{
    juce::AudioBuffer<float> buffer(2, samples);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}

// Rebuilds of every wave finish within two host blocks.
void settleWaves(AudioProcessor& processor)
{
    processSilence(processor, 64);
    processSilence(processor, 64);
}

// Records the order of the rendering calls.
class RecordingProcessor : public AudioProcessor
{
public:
    // Logs first and then renders, so the log gives the call order while the sound stays that of
    // the base processor.
    void prepareBlock(int32_t n) override
    {
        calls.add("prepare " + juce::String(n));
        AudioProcessor::prepareBlock(n);
    }

    void processSubBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int32_t start, int32_t length) override
    {
        calls.add("sub " + juce::String(start) + " " + juce::String(length));
        AudioProcessor::processSubBlock(buffer, midi, start, length);
    }

    // Ordered log of the calls; a test clears it between blocks.
    juce::StringArray calls;
};
} // namespace

TEST(ProductProcessor, HostSeesEveryParameterAtItsNumberWithItsName)
{
    // The numbers are what hosts and stored programs use; they never change.
    namespace P = ParameterIndex;
    // steps is the step count getStepCount must report for that parameter.
    struct Case
    {
        int32_t index;
        int hostNumber;
        const char* name;
        int steps;
    };
    // The cases take the ends of each group. Wave points hold three values each from 84 on, points
    // 1 to 20 of all ten waves first, then points 21 to 40. For example, Wave1.20 Type is 84 + 19
    // × 3 + 2 = 143, and Wave1.21 X follows at 84 + 10 × 60 = 684.
    const Case cases[] = {
        { P::filter1Cutoff, 0, "Filter 1Cutoff", 0 },     { P::filter1Res, 1, "Filter 1Res.", 0 },
        { P::filter1Type, 2, "Filter 1Type", 11 },        { P::filter2Type, 5, "Filter 2Type", 11 },
        { P::lfo1Wave, 6, "LFO 1 Wave", 11 },             { P::lfo1LoopLength, 7, "LFO 1 Loop Length", 18 },
        { P::lfo1ToCut1, 14, "LFO 1 -> Cut. 1", 0 },      { P::lfo2ToCut1, 15, "LFO 2 -> Cut. 1", 0 },
        { P::lfo4ToRes2, 29, "LFO 4 -> Res. 2", 0 },      { P::lfo4ToVolume, 33, "LFO 4 -> Volume", 0 },
        { P::visibleWave, 34, "Visible Wave", 10 },       { P::interpolation, 35, "Interpolation", 3 },
        { P::masterVolume, 36, "Master Volume", 0 },      { P::masterPan, 37, "Master Pan", 0 },
        { P::filter1Pan, 38, "Filter 1 Pan", 0 },         { P::filter2Vol, 41, "Filter 2 Vol.", 0 },
        { P::filterRouting, 42, "Filter Routing", 2 },    { P::lfo1SpeedType, 43, "LFO 1 Speed Type", 2 },
        { P::lfo4Speed, 50, "LFO 4 Speed", 0 },           { P::lfo1ToPan1, 51, "LFO 1 -> Pan 1", 0 },
        { P::lfo4ToVol1, 58, "LFO 4 -> Vol. 1", 0 },      { P::lfo4ToVol2, 66, "LFO 4 -> Vol. 2", 0 },
        { P::lfo1ToPan, 67, "LFO 1 -> Pan", 0 },          { P::lfo4ToPan, 70, "LFO 4 -> Pan", 0 },
        { P::firstReserved, 71, "X (Reserved)", 0 },      { P::firstReserved + P::reservedCount - 1, 83, "X (Reserved)", 0 },
        { P::wavePoint(0, 0, P::pointX), 84, "Wave1.1 X", 0 },    { P::wavePoint(0, 0, P::pointType), 86, "Wave1.1 Type", 0 },
        { P::wavePoint(0, 19, P::pointType), 143, "Wave1.20 Type", 0 }, { P::wavePoint(1, 0, P::pointX), 144, "Wave2.1 X", 0 },
        { P::wavePoint(9, 19, P::pointType), 683, "Wave10.20 Type", 0 }, { P::wavePoint(0, 20, P::pointX), 684, "Wave1.21 X", 0 },
        { P::wavePoint(9, 39, P::pointType), 1283, "Wave10.40 Type", 0 },
    };

    AudioProcessor processor;
    // 1284 = 84 fixed parameters + 10 waves × 40 points × 3 values.
    ASSERT_EQ(processor.getNumParameters(), 1284);
    for (const auto& c : cases)
    {
        // The named index constant must itself be the host number, so no mapping lies between
        // them.
        EXPECT_EQ(c.index, c.hostNumber) << c.name;
        EXPECT_EQ(processor.getParameterName(c.hostNumber), juce::String(c.name)) << c.hostNumber;
        EXPECT_EQ(processor.getParameterObject(c.hostNumber)->getStepCount(), c.steps) << c.hostNumber;
    }
}

TEST(ProductProcessor, LfoWavesAfterConstructionAndAfterChoices)
{
    AudioProcessor processor;
    // "Make A Move": LFO 1 and 2 play wave 1, LFO 3 and 4 are off.
    EXPECT_TRUE(playsWave(processor, 0, 0));
    EXPECT_TRUE(playsWave(processor, 1, 0));
    EXPECT_EQ(enableOf(processor, 0), 1.0f);
    EXPECT_EQ(enableOf(processor, 1), 1.0f);
    EXPECT_EQ(enableOf(processor, 2), 0.0f);
    EXPECT_EQ(enableOf(processor, 3), 0.0f);

    // Choices made while audio may run take effect at the start of the next block.
    processor.setParameter(lfoWaveIndex[1], 3.0f / 11.0f);
    // 3/11 selects choice 3, that is wave index 2, since choice 0 means off. Until a block runs,
    // LFO 2 keeps playing wave index 0.
    EXPECT_TRUE(playsWave(processor, 1, 0));
    // A zero-length block is enough to apply the choice.
    processSilence(processor, 0);
    EXPECT_TRUE(playsWave(processor, 1, 2));
    EXPECT_FALSE(playsWave(processor, 1, 0));
    EXPECT_EQ(enableOf(processor, 1), 1.0f);

    processor.setParameter(lfoWaveIndex[1], 0.0f);
    processSilence(processor, 0);
    // Choice 0 only clears enable; the next check shows the buffers stay connected.
    EXPECT_EQ(enableOf(processor, 1), 0.0f);
    EXPECT_TRUE(playsWave(processor, 1, 2)); // off keeps the connection

    processor.setParameter(lfoWaveIndex[1], 3.0f / 11.0f);
    processSilence(processor, 0);
    EXPECT_EQ(enableOf(processor, 1), 1.0f);
    EXPECT_TRUE(playsWave(processor, 1, 2));
    EXPECT_TRUE(playsWave(processor, 0, 0)); // the others are untouched
}

TEST(ProductProcessor, APointChangeMarksOnlyItsWave)
{
    AudioProcessor processor;
    // Construction leaves waves to rebuild; two blocks clear every dirty mark so that only the
    // change below can set one.
    settleWaves(processor);
    for (int w = 0; w < 10; ++w)
        ASSERT_FALSE(processor.getWave(w).isDirty());

    // Wave index 4, point 26 (25 counts from 0), its Y value.
    const int index = ParameterIndex::wavePoint(4, 25, ParameterIndex::pointY);
    // Picks a value well away from the current one, so the set is a real change for whatever the
    // value was.
    processor.setParameter(index, processor.getParameter(index) > 0.5f ? 0.1f : 0.9f);
    for (int w = 0; w < 10; ++w)
        EXPECT_EQ(processor.getWave(w).isDirty(), w == 4) << w;
}

TEST(ProductProcessor, HostBlockIsRenderedInSubBlocks)
{
    RecordingProcessor processor;
    processSilence(processor, 700);
    // Sub-blocks hold at most 512 samples: 700 splits into 512 and 188, and prepareBlock sees the
    // whole length once, before them.
    EXPECT_EQ(processor.calls.joinIntoString(", "), "prepare 700, sub 0 512, sub 512 188");

    processor.calls.clear();
    processSilence(processor, 0);
    // A zero-length host block prepares and renders no sub-block.
    EXPECT_EQ(processor.calls.joinIntoString(", "), "prepare 0");
}

TEST(ProductProcessor, ZeroLengthSubBlockWritesNothing)
{
    AudioProcessor processor;
    juce::AudioBuffer<float> buffer(2, 8);
    buffer.clear();
    buffer.setSample(0, 0, 0.5f);
    buffer.setSample(1, 7, -0.25f);
    juce::MidiBuffer midi;
    // Called directly with length 0; marker samples at the first and last positions must come
    // through untouched.
    processor.processSubBlock(buffer, midi, 0, 0);
    EXPECT_EQ(buffer.getSample(0, 0), 0.5f);
    EXPECT_EQ(buffer.getSample(1, 7), -0.25f);
}

TEST(ProductProcessor, VisibleWaveIsAnnounced)
{
    AudioProcessor processor;
    test::EventRecorder recorder(processor.getDispatcher());
    recorder.listen(parameterCategory, { ParameterCode::ShowWave, ParameterCode::VisibleWaveChanged });

    // The processor subscribed first, so its answer reaches this later responder before the change.
    processor.setParameter(visibleWaveIndex, 0.35f);
    ASSERT_EQ(recorder.records.size(), 2u);
    EXPECT_EQ(recorder.records[0].code, ParameterCode::ShowWave);
    EXPECT_EQ(recorder.records[0].index, visibleWaveIndex);
    EXPECT_EQ(recorder.records[0].value, 3);
    EXPECT_EQ(recorder.records[1].code, ParameterCode::VisibleWaveChanged);
    EXPECT_EQ(recorder.records[1].value, 3);

    recorder.records.clear();
    // Asking for the visible wave only answers with ShowWave; nothing changed, so no
    // VisibleWaveChanged follows.
    processor.getDispatcher()->post(ActionEvent(ActionCode::VisibleWaveRequest), true);
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records[0].code, ParameterCode::ShowWave);
    EXPECT_EQ(recorder.records[0].value, 3);
}

TEST(ProductProcessor, RendersFactoryProgramsWithoutAllocatingAndWithFiniteOutput)
{
    AudioProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 1000);
    juce::MidiBuffer midi;
    juce::Random random(7);
    for (int program = 0; program < processor.getNumPrograms(); ++program)
    {
        processor.setCurrentProgram(program);
        for (int block = 0; block < 8; ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample(c, i, random.nextFloat() * 2.0f - 1.0f);
            // The guard starts after the buffer is filled, so only allocations made inside
            // processBlock are counted. Its 1000 samples go through as sub-blocks of 512 and 488.
            test::AllocationGuard guard;
            processor.processBlock(buffer, midi);
            ASSERT_EQ(guard.count(), 0) << "program " << program;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_TRUE(std::isfinite(buffer.getSample(c, i))) << "program " << program;
        }
    }
}

TEST(ProductProcessor, InitWithFiltersOffPassesTheInput)
{
    AudioProcessor processor;
    processor.setCurrentProgram(31); // "Init": both filters off, every LFO off, unity volume, centred
    juce::AudioBuffer<float> buffer(2, 600);
    juce::Random random(3);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 600; ++i)
            buffer.setSample(c, i, random.nextFloat() - 0.5f);
    juce::AudioBuffer<float> original(buffer);
    juce::MidiBuffer midi;
    // "Init" must leave every sample bit for bit as it was, which ASSERT_EQ below checks.
    processor.processBlock(buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(buffer.getSample(c, i), original.getSample(c, i)) << c << ":" << i;
}

TEST(ProductProcessor, ReportedTailCoversTheLongestRingOfTheFilters)
{
    // Both filters in series at the lowest cutoff and the highest resonance, for each kind of stage
    // that rings: a full-scale burst, then silence for the tail the host is told.
    namespace P = ParameterIndex;
    for (auto type : { FilterType::lp12, FilterType::lp24, FilterType::bp24 })
    {
        for (double rate : { 44100.0, 96000.0 })
        {
            AudioProcessor processor;
            processor.setCurrentProgram(31); // "Init": every LFO off
            // Puts the value at the middle of the type's step: with 11 types, lp12's step k maps
            // to (k + 0.5) / 11, away from both step edges.
            const float typeValue = ((float) type + 0.5f) / (float) FilterType::count;
            for (auto [index, value] : { std::pair { P::filterRouting, 0.0f }, { P::filter1Type, typeValue },
                                         { P::filter2Type, typeValue }, { P::filter1Cutoff, 0.0f },
                                         { P::filter2Cutoff, 0.0f }, { P::filter1Res, 1.0f }, { P::filter2Res, 1.0f } })
                processor.setParameter(index, value);
            // The rate is set on the processor before the tail is asked for, and prepareToPlay
            // then resets the filters for it.
            processor.setRateAndBufferSizeDetails(rate, 512);
            processor.prepareToPlay(rate, 512);

            juce::Random random(11);
            juce::AudioBuffer<float> buffer(2, 512);
            juce::MidiBuffer midi;
            float peak = 0.0f, last = 0.0f;
            // Both lengths are counted in whole 512-sample blocks: the burst is half a second,
            // 22050 / 512 = 43 blocks at 44.1 kHz, and the tail is the reported seconds at this
            // rate, rounded down.
            const int burst = (int) (0.5 * rate) / 512, tail = (int) (processor.getTailLengthSeconds() * rate) / 512;
            for (int block = 0; block < burst + tail; ++block)
            {
                test::fill(buffer, block < burst ? test::Signal::noise : test::Signal::silence, random);
                processor.processBlock(buffer, midi);
                // Only the last tail block is measured; every block before it, burst or early
                // tail, feeds the peak.
                if (block == burst + tail - 1)
                    last = test::peakOf(buffer); // the tail's last block
                else
                    peak = std::max(peak, test::peakOf(buffer));
            }
            // Below a millionth of the peak, that is 120 dB down, at the end of the reported tail.
            EXPECT_LT(last, peak * 1.0e-6f) << "type " << (int) type << " at " << rate << " Hz";
        }
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
