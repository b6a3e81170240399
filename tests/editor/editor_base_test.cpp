// The editor base: the road from the processor to the controls, the link with the processor's
// events, and the values an editor opens with.

#include "EditorTestSupport.h"
#include "editor/HorizontalSwitch.h"
#include "processor/AudioProcessor.h"
#include <thread>

using namespace veld;
using namespace veld::test;

// Silences GCC-style deprecation warnings for everything up to the matching END macro.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
struct EditorBase : ::testing::Test
{
    // Adds a recording control for index to the editor's background panel, registered.
    RecordingControl* addRecorder(int index)
    {
        // addChildComponent adds the recorder without making it visible. The registration is what
        // lets timerCallback reach it.
        auto* control = new RecordingControl(&*editor, index);
        editor->getBackgroundPanel().addChildComponent(control);
        editor->registerControl(index, control);
        return control;
    }

    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor { processor };
};
} // namespace

// Changes wait in the queue until the next tick, then arrive at each control of their index in the
// order queued. A tick with nothing queued shows nothing new. An index with no controls is passed
// over without disturbing the others.
TEST_F(EditorBase, ChangesReachEveryRegisteredControlInQueueOrderOnTheNextTick)
{
    auto* knob = addRecorder(TestProcessor::cutoff);
    auto* display = addRecorder(TestProcessor::cutoff);
    editor->registerControl(TestProcessor::cutoff, knob); // a second registration changes nothing
    auto* other = addRecorder(TestProcessor::filterType);
    editor->timerCallback(); // the opening values
    for (auto* control : { knob, display, other })
        control->shown.clear();

    const std::vector<std::vector<std::pair<int, float>>> ticks {
        { { TestProcessor::cutoff, 0.1f }, { TestProcessor::filterType, 0.2f }, { TestProcessor::cutoff, 0.3f } },
        {},
        { { TestProcessor::cutoff, 0.4f }, { 999, 0.9f } }, // an index without controls is skipped
    };
    std::vector<float> expectedCutoff, expectedOther;
    for (auto& tick : ticks)
    {
        for (auto [index, value] : tick)
        {
            editor->queueParameterChange(index, value);
            if (index == TestProcessor::cutoff)
                expectedCutoff.push_back(value);
            else if (index == TestProcessor::filterType)
                expectedOther.push_back(value);
        }
        editor->timerCallback();
        EXPECT_EQ(knob->shown, expectedCutoff);
        EXPECT_EQ(display->shown, expectedCutoff);
        EXPECT_EQ(other->shown, expectedOther);
    }

    // A duplicate registration adds nothing, and the controls keep the order they were registered
    // in.
    ASSERT_EQ(editor->getControls(TestProcessor::cutoff).size(), 2u);
    EXPECT_EQ(editor->getControls(TestProcessor::cutoff)[0], knob);
}

// Offering 100 more changes than the capacity keeps the first parameterQueueCapacity values, 0 up
// to capacity - 1, and drops the last 100.
TEST_F(EditorBase, AFullQueueDropsTheNewestChanges)
{
    auto* control = addRecorder(TestProcessor::cutoff);
    editor->timerCallback();
    control->shown.clear();

    const int offered = parameterQueueCapacity + 100;
    for (int i = 0; i < offered; ++i)
        editor->queueParameterChange(TestProcessor::cutoff, (float) i);
    editor->timerCallback();

    ASSERT_EQ(control->shown.size(), (size_t) parameterQueueCapacity);
    for (int i = 0; i < parameterQueueCapacity; ++i)
        ASSERT_EQ(control->shown[(size_t) i], (float) i);

    // Drained, the ring takes changes again, across its wrap.
    editor->queueParameterChange(TestProcessor::cutoff, -1.0f);
    editor->timerCallback();
    EXPECT_EQ(control->shown.back(), -1.0f);
}

