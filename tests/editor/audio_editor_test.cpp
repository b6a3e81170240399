// The product's editor: its layout, the greying of controls without effect, and the "Show wave"
// buttons, on the real processor.

#include "EditorTestSupport.h"
#include "ProductEditorSupport.h"
#include "editor/AudioEditor.h"
#include "editor/DependencyRules.h"
#include "dsp/Wave.h"
#include "editor/HorizontalSwitch.h"
#include "wave_editor/WaveControl.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"
#include <map>
#include <thread>

using namespace veld;
using namespace veld::test;
using namespace veld::ParameterIndex;

// Deprecation warnings stay silenced from here to the matching end macro at the bottom of the
// file, so the whole file is covered.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
// The value that selects a choice of a discrete parameter.
float choiceValue(int32_t choice, int32_t steps) { return (float) choice / (float) steps; }

// Each test gets a real product processor and its opened AudioEditor, with the opening traffic
// already delivered by the constructor.
struct ProductEditor : ::testing::Test
{
    ProductEditor()
    {
        // The values queued on opening, and the wave view's question for the visible wave answered.
        editor->timerCallback();
        // The three dispatcher ticks alternate sides: the editor's side, then the processor's,
        // then the editor's again. The wave view's question crosses to the processor, and the
        // answer comes back within the fixture's construction. Dropping one of them would leave
        // the view waiting for its visible wave.
        editor->getEditorDispatcher()->timerCallback();
        processor.getDispatcher()->timerCallback();
        editor->getEditorDispatcher()->timerCallback();
    }

    template <typename Choice>
    void choose(int32_t index, Choice choice)
    {
        // The choice is scaled by the parameter's own step count. For example, choice 3 of a
        // parameter with 11 steps is sent as 3/11, about 0.273.
        processor.setParameter(index, choiceValue((int32_t) choice, processor.getParameterObject(index)->getStepCount()));
    }

    // Greyed out or not, as the control draws it.
    bool shownActive(int32_t index)
    {
        // Only the first control registered for the index is looked at. Knob units and menus are
        // the two kinds that grey out here. Any other kind records a test failure and returns
        // false, so the check cannot pass by accident.
        auto* control = editor->getControls(index).front();
        if (auto* unit = dynamic_cast<KnobUnit*>(control))
            return unit->getKnob().isActive();
        if (auto* menu = dynamic_cast<MenuControl*>(control))
            return menu->getMenu().isActive();
        ADD_FAILURE() << "parameter " << index << " has no control that greys out";
        return false;
    }

    // This yields null when the first control of the index is not a T. Callers dereference the
    // result directly, so the type each test names must be right.
    template <typename T>
    T* controlAt(int32_t index)
    {
        return dynamic_cast<T*>(editor->getControls(index).front());
    }

    // The processor is declared before the editor. It is therefore built first and destroyed last,
    // and the editor never outlives the processor it points to.
    ProductWithItsEditor processor;
    OpenEditor<AudioEditor> editor { processor };
};

// The iterator walks the root menu only, without descending into submenus. Each separator counts
// as an entry, so a menu's list includes them in order.
std::vector<juce::String> menuTexts(Menu& menu)
{
    // A separator shows as "-".
    std::vector<juce::String> texts;
    for (juce::PopupMenu::MenuItemIterator it(*menu.getRootMenu()); it.next();)
        texts.push_back(it.getItem().isSeparator ? "-" : it.getItem().text);
    return texts;
}
} // namespace

//==================================================================================================
// Layout

