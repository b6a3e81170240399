#include "AllocationGuard.h"
#include "TestProcessor.h"
#include "dsp/Osc.h"
#include "dsp/Wave.h"
#include "processor/AudioProcessor.h"

#include <gtest/gtest.h>

using namespace veld;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
constexpr int lfoWaveIndex[] = { 6, 8, 10, 12 };
constexpr int visibleWaveIndex = 34;

bool playsWave(AudioProcessor& processor, int lfo, int wave)
{
    auto& osc = processor.getOscillator(lfo);
    auto& source = processor.getWave(wave);
    return osc.levels->sharesBuffersWith(*source.levels) && osc.slopes->sharesBuffersWith(*source.slopes)
           && osc.cubicA->sharesBuffersWith(*source.cubicA) && osc.cubicB->sharesBuffersWith(*source.cubicB)
           && osc.cubicC->sharesBuffersWith(*source.cubicC);
}

float enableOf(AudioProcessor& processor, int lfo) { return processor.getOscillator(lfo).enable->getValue(); }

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

    juce::StringArray calls;
};
} // namespace

TEST(ProductProcessor, ParameterNamesAndCount)
{
    AudioProcessor processor;
    ASSERT_EQ(processor.getNumParameters(), 1284);
    const std::pair<int, const char*> names[] = {
        { 0, "Filter 1Cutoff" }, { 1, "Filter 1Res." }, { 5, "Filter 2Type" }, { 7, "LFO 1 Loop Length" },
        { 14, "LFO 1 -> Cut. 1" }, { 15, "LFO 2 -> Cut. 1" }, { 29, "LFO 4 -> Res. 2" }, { 33, "LFO 4 -> Volume" },
        { 34, "Visible Wave" }, { 35, "Interpolation" }, { 36, "Master Volume" }, { 37, "Master Pan" },
        { 38, "Filter 1 Pan" }, { 41, "Filter 2 Vol." }, { 42, "Filter Routing" }, { 43, "LFO 1 Speed Type" },
        { 50, "LFO 4 Speed" }, { 51, "LFO 1 -> Pan 1" }, { 58, "LFO 4 -> Vol. 1" }, { 66, "LFO 4 -> Vol. 2" },
        { 67, "LFO 1 -> Pan" }, { 70, "LFO 4 -> Pan" }, { 71, "X (Reserved)" }, { 83, "X (Reserved)" },
        { 84, "Wave1.1 X" }, { 86, "Wave1.1 Type" }, { 143, "Wave1.20 Type" }, { 144, "Wave2.1 X" },
        { 683, "Wave10.20 Type" }, { 684, "Wave1.21 X" }, { 1283, "Wave10.40 Type" },
    };
    for (const auto& [index, name] : names)
        EXPECT_EQ(processor.getParameterName(index), juce::String(name)) << index;

    const std::pair<int, int> steps[] = { { 2, 11 }, { 6, 11 }, { 7, 18 }, { 34, 10 }, { 35, 3 }, { 42, 2 }, { 43, 2 }, { 0, 0 }, { 84, 0 } };
    for (const auto& [index, count] : steps)
        EXPECT_EQ(processor.getParameterObject(index)->getStepCount(), count) << index;

    EXPECT_EQ(AudioProcessor::wavePointIndex(9, 39, 2), 1283);
    EXPECT_EQ(AudioProcessor::wavePointIndex(1, 0, 0), 144);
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
    EXPECT_TRUE(playsWave(processor, 1, 0));
    processSilence(processor, 0);
    EXPECT_TRUE(playsWave(processor, 1, 2));
    EXPECT_FALSE(playsWave(processor, 1, 0));
    EXPECT_EQ(enableOf(processor, 1), 1.0f);

    processor.setParameter(lfoWaveIndex[1], 0.0f);
    processSilence(processor, 0);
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
    settleWaves(processor);
    for (int w = 0; w < 10; ++w)
        ASSERT_FALSE(processor.getWave(w).isDirty());

    const int index = AudioProcessor::wavePointIndex(4, 25, 1);
    processor.setParameter(index, processor.getParameter(index) > 0.5f ? 0.1f : 0.9f);
    for (int w = 0; w < 10; ++w)
        EXPECT_EQ(processor.getWave(w).isDirty(), w == 4) << w;
}

TEST(ProductProcessor, HostBlockIsRenderedInSubBlocks)
{
    RecordingProcessor processor;
    processSilence(processor, 700);
    EXPECT_EQ(processor.calls.joinIntoString(", "), "prepare 700, sub 0 512, sub 512 188");

    processor.calls.clear();
    processSilence(processor, 0);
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
    processor.processBlock(buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(buffer.getSample(c, i), original.getSample(c, i)) << c << ":" << i;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