// Each value packs its thread and sequence as t * 10000 + i, so 20005 is thread 2's sixth change.
// 4 × 900 = 3600 changes, and all must be delivered. The threads may interleave, but each thread's
// i values must come out as 0, 1, 2 and so on.
TEST_F(EditorBase, ChangesFromSeveralThreadsKeepEachThreadsOrder)
{
    auto* control = addRecorder(TestProcessor::cutoff);
    editor->timerCallback();
    control->shown.clear();

    constexpr int threads = 4, perThread = 900; // together within one tick's room
    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t)
        producers.emplace_back([this, t] {
            for (int i = 0; i < perThread; ++i)
                editor->queueParameterChange(TestProcessor::cutoff, (float) (t * 10000 + i));
        });
    for (auto& producer : producers)
        producer.join();
    editor->timerCallback();

    ASSERT_EQ(control->shown.size(), (size_t) (threads * perThread));
    std::vector<int> next(threads, 0);
    for (float value : control->shown)
    {
        const int t = (int) value / 10000;
        ASSERT_EQ((int) value % 10000, next[(size_t) t]++);
    }
}

// A change made before finishConstruction stays queued, because nothing ticks yet. Once the timer
// runs, the message loop alone delivers it.
TEST_F(EditorBase, TheTimerStartsWithFinishConstructionAndDeliversWhatWaited)
{
    auto* control = addRecorder(TestProcessor::cutoff);
    processor.setParameter(TestProcessor::cutoff, 0.75f);
    runMessageLoop(120);
    EXPECT_TRUE(control->shown.empty()) << "no timer before finishConstruction";

    editor->finishConstruction();
    runMessageLoop(120);
    ASSERT_FALSE(control->shown.empty());
    EXPECT_EQ(control->shown.back(), 0.75f);
}

// The gesture reaches the processor at once, but the control redraws only from the value queued
// back to it on the next tick.
TEST_F(EditorBase, AControlsEditComesBackThroughTheQueue)
{
    auto* control = addRecorder(TestProcessor::cutoff);
    editor->timerCallback();
    control->shown.clear();

    control->beginParameterGesture();
    control->sendParameterValue(0.625f);
    control->endParameterGesture();

    EXPECT_EQ(processor.getParameter(TestProcessor::cutoff), 0.625f);
    EXPECT_TRUE(control->shown.empty()) << "not drawn before the processor hands it back";
    editor->timerCallback();
    EXPECT_EQ(control->shown, std::vector<float> { 0.625f });

    using R = BareEditor::Request;
    EXPECT_EQ(editor->requests, (std::vector<R> { { R::begin, TestProcessor::cutoff, 0.0f },
                                                  { R::set, TestProcessor::cutoff, 0.625f },
                                                  { R::end, TestProcessor::cutoff, 0.0f } }));
}

// Each side's recorder hears events from both sides, but only after deliverEvents.
// ProcessingPrepared comes first because prepareToPlay posted it before the action.
TEST_F(EditorBase, EventsCrossTheLinkBothWaysUntilTheEditorCloses)
{
    EventRecorder processorSide(processor.getDispatcher());
    processorSide.listen(actionCategory, { ActionCode::showLfo1Wave });
    EventRecorder editorSide(editor->getEditorDispatcher());
    editorSide.listen(actionCategory, { ActionCode::ProcessingPrepared, ActionCode::showLfo1Wave });

    processor.prepareToPlay(48000.0, 512);
    editor->postAction(ActionCode::showLfo1Wave);
    EXPECT_TRUE(editorSide.records.empty()) << "queued, not delivered at once";
    EXPECT_TRUE(processorSide.records.empty());

    editor->deliverEvents();
    ASSERT_EQ(editorSide.records.size(), 2u);
    EXPECT_EQ(editorSide.records[0].code, ActionCode::ProcessingPrepared);
    EXPECT_EQ(editorSide.records[1].code, ActionCode::showLfo1Wave);
    ASSERT_EQ(processorSide.records.size(), 1u);

    // The processor is told before the editor is deleted, and that call clears the dispatcher's
    // link. The later prepareToPlay and setParameter then run with no editor to reach.
    processor.editorBeingDeleted(editor.editor);
    delete editor.editor;
    editor.editor = nullptr;
    EXPECT_EQ(processor.getDispatcher()->getLink(), nullptr);
    processor.prepareToPlay(48000.0, 512); // the processor carries on alone
    processor.setParameter(TestProcessor::cutoff, 0.3f);
}