TEST_F(ProductEditor, PlacesEveryControlOfTheLayout)
{
    // These are layout points. The zoom test below shows that the bounds keep these numbers while
    // a transform does the scaling.
    EXPECT_EQ(editor->getWidth(), 959);
    EXPECT_EQ(editor->getHeight(), 471);

    // Each entry pairs a parameter index with the top-left corner its one control must have inside
    // the editor.
    struct Placed
    {
        int32_t index;
        juce::Point<int> position;
    };
    // Knob units are placed three pixels left of their knob.
    const Placed rows[] = {
        { interpolation, { 47, 449 } },   { filter1Type, { 170, 249 } },  { filter2Type, { 170, 336 } },
        { filter1Cutoff, { 24, 270 } },   { filter2Cutoff, { 24, 357 } }, { filter1Res, { 83, 270 } },
        { filter2Vol, { 201, 357 } },     { filter1Pan, { 142, 270 } },   { filterRouting, { 185, 416 } },
        { lfo1SpeedType, { 293, 279 } },  { lfo4SpeedType, { 439, 372 } }, { lfo2LoopLength, { 439, 304 } },
        { lfo3LoopLength, { 293, 397 } }, { lfo3Wave, { 293, 347 } },     { lfo2Speed, { 522, 250 } },
        { lfo4Speed, { 522, 343 } },      { visibleWave, { 11, 26 } },    { lfo1ToCut1, { 632, 273 } },
        { lfo4ToVolume, { 875, 318 } },   { lfo2ToPan2, { 791, 288 } },   { masterPan, { 795, 447 } },
        { masterVolume, { 907, 447 } },
    };
    // The ASSERT stops this test before front() could be called on an empty control list.
    for (const auto& row : rows)
    {
        ASSERT_EQ(editor->getControls(row.index).size(), 1u) << row.index;
        EXPECT_EQ(editor->getControls(row.index).front()->getPosition(), row.position) << "parameter " << row.index;
    }

    // These controls are checked by full bounds, so their sizes are pinned as well as their
    // positions.
    EXPECT_EQ(editor->getInfoLabel().getBounds(), juce::Rectangle<int>(598, 373, 283, 46));
    EXPECT_EQ(editor->getControls(lfo3ToVol2).front()->getBounds(), juce::Rectangle<int>(816, 303, 30, 11));
    EXPECT_EQ(editor->getControls(masterVolume).front()->getBounds(), juce::Rectangle<int>(907, 447, 40, 16));
    EXPECT_EQ(editor->getShowWaveButton(4)->getPosition(), juce::Point<int>(503, 346));

    // The wave editor, under all 1200 point parameters.
    EXPECT_EQ(editor->getWaveControl()->getBounds(), juce::Rectangle<int>(29, 21, 917, 187));
    // Each wave point parameter must map to the wave control and to nothing else.
    for (int32_t index = firstWavePoint; index < parameterCount; ++index)
        ASSERT_EQ(editor->getControls(index), std::vector<AudioControl*> { editor->getWaveControl() }) << index;
}

// Cutoff and resonance depths promise a CPU saving at exactly 0, and the pan depths offer only the
// exact 0. Volume depths carry no text. The per-LFO pan and volume depths do not depend on the
// filter, so they are simply checked once per filter.
TEST_F(ProductEditor, TheMatrixExplainsWhichDepthsSaveProcessing)
{
    const juce::String cpu = "CTRL-click to set this to exactly 0. This will also save CPU.";
    const juce::String zero = "CTRL-click to set this to exactly 0.";
    for (int32_t lfo = 0; lfo < lfoCount; ++lfo)
        for (int32_t filter = 0; filter < filterCount; ++filter)
        {
            EXPECT_EQ(controlAt<Control>(lfoToCut(filter, lfo))->getInfoText(), cpu);
            EXPECT_EQ(controlAt<Control>(lfoToRes(filter, lfo))->getInfoText(), cpu);
            EXPECT_EQ(controlAt<Control>(lfoToFilterPan(filter, lfo))->getInfoText(), zero);
            EXPECT_EQ(controlAt<Control>(lfoToFilterVol(filter, lfo))->getInfoText(), "");
            EXPECT_EQ(controlAt<Control>(lfoToPan(lfo))->getInfoText(), zero);
            EXPECT_EQ(controlAt<Control>(lfoToVolume(lfo))->getInfoText(), "");
        }
}

