// The host transport the plug-in formats hand to the processor (HostPlayHead).

#include "HostStandIns.h"
#include "plugin/PluginAudioProcessor.h"

#include <gtest/gtest.h>
#include <iterator>
#include <memory>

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

namespace
{
// A host that reports the transport in the blocks it is told to and says nothing in the others,
// as LV2 hosts that report only changes do (JUCE's LV2 wrapper then has no position at all).
class ChangesOnlyHost : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return report; }
    juce::Optional<PositionInfo> report;
};

juce::AudioPlayHead::PositionInfo reportAt(double ppq, double seconds, int64_t samples, double bpm, bool playing)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setPpqPosition(ppq);
    info.setTimeInSeconds(seconds);
    info.setTimeInSamples(samples);
    info.setBpm(bpm);
    info.setIsPlaying(playing);
    return info;
}
} // namespace

TEST(HostPlayHead, CarriesTheLastReportForwardWhereTheBuildAsksForIt)
{
    constexpr double rate = 48000.0;
    ChangesOnlyHost host;
    HostPlayHead carrying(true), passing(false);
    carrying.setHost(&host);
    passing.setHost(&host);
    carrying.prepare(rate);

    // One block as the processor plays it: the transport read at its start, then its samples.
    const auto play = [&](int samples) {
        carrying.getPosition();
        carrying.blockProcessed(samples);
    };

    EXPECT_FALSE(carrying.getPosition().hasValue()); // nothing reported yet

    // Rolling at 90 BPM from bar 3; reported once, then blocks of 512 and 100 without a report.
    host.report = reportAt(8.0, 8.0 / 1.5, 256000, 90.0, true);
    play(512);
    host.report.reset();
    EXPECT_FALSE(passing.getPosition().hasValue());
    play(100);
    const auto moved = carrying.getPosition();
    ASSERT_TRUE(moved.hasValue());
    EXPECT_TRUE(moved->getIsPlaying());
    EXPECT_EQ(*moved->getBpm(), 90.0);
    EXPECT_EQ(*moved->getPpqPosition(), 8.0 + 612.0 * 90.0 / (60.0 * rate));
    EXPECT_EQ(*moved->getTimeInSeconds(), 8.0 / 1.5 + 612.0 / rate);
    EXPECT_EQ(*moved->getTimeInSamples(), 256612);

    // A relocation replaces the report outright; so does a stop, which then stays where it is.
    host.report = reportAt(32.0, 32.0 / 1.5, 1024000, 90.0, true);
    EXPECT_EQ(*carrying.getPosition()->getPpqPosition(), 32.0);
    play(512);
    host.report = reportAt(40.0, 40.0 / 1.5, 1280000, 90.0, false);
    play(512);
    host.report.reset();
    play(512);
    const auto stopped = carrying.getPosition();
    EXPECT_FALSE(stopped->getIsPlaying());
    EXPECT_EQ(*stopped->getPpqPosition(), 40.0);
    EXPECT_EQ(*stopped->getTimeInSamples(), 1280000);

    // Prepared at another rate, the old report means nothing.
    carrying.prepare(44100.0);
    EXPECT_FALSE(carrying.getPosition().hasValue());
}

TEST(HostPlayHead, Lv2BuildFollowsAHostThatReportsOnlyChangesLikeOneThatReportsEveryBlock)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_LV2);
    PluginAudioProcessor plugin;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    AudioProcessor reference;

    // A program whose LFOs follow the song: a fallback to 120 BPM, stopped, would be heard.
    int tremolo = -1;
    for (int program = 0; program < plugin.getNumPrograms(); ++program)
        if (plugin.getProgramName(program) == "Tremolo")
            tremolo = program;
    ASSERT_GE(tremolo, 0);
    ChangesOnlyHost changesOnly;
    plugin.setPlayHead(&changesOnly);
    for (juce::AudioProcessor* p : { (juce::AudioProcessor*) &plugin, (juce::AudioProcessor*) &reference })
    {
        p->setCurrentProgram(tremolo);
        p->setRateAndBufferSizeDetails(rate, blockSize);
        p->prepareToPlay(rate, blockSize);
    }

    // From the given block on: tempo, quarter-note position and playing. The reference host
    // reports every block, worked out from the change; the other reports the change alone.
    struct Change { int block; double bpm, ppq; bool playing; };
    const Change changes[] { { 0, 90.0, 8.0, true },      // rolling from bar 3
                             { 300, 90.0, 64.0, true },   // relocated
                             { 500, 140.0, 80.0, true },  // a new tempo
                             { 700, 140.0, 90.0, false }, // stopped
                             { 800, 140.0, 90.0, true } };
    std::unique_ptr<test::ScriptedPlayHead> everyBlock;
    juce::Random random(7);
    juce::AudioBuffer<float> a(2, blockSize), b(2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0, next = 0; block < 1000; ++block)
    {
        changesOnly.report.reset();
        if (next < (int) std::size(changes) && changes[next].block == block)
        {
            const auto& change = changes[next++];
            everyBlock = std::make_unique<test::ScriptedPlayHead>(change.bpm, change.ppq);
            everyBlock->playing = change.playing;
            reference.setPlayHead(everyBlock.get());
            changesOnly.report = everyBlock->getPosition();
        }

        test::fill(a, test::Signal::noise, random);
        b.makeCopyOf(a);
        plugin.processBlock(a, midi);
        reference.processBlock(b, midi);
        everyBlock->advance(blockSize, rate);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(a.getSample(c, i), b.getSample(c, i)) << "block " << block << ", sample " << i;
    }
    plugin.setPlayHead(nullptr);
}