// A control with empty help leaves the info label unchanged. Moving straight from first to second
// shows second's text, and the last exit puts back the text from before.
TEST_F(EditorBase, AControlsHelpTextFollowsThePointer)
{
    auto& info = editor->getInfoLabel();
    const auto before = info.getText();
    Control first(&*editor, "First help."), second(&*editor, "Second help."), silent(&*editor, {});

    const std::vector<std::pair<std::function<void()>, juce::String>> steps {
        { [&] { silent.mouseEnter(mouseAt(silent, {})); }, before },
        { [&] { silent.mouseExit(mouseAt(silent, {})); }, before },
        { [&] { first.mouseEnter(mouseAt(first, {})); }, "First help." },
        { [&] {
             first.mouseExit(mouseAt(first, {}));
             second.mouseEnter(mouseAt(second, {}));
         },
          "Second help." },
        { [&] { second.mouseExit(mouseAt(second, {})); }, before },
    };
    // The dispatcher's timer starts only here, so the steps below can see their text arrive.
    editor->finishConstruction();
    for (auto& [step, expected] : steps)
    {
        step();
        runMessageLoop(120); // the dispatcher's own timer delivers
        EXPECT_EQ(info.getText(), expected);
    }
}

TEST(EditorFactories, PlaceAndRegisterTheirControls)
{
    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor(processor);
    auto& panel = editor->getBackgroundPanel();
    const auto& cutoff = *processor.getParameterObject(TestProcessor::cutoff);
    const auto& type = *processor.getParameterObject(TestProcessor::filterType);
    const auto strip = makeStrip(20, 15, 2);

    auto* display = editor->addValueDisplay(cutoff, 795, 25, [](float v) { return juce::String(v); }, {});
    auto* small = editor->addSmallValueDisplay(cutoff, 632, 273, [](float v) { return juce::String(v); }, {});
    auto* menu = editor->addMenuControl(type, 170, 249, strip.data, strip.size, 2, {});
    auto* unit = editor->addKnobUnit(cutoff, "Cutoff", 27, 270, [](float v) { return juce::String(v); }, false, {}, 0.5f);
    auto* button = editor->addButtonControl(425, 209, strip.data, strip.size, 11, 0, {});

    // The arguments are not the bounds: the value display asked for 795, 25 lands at y 447 with
    // width 25.
    EXPECT_EQ(display->getBounds(), juce::Rectangle<int>(795, 447, 25, 16));
    EXPECT_EQ(display->getTextColour(), juce::Colour(0xFF141414));
    EXPECT_EQ(display->getLabel().getFont().getHeight(), 11.4f);
    EXPECT_EQ(small->getBounds(), juce::Rectangle<int>(632, 273, 30, 11));
    EXPECT_EQ(menu->getParentComponent()->getPosition(), juce::Point<int>(170, 249));
    EXPECT_EQ(&menu->getLookAndFeel(), &editor->getLayout());
    // The unit is placed 3 left of the given x (27 gives 24), which puts its inset knob at the x
    // asked for.
    EXPECT_EQ(unit->getBounds(), juce::Rectangle<int>(24, 270, 39, 54));
    EXPECT_EQ(unit->getParentComponent(), &*editor);
    EXPECT_EQ(button->getPosition(), juce::Point<int>(425, 209));
    for (juce::Component* c : { (juce::Component*) display, (juce::Component*) small, menu->getParentComponent(), (juce::Component*) button })
        EXPECT_EQ(c->getParentComponent(), &panel);

    // Cutoff counts the display, the small display and the unit. filterType counts the menu. The
    // button is not registered.
    EXPECT_EQ(editor->getControls(TestProcessor::cutoff).size(), 3u);
    EXPECT_EQ(editor->getControls(TestProcessor::filterType).size(), 1u);
    EXPECT_TRUE(editor->getWantsKeyboardFocus());
}

//==================================================================================================
// Opening on a program whose every value differs from the defaults

namespace
{
// Registers a recording control for every parameter of the processor.
class EveryParameterEditor : public BareEditor
{
public:
    // A recorder is registered for each parameter index. finishConstruction comes last, so the
    // timer starts only after every index has a control.
    explicit EveryParameterEditor(AudioProcessorBase& processor) : BareEditor(processor)
    {
        for (int i = 0; i < processor.getParameterCount(); ++i)
        {
            recorders.push_back(new RecordingControl(this, i));
            getBackgroundPanel().addChildComponent(recorders.back());
            registerControl(i, recorders.back());
        }
        finishConstruction();
    }