// The filter type menu has 11 choices and 3 separators, which gives 14 entries. Each separator
// shows as "-".
TEST_F(ProductEditor, MenusListTheChoicesWithTheirSeparators)
{
    using Texts = std::vector<juce::String>;
    EXPECT_EQ(menuTexts(controlAt<MenuControl>(filter2Type)->getMenu()),
              (Texts { "Off", "-", "6dB LP", "6dB HP", "-", "12dB LP", "12dB HP", "12dB BP", "12dB Peak", "12dB Notch",
                       "-", "24dB LP", "24dB HP", "24dB BP" }));
    EXPECT_EQ(menuTexts(controlAt<MenuControl>(lfo3LoopLength)->getMenu()),
              (Texts { "1/128", "1/64", "1/32", "-", "1/16", "1/8", "1/8d (3/16)", "-", "1/4", "1/4d (3/8)", "1/2",
                       "3/4", "-", "1 Bar (4/4)", "1,5 Bars (6/4)", "2 Bars (8/4)", "3 Bars (12/4)", "-", "4 Bars",
                       "8 Bars", "16 Bars", "32 Bars" }));
    EXPECT_EQ(menuTexts(controlAt<MenuControl>(lfo1Wave)->getMenu()),
              (Texts { "Off", "-", "Wave 1", "Wave 2", "Wave 3", "Wave 4", "Wave 5", "Wave 6", "Wave 7", "Wave 8",
                       "Wave 9", "Wave 10" }));
    EXPECT_EQ(menuTexts(controlAt<MenuControl>(interpolation)->getMenu()),
              (Texts { "No Interpolation", "Linear Interpolation", "Cubic Interpolation" }));
    EXPECT_EQ(menuTexts(controlAt<MenuControl>(filterRouting)->getMenu()), (Texts { "Serial", "Parallel" }));
    EXPECT_EQ(menuTexts(controlAt<MenuControl>(lfo4SpeedType)->getMenu()), (Texts { "Beat", "Fixed" }));
}

// The recorder listens on the processor's dispatcher for every action code from 11 to 46, so it
// catches what the editor's buttons post once it has been passed on.
TEST_F(ProductEditor, TheToolbarAndShowWaveButtonsPostTheirActions)
{
    std::vector<int32_t> posted;
    struct Recorder : EventResponder
    {
        std::vector<int32_t>* posted;
        void respond(const Event& e) override { posted->push_back(e.code); }
    } recorder;
    recorder.posted = &posted;
    recorder.dispatcher = processor.getDispatcher();
    for (int code = 11; code <= 46; ++code)
        recorder.subscribe(actionCategory, code);

    // Every button of the background, left to right along the toolbar.
    std::vector<ButtonControl*> toolbar;
    // The toolbar is recognised as the background's direct ButtonControl children at y 209, taken
    // in the panel's child order.
    for (auto* child : editor->getBackgroundPanel().getChildren())
        if (auto* button = dynamic_cast<ButtonControl*>(child); button != nullptr && button->getY() == 209)
            toolbar.push_back(button);
    ASSERT_EQ(toolbar.size(), 22u);
    EXPECT_EQ(toolbar.front()->getInfoText(), "Scale displayed width of waveform.");
    EXPECT_EQ(toolbar[4]->getInfoText(),
              "Decrease waveform's amplitude towards center line.\nSHIFT-click for more precise adjustments.");

    for (auto* button : toolbar)
    {
        // Each button is released once plain and once with SHIFT, and each release posts one code.
        // Pairs such as 16, 17 come from a button with a SHIFT action. Repeats such as 11, 11 come
        // from a button without one, which posts its plain code both times.
        button->mouseUp(mouseAt(*button, { 9, 9 }));
        button->mouseUp(mouseAt(*button, { 9, 9 }, juce::ModifierKeys::shiftModifier));
    }
    // The "Show wave" button of LFO 2 supplies the final 44 of the expected list.
    editor->getShowWaveButton(2)->mouseUp(mouseAt(*editor->getShowWaveButton(2), { 9, 9 }));
    // Nothing reaches the recorder until both dispatchers have ticked, with the editor's side
    // first.
    editor->getEditorDispatcher()->timerCallback();
    processor.getDispatcher()->timerCallback();

    // That makes 45 codes in all: 22 buttons times two releases, plus the one "Show wave" click.
    const std::vector<int32_t> expected { 11, 11, 12, 12, 14, 14, 15, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27,
                                          28, 29, 30, 30, 31, 31, 32, 32, 33, 33, 34, 34, 35, 35, 36, 36, 37, 37,
                                          38, 38, 39, 39, 40, 40, 41, 41, 44 };
    EXPECT_EQ(posted, expected);
}

