// Each LFO publishes where it is in its period for the editor's wave view.

#include "HostStandIns.h"
#include "dsp/Osc.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace veld;
namespace P = veld::ParameterIndex;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
// One host block of silence with the transport where the play head says.
void renderBlock(AudioProcessor& processor, int samples = 512)
{
    juce::AudioBuffer<float> buffer(2, samples);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}

float positionOf(const AudioProcessor& processor, int lfo)
{
    return processor.getOscillator(lfo).getPosition().load();
}
} // namespace

TEST(LfoPosition, IsWhereTheOscillatorStartsItsBlockInBeatAndFixedMode)
{
    AudioProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    test::ScriptedPlayHead head(120.0, 0.0);
    processor.setPlayHead(&head);
    processor.setParameter(P::lfo1Wave, choiceValue(LfoWave::wave1));

    struct Case
    {
        const char* name;
        SpeedType speedType;
        double position, seconds; // of the block's start
        float expected;
    };
    // "1 Bar (4/4)": a quarter note in is a quarter of the period; five quarters in, a quarter too.
    // Fixed at 0.02 Hz * 2^(18 * 0.5) = 10.24 Hz: 0.1 s in is 1.024 periods.
    const Case cases[] = {
        { "beat, one quarter in", SpeedType::beat, 1.0, 0.5, 0.25f },
        { "beat, five quarters in", SpeedType::beat, 5.0, 2.5, 0.25f },
        { "beat, at the start", SpeedType::beat, 0.0, 0.0, 0.0f },
        { "fixed, 0.1 s in", SpeedType::fixed, 0.2, 0.1, 0.024f },
    };
    processor.setParameter(P::lfo1LoopLength, choiceValue(LoopLength::bar1));
    processor.setParameter(P::lfo1Speed, 0.5f);
    for (const auto& c : cases)
    {
        processor.setParameter(P::lfo1SpeedType, choiceValue(c.speedType));
        head.position = c.position;
        head.seconds = c.seconds;
        renderBlock(processor);
        EXPECT_NEAR(positionOf(processor, 0), c.expected, 1e-5) << c.name;
    }
    processor.setPlayHead(nullptr);
}

TEST(LfoPosition, NotPlayingWhileTheTransportStopsOrTheLfoIsOff)
{
    AudioProcessor processor;
    processor.prepareToPlay(44100.0, 512);
    test::ScriptedPlayHead head(120.0, 1.0);
    processor.setPlayHead(&head);
    processor.setParameter(P::lfo2Wave, choiceValue(LfoWave::wave3));
    processor.setParameter(P::lfo3Wave, choiceValue(LfoWave::off));

    renderBlock(processor);
    EXPECT_GE(positionOf(processor, 1), 0.0f);
    EXPECT_LT(positionOf(processor, 2), 0.0f); // off

    head.playing = false;
    renderBlock(processor);
    EXPECT_LT(positionOf(processor, 1), 0.0f);

    head.playing = true;
    renderBlock(processor);
    EXPECT_GE(positionOf(processor, 1), 0.0f);

    processor.setParameter(P::lfo2Wave, choiceValue(LfoWave::off));
    renderBlock(processor);
    EXPECT_LT(positionOf(processor, 1), 0.0f);
    processor.setPlayHead(nullptr);
}
