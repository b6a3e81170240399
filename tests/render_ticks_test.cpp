// morvane-render --ticks N: the song position reported in whole ticks of 1/N quarter note, as
// hosts that count in ticks report it (Ardour: 1920). The host-level comparisons depend on it.

#include "processor/AudioProcessor.h"

#include <cmath>
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 1024;

// The host of the test: 120 BPM from a start position, the position rounded to ticks.
struct TickPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        const double position = start + (double) samplesDone * 120.0 / (60.0 * rate);
        PositionInfo info;
        info.setBpm(120.0);
        info.setIsPlaying(true);
        info.setPpqPosition(std::round(position * ticks) / ticks);
        info.setTimeInSeconds(start * 0.5 + (double) samplesDone / rate);
        return info;
    }

    double start = 0.0;
    int ticks = 1920;
    int64_t samplesDone = 0;
};

juce::AudioBuffer<float> readWav(const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}
} // namespace

TEST(RenderTicks, RoundsTheReportedPositionToWholeTicks)
{
    const auto folder = juce::File::createTempFile("render-ticks");
    ASSERT_TRUE(folder.createDirectory());
    const auto input = folder.getChildFile("in.wav");
    const auto output = folder.getChildFile("out.wav");

    juce::AudioBuffer<float> audio(2, 40 * blockSize);
    juce::Random random(11);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample(c, i, 0.3f * (random.nextFloat() - 0.5f));
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(input.createOutputStream().release(), rate, 2, 32, {}, 0));
        ASSERT_NE(writer, nullptr);
        writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
    }

    juce::ChildProcess process;
    ASSERT_TRUE(process.start(juce::StringArray { MORVANE_RENDER_PATH, "--block", juce::String(blockSize), "--ticks", "1920",
                                                  "--position", "-0.032", input.getFullPathName(), output.getFullPathName() }));
    process.readAllProcessOutput();
    ASSERT_TRUE(process.waitForProcessToFinish(60000));
    ASSERT_EQ(process.getExitCode(), 0u);
    const auto rendered = readWav(output);
    ASSERT_EQ(rendered.getNumSamples(), audio.getNumSamples());

    veld::AudioProcessor processor;
    TickPlayHead playHead;
    playHead.start = -0.032;
    processor.setPlayHead(&playHead);
    processor.setRateAndBufferSizeDetails(rate, blockSize);
    processor.prepareToPlay(rate, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), 2, start, blockSize);
        processor.processBlock(block, midi);
        playHead.samplesDone += blockSize;
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_EQ(rendered.getSample(c, i), audio.getSample(c, i)) << "channel " << c << ", sample " << i;

    folder.deleteRecursively();
}

TEST(RenderTicks, RefusesAnInvalidCount)
{
    for (const char* value : { "-1", "x", "1.5" })
    {
        juce::ChildProcess process;
        ASSERT_TRUE(process.start(juce::StringArray { MORVANE_RENDER_PATH, "--ticks", value, "/tmp/none.wav" }));
        const auto output = process.readAllProcessOutput();
        ASSERT_TRUE(process.waitForProcessToFinish(60000));
        EXPECT_NE(process.getExitCode(), 0u) << value;
        EXPECT_TRUE(output.contains("ticks per quarter note")) << output;
    }
}