//==================================================================================================
// Dependency rules

TEST(DependencyRules, DecideFromTheStepsOfTheParametersTheyDependOn)
{
    // The steps map gives each parameter's current step, and parameters not listed read as step 0.
    // The showWaveLfo field is the zero-based LFO whose "Show wave" button the change concerns, or
    // -1 when the change concerns none.
    struct Case
    {
        const char* what;
        int32_t changed;
        std::map<int32_t, int32_t> steps;
        std::map<int32_t, bool> active;
        int showWaveLfo;
        bool showWaveVisible;
    };
    // For example, in "fixed" LFO 4's wave is on at step 10 and its speed type is 1. Its speed
    // type and speed are then active, its loop length is grey, and the button of LFO index 3 is
    // shown.
    const Case cases[] = {
        { "serial", filterRouting, { { filterRouting, 0 } },
          { { filter1Vol, false }, { filter1Pan, false }, { filter2Vol, false }, { filter2Pan, false } }, -1, false },
        { "parallel", filterRouting, { { filterRouting, 1 } },
          { { filter1Vol, true }, { filter1Pan, true }, { filter2Vol, true }, { filter2Pan, true } }, -1, false },
        { "filter off", filter1Type, { { filter1Type, 0 } }, { { filter1Cutoff, false }, { filter1Res, false } }, -1, false },
        { "6dB LP", filter2Type, { { filter2Type, 1 } }, { { filter2Cutoff, true }, { filter2Res, false } }, -1, false },
        { "6dB HP", filter1Type, { { filter1Type, 2 } }, { { filter1Cutoff, true }, { filter1Res, false } }, -1, false },
        { "12dB LP", filter1Type, { { filter1Type, 3 } }, { { filter1Cutoff, true }, { filter1Res, true } }, -1, false },
        { "12dB Peak", filter2Type, { { filter2Type, 6 } }, { { filter2Cutoff, true }, { filter2Res, true } }, -1, false },
        { "24dB BP", filter2Type, { { filter2Type, 10 } }, { { filter2Cutoff, true }, { filter2Res, true } }, -1, false },
        { "wave off", lfo2Wave, { { lfo2Wave, 0 }, { lfo2SpeedType, 0 } },
          { { lfo2SpeedType, false }, { lfo2LoopLength, false }, { lfo2Speed, false } }, 1, false },
        { "beat", lfo3SpeedType, { { lfo3Wave, 4 }, { lfo3SpeedType, 0 } },
          { { lfo3SpeedType, true }, { lfo3LoopLength, true }, { lfo3Speed, false } }, 2, true },
        { "fixed", lfo4Wave, { { lfo4Wave, 10 }, { lfo4SpeedType, 1 } },
          { { lfo4SpeedType, true }, { lfo4LoopLength, false }, { lfo4Speed, true } }, 3, true },
        { "no rule", filter1Cutoff, {}, {}, -1, false },
    };

    // The activity array is folded into a map, so each case's expectations do not depend on the
    // order the rules list their parameters in.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto states = dependentStates(c.changed, [&](int32_t index) {
            const auto found = c.steps.find(index);
            return found != c.steps.end() ? found->second : 0;
        });
        std::map<int32_t, bool> active;
        for (int i = 0; i < states.count; ++i)
            active[states.activity[i].parameterIndex] = states.activity[i].active;
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(states.showWaveLfo, c.showWaveLfo);
        EXPECT_EQ(states.showWaveVisible, c.showWaveVisible);
    }
}

