// The host transport the plug-in formats hand to the processor (HostPlayHead).

#include "HostStandIns.h"
#include "plugin/PluginAudioProcessor.h"

#include <gtest/gtest.h>

using namespace veld;

namespace
{

juce::AudioPlayHead::PositionInfo playingAt(double seconds, double bpm)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying(true);
    info.setTimeInSeconds(seconds);
    info.setBpm(bpm);
    return info;
}
} // namespace

TEST(HostPlayHead, GivesTheSongPositionFromTimeAndTempoWhenTheReportLacksIt)
{
    test::ScriptedPlayHead host;
    HostPlayHead playHead;
    playHead.setHost(&host);

    host.script(playingAt(1.5, 120.0));
    auto position = playHead.getPosition();
    ASSERT_TRUE(position.hasValue());
    EXPECT_EQ(position->getPpqPosition().orFallback(-1.0), 3.0);
    EXPECT_TRUE(position->getIsPlaying());
    EXPECT_EQ(*position->getBpm(), 120.0);

    host.script(playingAt(2.0, 90.0));
    EXPECT_EQ(playHead.getPosition()->getPpqPosition().orFallback(-1.0), 3.0);
}

TEST(HostPlayHead, PassesOtherReportsUnchanged)
{
    test::ScriptedPlayHead host;
    host.script({});
    HostPlayHead playHead;
    EXPECT_FALSE(playHead.getPosition().hasValue()); // no host yet

    playHead.setHost(&host);
    EXPECT_FALSE(playHead.getPosition().hasValue()); // the host reports nothing

    // A position the host gives wins over the time, even where the two disagree (ticks, loops).
    auto withPosition = playingAt(1.5, 120.0);
    withPosition.setPpqPosition(2.9921875);
    host.script(withPosition);
    EXPECT_EQ(*playHead.getPosition()->getPpqPosition(), 2.9921875);

    // Without the tempo or the time there is nothing to work from.
    juce::AudioPlayHead::PositionInfo timeOnly;
    timeOnly.setTimeInSeconds(1.0);
    host.script(timeOnly);
    EXPECT_FALSE(playHead.getPosition()->getPpqPosition().hasValue());

    juce::AudioPlayHead::PositionInfo tempoOnly;
    tempoOnly.setBpm(100.0);
    host.script(tempoOnly);
    EXPECT_FALSE(playHead.getPosition()->getPpqPosition().hasValue());
}

TEST(HostPlayHead, PluginProcessorFollowsAHostThatGivesOnlyTimeLikeOneThatGivesThePosition)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 1000;

    test::ScriptedPlayHead timeOnlyHost, fullHost;
    PluginAudioProcessor plugin;
    AudioProcessor reference;
    plugin.setPlayHead(&timeOnlyHost);
    reference.setPlayHead(&fullHost);
    EXPECT_NE(plugin.getPlayHead(), &timeOnlyHost); // it reads through its own play head
    for (juce::AudioProcessor* p : { (juce::AudioProcessor*) &plugin, (juce::AudioProcessor*) &reference })
    {
        p->setRateAndBufferSizeDetails(rate, blockSize);
        p->prepareToPlay(rate, blockSize);
    }

    // The host plays from 4 seconds in (quarter note 8); a processor that lost the song would run its
    // LFOs from where it started instead.
    juce::Random random(5);
    juce::AudioBuffer<float> a(2, blockSize), b(2, blockSize);
    juce::MidiBuffer midi;
    const double startSeconds = 4.0;
    for (int block = 0; block < 200; ++block)
    {
        const double seconds = startSeconds + block * blockSize / rate;
        timeOnlyHost.script(playingAt(seconds, 120.0));
        auto full = playingAt(seconds, 120.0);
        full.setPpqPosition(seconds * 2.0);
        fullHost.script(full);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                a.setSample(c, i, random.nextFloat() - 0.5f);
        b.makeCopyOf(a);
        plugin.processBlock(a, midi);
        reference.processBlock(b, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR(a.getSample(c, i), b.getSample(c, i), 1.0e-6f) << "block " << block;
    }

    plugin.setPlayHead(nullptr);
    EXPECT_EQ(plugin.getPlayHead(), nullptr);
}