    std::vector<RecordingControl*> recorders;
};

class ProductWithEditor : public AudioProcessor
{
public:
    juce::AudioProcessorEditor* createProductEditor() override { return new EveryParameterEditor(*this); }
};

// A value that differs from value once stored: another step of a discrete parameter.
float differentFrom(float value, int steps)
{
    if (steps > 1)
    {
        // The clamp keeps 1.0 on step steps - 1 instead of a step past the end.
        const int step = std::min((int) ((value + 0.00001f) * (float) steps), steps - 1);
        return (float) ((step + 1) % steps) / (float) steps;
    }
    return value < 0.5f ? value + 0.25f : value - 0.25f;
}
} // namespace

TEST(EditorOpening, ShowsEveryValueOfTheProgramAfterItsFirstTick)
{
    ProductWithEditor processor;
    processor.setCurrentProgram(7);

    int settable = 0;
    for (int i = 0; i < processor.getParameterCount(); ++i)
    {
        const float defaultValue = processor.getParameterDefaultValue(i);
        processor.setParameter(i, differentFrom(defaultValue, processor.getParameterObject(i)->getStepCount()));
        // This counts the parameters whose value really changed. The 13 that keep their default
        // are excluded from the comparison below.
        settable += processor.getParameter(i) != defaultValue ? 1 : 0;
    }
    ASSERT_EQ(processor.getParameterCount(), 1284);
    EXPECT_EQ(settable, 1284 - 13) << "all but the reserved slots differ from their defaults";

    OpenEditor<EveryParameterEditor> editor(processor);
    // One tick must show every parameter's value, the changed ones included.
    editor->timerCallback();

    int differing = 0;
    for (int i = 0; i < processor.getParameterCount(); ++i)
    {
        const auto& shown = editor->recorders[(size_t) i]->shown;
        ASSERT_FALSE(shown.empty()) << "parameter " << i << " shows nothing";
        // The last value shown must equal the processor's value exactly.
        ASSERT_EQ(shown.back(), processor.getParameter(i)) << "parameter " << i;
        differing += shown.back() != processor.getParameterDefaultValue(i) ? 1 : 0;
    }
    EXPECT_EQ(differing, settable);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

//==================================================================================================
// With the product's pictures

TEST(ProductPictures, SizeTheEditorAndItsControls)
{
    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor(processor);
    // The editor and its background panel share one size, 959 by 471.
    EXPECT_EQ(editor->getBounds().getWidth(), 959);
    EXPECT_EQ(editor->getBounds().getHeight(), 471);
    EXPECT_EQ(editor->getBackgroundPanel().getBounds(), juce::Rectangle<int>(0, 0, 959, 471));

    for (bool bipolar : { false, true })
    {
        // Both values of the bipolar flag give a knob of the same bounds and the same 101 frames.
        KnobUnit unit(&*editor, TestProcessor::cutoff, "Pan", [](float) { return juce::String(); }, bipolar, {}, 0.5f);
        EXPECT_EQ(unit.getKnob().getBounds(), juce::Rectangle<int>(3, 0, 33, 33));
        EXPECT_EQ(unit.getKnob().getFrameCount(), 101);
    }
    // Built with no picture given, the switch still takes the 18 by 154 size of the product's own
    // picture.
    HorizontalSwitch visibleWave(&*editor, TestProcessor::visibleWave, {});
    EXPECT_EQ(visibleWave.getBounds(), juce::Rectangle<int>(0, 0, 18, 154));
}

namespace
{
class ReactingEditor : public BareEditor
{
public:
    using BareEditor::BareEditor;
    // The hook sees each delivered change, including those for indices with no control.
    // onMessageThread is ANDed, so a single call off the message thread keeps it false.
    void parameterDelivered(int index, float value) override
    {
        delivered.push_back({ index, value });
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }
    std::vector<std::pair<int, float>> delivered;
    bool onMessageThread = true;
};
} // namespace

TEST(EditorReactions, SeeEveryDeliveredChangeOnTheMessageThread)
{
    EditorTestProcessor processor;
    ReactingEditor editor(processor);
    // Changes queued from another thread stay queued until the tick below. Joining first ensures
    // both changes are in the queue before it runs.
    std::thread automation([&] {
        editor.queueParameterChange(TestProcessor::lfoWave, 0.1f);
        editor.queueParameterChange(999, 0.5f); // no control needed
    });
    automation.join();
    editor.timerCallback();
    EXPECT_EQ(editor.delivered, (std::vector<std::pair<int, float>> { { TestProcessor::lfoWave, 0.1f }, { 999, 0.5f } }));
    EXPECT_TRUE(editor.onMessageThread);
}