// The parameters are set before the editor exists. The test then shows that the editor's first
// tick alone applies every rule to the state it opens on.
TEST(ProductEditorOpening, GreysWhatHasNoEffectOnTheFirstTick)
{
    ProductWithItsEditor processor;
    // Filter 1 is off, filter 2 is at choice 3 (12dB LP), and the routing is serial. LFO 2 is off,
    // and LFO 1 is on at beat speed.
    processor.setParameter(filter1Type, 0.0f);
    processor.setParameter(filter2Type, choiceValue(3, 11));
    processor.setParameter(filterRouting, 0.0f);
    processor.setParameter(lfo2Wave, 0.0f);
    processor.setParameter(lfo1Wave, choiceValue(3, 11));
    processor.setParameter(lfo1SpeedType, 0.0f);

    OpenEditor<AudioEditor> editor(processor);
    // Before the first tick these controls are still visible: the rules grey controls out rather
    // than hide them.
    for (int32_t index : { filter1Cutoff, filter1Vol, lfo2SpeedType })
        EXPECT_TRUE(dynamic_cast<Control*>(editor->getControls(index).front())->isVisible());
    editor->timerCallback();

    // This is the same reading as the fixture's shownActive, for this test, which has no fixture.
    auto active = [&](int32_t index) {
        auto* control = editor->getControls(index).front();
        if (auto* unit = dynamic_cast<KnobUnit*>(control))
            return unit->getKnob().isActive();
        return dynamic_cast<MenuControl*>(control)->getMenu().isActive();
    };
    for (int32_t index : { filter1Cutoff, filter1Res, filter1Vol, filter1Pan, filter2Vol, filter2Pan, lfo2SpeedType,
                           lfo2LoopLength, lfo2Speed, lfo1Speed })
        EXPECT_FALSE(active(index)) << "parameter " << index;
    for (int32_t index : { filter2Cutoff, filter2Res, lfo1SpeedType, lfo1LoopLength, lfo1Wave, lfo2Wave, filterRouting,
                           interpolation })
        EXPECT_TRUE(active(index)) << "parameter " << index;
    // The buttons are numbered from 1, so button 2 belongs to LFO 2, which is off.
    EXPECT_FALSE(editor->getShowWaveButton(2)->isVisible());
    EXPECT_TRUE(editor->getShowWaveButton(1)->isVisible());
}

// The choices only change parameters. What is grey changes on the editor's next tick.
TEST_F(ProductEditor, ChangesOfTypeAndSpeedTypeSwapWhatIsGrey)
{
    choose(filter1Type, FilterType::hp6);
    choose(lfo1Wave, LfoWave::wave2);
    choose(lfo1SpeedType, SpeedType::fixed);
    editor->timerCallback();
    EXPECT_TRUE(shownActive(filter1Cutoff));
    EXPECT_FALSE(shownActive(filter1Res));
    EXPECT_FALSE(shownActive(lfo1LoopLength));
    EXPECT_TRUE(shownActive(lfo1Speed));

    choose(filter1Type, FilterType::peak12);
    choose(lfo1SpeedType, SpeedType::beat);
    editor->timerCallback();
    EXPECT_TRUE(shownActive(filter1Res));
    EXPECT_TRUE(shownActive(lfo1LoopLength));
    EXPECT_FALSE(shownActive(lfo1Speed));

    // From another thread, as a host's automation: the rules follow on the next tick all the same.
    std::thread([&] { choose(lfo1Wave, LfoWave::off); }).join();
    // The change made on the other thread shows nothing until the editor ticks.
    EXPECT_TRUE(editor->getShowWaveButton(1)->isVisible());
    editor->timerCallback();
    EXPECT_FALSE(editor->getShowWaveButton(1)->isVisible());
    EXPECT_FALSE(shownActive(lfo1SpeedType));
}

