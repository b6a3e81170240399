// The LFOs' play positions over the wave view: a mark for each LFO that plays the wave shown while
// the transport runs, in the colour of the mark beside its section on the panel.

#include "../HostStandIns.h"
#include "WaveTestSupport.h"
#include "dsp/Osc.h"
#include "editor/Artwork.h"
#include "editor/Colours.h"
#include "tools/artwork/EditorLayout.h"

#include <gtest/gtest.h>

using namespace veld;
using namespace veld::test;
namespace P = veld::ParameterIndex;

// Builds a wave editor over a processor with a scripted play head at 120 BPM, draws two sharp
// points into the third wave and shows it. Each test then changes the LFO waves, the shown wave or
// the transport, renders blocks and lets the playheads update once. It checks which LFOs get a
// mark, where that mark sits on the wave line, and the colour under it. It also checks that the
// panel artwork uses the same colours.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
class Playheads : public ::testing::Test
{
protected:
    Playheads()
    {
        setup.control->followLfos(processor);
        processor.prepareToPlay(44100.0, 512);
        processor.setPlayHead(&head);
        // A wave with points, so that it has a line to sit on.
        setup.setPointFromHost(2, 0, 0.25f, 0.8f, PointType::sharp);
        setup.setPointFromHost(2, 1, 0.75f, 0.2f, PointType::sharp);
        // Index 2 is the third wave, the one LfoWave::wave3 plays.
        showWave(2);
    }

    // The play head is detached here because members die in reverse order, so head is destroyed
    // before processor, which would otherwise keep a pointer to it.
    ~Playheads() override { processor.setPlayHead(nullptr); }

    void showWave(int wave)
    {
        // The wave is chosen by posting a ShowWave event and delivering it at once, so both the
        // view and the playheads know the shown wave before the next look.
        setup.editor->getEditorDispatcher()->post(ParameterEvent(ParameterCode::ShowWave, P::visibleWave, wave), false);
        setup.editor->deliverEvents();
    }

    // Renders, then lets the marks look once as their timer would.
    LfoPlayheads& look(int blocks = 3)
    {
        // Several blocks run first so the LFOs have moved and hold a position before update()
        // reads it.
        setup.renderBlocks(blocks);
        auto& playheads = *setup.control->getPlayheads();
        playheads.update();
        return playheads;
    }

    WaveEditorProcessor processor;
    WaveEditorSetup setup { processor };
    ScriptedPlayHead head { 120.0, 1.0 };
};
} // namespace

TEST_F(Playheads, AppearAndGoWithTheWaveChoiceAndTheTransport)
{
    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::array<bool, 4> shown;
    };
    // The steps run in order and each change builds on the last; shown holds LFO 1 to 4. After
    // "LFO 2 plays wave 4" it stays hidden while index 2 is shown; showWave(3) then shows only LFO
    // 2.
    const Step steps[] = {
        { "every LFO off", [] {}, { false, false, false, false } },
        { "LFO 1 and 3 play wave 3", [&] {
              processor.setParameter(P::lfo1Wave, choiceValue(LfoWave::wave3));
              processor.setParameter(P::lfo3Wave, choiceValue(LfoWave::wave3));
          }, { true, false, true, false } },
        { "LFO 2 plays wave 4, not the one shown", [&] { processor.setParameter(P::lfo2Wave, choiceValue(LfoWave::wave4)); },
          { true, false, true, false } },
        { "wave 4 shown", [&] { showWave(3); }, { false, true, false, false } },
        { "wave 3 again", [&] { showWave(2); }, { true, false, true, false } },
        { "transport stopped", [&] { head.playing = false; }, { false, false, false, false } },
        { "transport playing", [&] { head.playing = true; }, { true, false, true, false } },
        { "LFO 1 off", [&] { processor.setParameter(P::lfo1Wave, choiceValue(LfoWave::off)); }, { false, false, true, false } },
    };

    for (const auto& step : steps)
    {
        step.change();
        auto& playheads = look();
        for (int lfo = 0; lfo < 4; ++lfo)
            EXPECT_EQ(playheads.markOf(lfo).has_value(), step.shown[(size_t) lfo]) << step.what << ", LFO " << lfo + 1;
    }
}

TEST_F(Playheads, SitOnTheWaveLineWhereTheLfoIsAndFollowIt)
{
    // LFO 4, index 3, plays the shown wave with a one-bar period.
    processor.setParameter(P::lfo4Wave, choiceValue(LfoWave::wave3));
    processor.setParameter(P::lfo4LoopLength, choiceValue(LoopLength::bar1));
    auto& playheads = look();

    const auto& view = *setup.view;
    const float position = processor.getOscillator(3).getPosition().load();
    ASSERT_GE(position, 0.0f);
    const auto mark = playheads.markOf(3);
    ASSERT_TRUE(mark.has_value());
    const auto onLine = view.pointOnLine(position);
    EXPECT_NEAR(mark->x, onLine.x, 0.5f);
    EXPECT_NEAR(mark->y, onLine.y, 0.5f);

    // The line's pixel under the mark has the LFO's colour.
    const auto snapshot = setup.control->createComponentSnapshot(setup.control->getLocalBounds());
    EXPECT_EQ(snapshot.getPixelAt((int) mark->x, (int) mark->y), Colours::lfo[3]);

    // Half a bar later it has moved half a period on.
    head.position += 2.0;
    head.seconds += 1.0;
    look(1);
    const float later = processor.getOscillator(3).getPosition().load();
    // Adding 1 before fmod makes a position that wrapped past 1 still count as half a period, e.g.
    // 0.8 then 0.3 gives 0.5.
    EXPECT_NEAR(std::fmod(later - position + 1.0f, 1.0f), 0.5f, 0.01f);
    EXPECT_NEAR(playheads.markOf(3)->x, std::round(view.pointOnLine(later).x), 0.5f);
}

TEST_F(Playheads, HaveTheColoursOfTheMarksOnThePanel)
{
    const auto background = Artwork::load(Artwork::background());
    for (int lfo = 0; lfo < 4; ++lfo)
    {
        const auto centre = artwork::layout::lfoMarkCentre(lfo);
        // The artwork must hold exactly the colour the playheads draw, pixel for pixel.
        EXPECT_EQ(background.getPixelAt(centre.x, centre.y), Colours::lfo[lfo]) << "LFO " << lfo + 1;
    }
}
