// morvane-render --ticks N: the song position reported in whole ticks of 1/N quarter note, as
// hosts that count in ticks report it (Ardour: 1920). The host-level comparisons depend on it.

#include "AudioFiles.h"
#include "HostStandIns.h"
#include "processor/AudioProcessor.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Rate and block size shared by the renderer's arguments and the in-process reference.
constexpr double rate = 48000.0;
constexpr int blockSize = 1024;
} // namespace

TEST(RenderTicks, RoundsTheReportedPositionToWholeTicks)
{
    // A unique temporary name is turned into a directory that holds the input and output files.
    const auto folder = juce::File::createTempFile("render-ticks");
    ASSERT_TRUE(folder.createDirectory());
    const auto input = folder.getChildFile("in.wav");
    const auto output = folder.getChildFile("out.wav");

    // 40 full blocks of 1024 samples, with values in [-0.15, 0.15) from seed 11.
    juce::AudioBuffer<float> audio(2, 40 * blockSize);
    juce::Random random(11);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample(c, i, 0.3f * (random.nextFloat() - 0.5f));
    ASSERT_TRUE(veld::test::writeWav(input, audio, rate));

    juce::ChildProcess process;
    // Position -0.032 starts before zero. At 1920 ticks per quarter note that is -61.44 ticks, not
    // a whole number, so the renderer's rounding must match the reference's. No --tempo is given.
    ASSERT_TRUE(process.start(juce::StringArray { MORVANE_RENDER_PATH, "--block", juce::String(blockSize), "--ticks", "1920",
                                                  "--position", "-0.032", input.getFullPathName(), output.getFullPathName() }));
    process.readAllProcessOutput();
    ASSERT_TRUE(process.waitForProcessToFinish(60000));
    ASSERT_EQ(process.getExitCode(), 0u);
    const auto rendered = veld::test::readWav(output);
    ASSERT_EQ(rendered.getNumSamples(), audio.getNumSamples());

    veld::AudioProcessor processor;
    // The host of the test: 120 BPM from a start position, the position rounded to ticks.
    veld::test::ScriptedPlayHead playHead(120.0, -0.032);
    playHead.ticks = 1920;
    processor.setPlayHead(&playHead);
    // The rate and block size are also set before prepareToPlay.
    processor.setRateAndBufferSizeDetails(rate, blockSize);
    processor.prepareToPlay(rate, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), 2, start, blockSize);
        processor.processBlock(block, midi);
        playHead.advance(blockSize, rate);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_EQ(rendered.getSample(c, i), audio.getSample(c, i)) << "channel " << c << ", sample " << i;

    folder.deleteRecursively();
}

TEST(RenderTicks, RefusesAnInvalidCount)
{
    // A negative count, a non-number and a fraction must each be refused with the same message.
    for (const char* value : { "-1", "x", "1.5" })
    {
        juce::ChildProcess process;
        // Without a streams argument, start captures both stdout and stderr. The expected message
        // is about ticks rather than the input file, so the count must be judged before that path
        // is used.
        ASSERT_TRUE(process.start(juce::StringArray { MORVANE_RENDER_PATH, "--ticks", value, "/tmp/none.wav" }));
        const auto output = process.readAllProcessOutput();
        ASSERT_TRUE(process.waitForProcessToFinish(60000));
        EXPECT_NE(process.getExitCode(), 0u) << value;
        EXPECT_TRUE(output.contains("ticks per quarter note")) << output;
    }
}