//==================================================================================================
// "Show wave"

TEST_F(ProductEditor, ShowWaveBringsTheLfosWaveIntoTheWaveEditor)
{
    // The recorder listens on the editor's dispatcher for each ShowWave parameter event, whichever
    // side posted it.
    std::vector<ParameterEvent> shown;
    struct Recorder : EventResponder
    {
        std::vector<ParameterEvent>* shown;
        void respond(const Event& e) override { shown->push_back(static_cast<const ParameterEvent&>(e)); }
    } recorder;
    recorder.shown = &shown;
    recorder.dispatcher = editor->getEditorDispatcher();
    recorder.subscribe(parameterCategory, ParameterCode::ShowWave);

    choose(lfo3Wave, LfoWave::wave7);
    editor->timerCallback();
    editor->getShowWaveButton(3)->mouseUp(mouseAt(*editor->getShowWaveButton(3), { 9, 9 }));
    processor.getDispatcher()->timerCallback(); // the action reaches the processor's side
    editor->getEditorDispatcher()->timerCallback(); // and comes back to the editor
    editor->getEditorDispatcher()->timerCallback(); // which posts what it shows
    editor->timerCallback();

    // Wave 7 is step 6 of the visible wave switch, which the processor holds as 0.6.
    EXPECT_FLOAT_EQ(processor.getParameter(visibleWave), 0.6f);
    EXPECT_EQ(editor->getInfoLabel().getText(), "Show wave 7.");
    // The wave view hears it from the editor at once, and again from the processor.
    ASSERT_FALSE(shown.empty());
    for (const auto& event : shown)
    {
        EXPECT_EQ(event.index, visibleWave);
        EXPECT_EQ(event.value, 6);
    }
    EXPECT_EQ(controlAt<HorizontalSwitch>(visibleWave)->getStep(), 6);
    EXPECT_EQ(editor->getWaveControl()->getWaveComponent()->getVisibleWave(), 6);

    // An LFO that is off has no wave to show.
    choose(lfo4Wave, LfoWave::off);
    editor->timerCallback();
    editor->showLfoWave(4);
    EXPECT_FLOAT_EQ(processor.getParameter(visibleWave), 0.6f);
}

// A host that has not run the processor yet: the wave line follows a program change and a state
// load all the same, and is the one the LFOs then play.
TEST_F(ProductEditor, TheWaveLineFollowsProgramsAndStatesBeforeAnyBlock)
{
    auto& view = *editor->getWaveControl()->getWaveComponent();
    // The snapshot is taken only to make the view paint, so that pointOnLine reads the line the
    // latest paint drew.
    const auto lineAt = [&](float position) {
        (void) view.createComponentSnapshot(view.getLocalBounds());
        return view.pointOnLine(position).y;
    };
    const float positions[] = { 0.05f, 0.3f, 0.55f, 0.8f };

    // The saved state is the one for program 8. Each pass of the loop starts from program 3, so a
    // change in the line can be seen.
    ProductWithItsEditor saved;
    saved.setCurrentProgram(8);
    juce::MemoryBlock state;
    saved.getStateInformation(state);

    for (const char* change : { "program", "state" })
    {
        processor.setCurrentProgram(3);
        editor->timerCallback();
        const float before = lineAt(0.3f);
        if (std::string(change) == "program")
            processor.setCurrentProgram(8);
        else
            processor.setStateInformation(state.getData(), (int) state.getSize());
        editor->timerCallback();
        std::vector<float> shown;
        for (float position : positions)
            shown.push_back(lineAt(position));
        EXPECT_NE(shown[1], before) << change;

        // A separate processor, loaded with the same state and run for four blocks, supplies the
        // wave table the LFOs play.
        ProductWithItsEditor played;
        played.setStateInformation(state.getData(), (int) state.getSize());
        played.playBlocks(4);
        for (size_t i = 0; i < std::size(positions); ++i)
        {
            const float* levels = played.getWave(view.getVisibleWave()).levels->getChannel(0);
            // The line maps a level to a y of 93 − 86·level, so level 1 lies at y 7 and level 0 at
            // y 93. Position 0.3 reads table entry (int)(0.3·8191) = 2457.
            EXPECT_EQ(shown[i], 93.0f - 86.0f * levels[(int) (positions[i] * 8191.0f)]) << change << " at " << positions[i];
        }
    }
}

//==================================================================================================
// Zoom

TEST_F(ProductEditor, TheZoomScalesTheEditorOnTopOfTheHostsScaleAndTheWindowFollows)
{
    // The window takes the editor's bounds after its transform, so it grows with each zoom step.
    HostWindow window(*editor);
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(0, 0, 959, 471));
    auto& zoom = *editor->getZoomControl();
    EXPECT_EQ(zoom.getZoom(), 100);

    // A click in the second segment picks 150. The window then becomes 959·1.5 = 1438.5, rounded
    // to 1439, by 471·1.5 = 706.5, rounded to 707.
    zoom.mouseUp(mouseAt(zoom, { ZoomControl::segmentWidth + 5, 8 }));
    EXPECT_EQ(processor.getEditorZoom(), 150);
    EXPECT_EQ(zoom.getZoom(), 150);
    EXPECT_EQ(editor->getTransform(), juce::AffineTransform::scale(1.5f));
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(0, 0, 1439, 707));
    // The layout stays in layout points.
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 959, 471));

    // The host's scale multiplies the zoom: 1.25 × 1.5 = 1.875.
    editor->setScaleFactor(1.25f);
    EXPECT_EQ(editor->getTransform(), juce::AffineTransform::scale(1.875f));
    zoom.mouseUp(mouseAt(zoom, { 5, 8 }));
    EXPECT_EQ(editor->getTransform(), juce::AffineTransform::scale(1.25f));
    // A click past the three segments picks nothing, and the zoom stays at 100.
    zoom.mouseUp(mouseAt(zoom, { 3 * ZoomControl::segmentWidth + 5, 8 })); // beside the three
    EXPECT_EQ(processor.getEditorZoom(), 100);

    // A loaded state brings its zoom once the editor hears of it.
    ProductWithItsEditor saved;
    saved.setEditorZoom(200);
    juce::MemoryBlock state;
    saved.getStateInformation(state);
    // The loaded zoom reaches the editor only after both dispatchers have ticked. It is then
    // scaled by the host's 1.25 that is still set, which gives 2.5.
    processor.setStateInformation(state.getData(), (int) state.getSize());
    processor.getDispatcher()->timerCallback();
    editor->getEditorDispatcher()->timerCallback();
    EXPECT_EQ(zoom.getZoom(), 200);
    EXPECT_EQ(editor->getTransform(), juce::AffineTransform::scale(2.5f));
}

// The zoom is kept on the processor. A second editor, opened after the first is gone, starts at
// 200 with no host scale, which gives a transform of 2.0.
TEST(ProductEditorZoom, TheNextEditorOfTheInstanceOpensAtTheZoomPicked)
{
    ProductWithItsEditor processor;
    {
        OpenEditor<AudioEditor> editor(processor);
        editor->setZoom(200);
    }
    OpenEditor<AudioEditor> editor(processor);
    EXPECT_EQ(editor->getZoomControl()->getZoom(), 200);
    EXPECT_EQ(editor->getTransform(), juce::AffineTransform::scale(2.0f));
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
