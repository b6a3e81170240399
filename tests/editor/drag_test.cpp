// Knobs, value displays, knob units and the switch: dragging, what they show, and the pointer.

#include "EditorTestSupport.h"
#include "editor/HorizontalSwitch.h"

using namespace veld;
using namespace veld::test;
using Mods = juce::ModifierKeys;

namespace
{
// Records where the pointer is sent instead of moving it.
class RecordingMouse : public Mouse
{
public:
    using Mouse::Mouse;
    void movePointerTo(juce::Point<int> position) override { moves.push_back(position); }
    std::vector<juce::Point<int>> moves;
};

// Each test gets its own processor and open editor, plus two strips of 101 frames of 33 by 33
// pixels, so that each knob made here is 33 by 33.
struct Dragging : ::testing::Test
{
    Dragging()
    {
        // Clearing the requests after the opening tick leaves only the requests a test causes
        // itself.
        editor->timerCallback(); // the opening values
        editor->requests.clear();
    }

    // Builds a cutoff knob and swaps in a RecordingMouse, so pointer moves are recorded and the
    // real pointer stays put. It registers the knob so that timerCallback hands it delivered
    // values. pointer is overwritten on each call, so it refers to the latest knob's mouse. The
    // knob takes the mouse, so pointer does not own it. With withInactive false, the inactive
    // strip is passed as null with size 0.
    std::unique_ptr<Knob> makeKnob(float defaultValue = 0.5f, bool withInactive = true)
    {
        auto knob = std::make_unique<Knob>(&*editor, TestProcessor::cutoff, strip.data, strip.size,
                                           withInactive ? inactive.data : nullptr, withInactive ? inactive.size : 0,
                                           juce::String(), defaultValue);
        auto mouse = std::make_unique<RecordingMouse>(knob.get());
        pointer = mouse.get();
        knob->setCursorHelper(std::move(mouse));
        editor->registerControl(TestProcessor::cutoff, knob.get());
        return knob;
    }

    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor { processor };
    Artwork::Data strip = makeStrip(33, 33, 101);
    Artwork::Data inactive = makeStrip(33, 33, 101); // told apart by the knob's state, not by colour
    RecordingMouse* pointer = nullptr;
};

const Mods left(Mods::leftButtonModifier);
const Mods right(Mods::rightButtonModifier);
const Mods shift(Mods::shiftModifier);
const Mods ctrl(Mods::ctrlModifier);
} // namespace

// The table gives one step of 0.005 per pixel from the shown value: 10 pixels up from 0.5 is 0.55.
// SHIFT, or both buttons, gives 0.00025 per pixel: 10 pixels is 0.0025, so 0.5025. The results are
// clamped to 0..1, so 0.99 plus 0.05 is sent as 1.0. No movement, or no button held, sends
// nothing.
TEST_F(Dragging, AKnobMovesByAStepAPixelFromTheValueItShows)
{
    struct Case
    {
        const char* name;
        float shown;
        int pixelsUp;
        Mods held;
        std::vector<float> sent;
    };
    const Case cases[] {
        { "10 pixels up", 0.5f, 10, left, { 0.55f } },
        { "with SHIFT", 0.5f, 10, left.withFlags(Mods::shiftModifier), { 0.5025f } },
        { "with both buttons", 0.5f, 10, left.withFlags(Mods::rightButtonModifier), { 0.5025f } },
        { "right button alone", 0.5f, -10, right, { 0.45f } },
        { "beyond the top", 0.99f, 10, left, { 1.0f } },
        { "beyond the bottom", 0.01f, -10, left, { 0.0f } },
        { "no pixel moved", 0.5f, 0, left, {} },
        { "no button down", 0.5f, 10, Mods(), {} },
    };

    for (auto& c : cases)
    {
        auto knob = makeKnob();
        // setValue only sets what the knob shows. Clearing afterwards keeps just the drag's own
        // begin, set and end requests for the checks below.
        knob->setValue(c.shown);
        editor->requests.clear();

        knob->mouseDown(mouseAt(*knob, { 16, 16 }));
        {
            // The scope ends before mouseUp, so the case's keys count only for the drag event.
            HeldModifiers held(c.held); // the keys held now count, not the event's
            knob->mouseDrag(mouseAt(*knob, { 16, 16 - c.pixelsUp }));
        }
        knob->mouseUp(mouseAt(*knob, { 16, 16 - c.pixelsUp }));

        const auto sent = editor->sentValues();
        ASSERT_EQ(sent.size(), c.sent.size()) << c.name;
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_FLOAT_EQ(sent[i], c.sent[i]) << c.name;

        // One gesture around it, and the pointer back where it was pressed.
        EXPECT_EQ(editor->requests.front().kind, BareEditor::Request::begin) << c.name;
        // Even the cases that send nothing expect a begin first and an end last, so pressing and
        // releasing alone open and close a gesture.
        EXPECT_EQ(editor->requests.back().kind, BareEditor::Request::end) << c.name;
        // Every recorded move goes to the press point in screen coordinates. Returning the pointer
        // there after each drag lets each event measure its offset from the same spot.
        ASSERT_FALSE(pointer->moves.empty()) << c.name;
        for (auto move : pointer->moves)
            EXPECT_EQ(move, knob->localPointToGlobal(juce::Point<int>(16, 16))) << c.name;
    }
}

// Each drag measures from the value the knob last received, not from what it last sent. Trace:
// shown 0.5, 4 up gives 0.52. The pointer is back at 16, so 4 up again from 0.5 gives 0.52 again.
// The tick then delivers 0.52, and 4 up gives 0.54.
TEST_F(Dragging, EveryDragStartsFromTheValueLastDelivered)
{
    auto knob = makeKnob();
    knob->setValue(0.5f);
    HeldModifiers held(left);

    knob->mouseDown(mouseAt(*knob, { 16, 16 }));
    knob->mouseDrag(mouseAt(*knob, { 16, 12 })); // 4 up
    knob->mouseDrag(mouseAt(*knob, { 16, 12 })); // the pointer was put back: again 4 up, again from 0.5
    editor->timerCallback();                      // now 0.52 is shown
    knob->mouseDrag(mouseAt(*knob, { 16, 12 }));
    knob->mouseUp(mouseAt(*knob, { 16, 12 }));

    const auto sent = editor->sentValues();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FLOAT_EQ(sent[0], 0.52f);
    EXPECT_FLOAT_EQ(sent[1], 0.52f);
    EXPECT_FLOAT_EQ(sent[2], 0.54f);
}

// Pressing with ctrl sends the default, 0.2, at once. The first drag is 10 pixels up from the
// shown 0.5, giving 0.55, because the default has not come back yet. After the tick the knob shows
// 0.55, and the same 10 pixels give 0.6.
TEST_F(Dragging, CtrlClickSendsTheDefaultThenDragsFromTheShownValue)
{
    auto knob = makeKnob(0.2f);
    knob->setValue(0.5f);
    HeldModifiers held(left.withFlags(Mods::ctrlModifier));

    knob->mouseDown(mouseAt(*knob, { 16, 16 }, ctrl.withFlags(Mods::leftButtonModifier)));
    EXPECT_EQ(editor->sentValues(), std::vector<float> { 0.2f }) << "at once, on pressing";
    knob->mouseDrag(mouseAt(*knob, { 16, 6 }));
    editor->timerCallback();
    knob->mouseDrag(mouseAt(*knob, { 16, 6 }));
    knob->mouseUp(mouseAt(*knob, { 16, 6 }));

    const auto sent = editor->sentValues();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FLOAT_EQ(sent[1], 0.55f) << "from the value shown, not the default";
    EXPECT_FLOAT_EQ(sent[2], 0.6f) << "the default came back first, then 0.55";
}

// The cursor is hidden on press. Release restores the cursor set before the press, not the hidden
// one the drag also set.
TEST_F(Dragging, TheCursorIsHiddenDuringADragAndComesBack)
{
    auto knob = makeKnob();
    knob->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    HeldModifiers held(left);

    knob->mouseDown(mouseAt(*knob, { 16, 16 }));
    EXPECT_EQ(knob->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor));
    knob->mouseDrag(mouseAt(*knob, { 16, 10 })); // hides again: nothing to remember
    knob->mouseUp(mouseAt(*knob, { 16, 10 }));
    EXPECT_EQ(knob->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
}

// Only the first of repeated hides records the cursor to restore. A show with nothing hidden
// leaves the cursor as it is.
TEST(Mouse, HidingTwiceRestoresTheCursorFromBeforeTheFirst)
{
    juce::Component owner;
    owner.setMouseCursor(juce::MouseCursor::CrosshairCursor);
    Mouse mouse(&owner);
    mouse.hideCursor();
    mouse.hideCursor();
    EXPECT_EQ(owner.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor));
    mouse.showCursor();
    EXPECT_EQ(owner.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CrosshairCursor));
    mouse.showCursor(); // not hidden: nothing to restore
    EXPECT_EQ(owner.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CrosshairCursor));
}

// The frame is value times 100, truncated rather than rounded: 0.0149 gives 1 and 0.999 gives 99.
// The last of the 101 frames is reached only at exactly 1.0. shownFrame reads back which frame was
// drawn at the knob's centre pixel.
TEST_F(Dragging, AKnobShowsFrameHundredTimesItsValue)
{
    auto knob = makeKnob();
    EXPECT_EQ(knob->getBounds(), juce::Rectangle<int>(0, 0, 33, 33));
    EXPECT_EQ(knob->getFrameCount(), 101);

    const std::pair<float, int> cases[] { { 0.0f, 0 }, { 0.0149f, 1 }, { 0.5f, 50 }, { 0.999f, 99 }, { 1.0f, 100 } };
    for (auto [value, frame] : cases)
    {
        knob->setValue(value);
        EXPECT_EQ(knob->getFrameIndex(), frame) << value;
        EXPECT_EQ(shownFrame(*knob, 101, 16, 16), frame) << value;
    }

    // A knob made without an inactive strip draws nothing while inactive (-1), and draws its
    // normal frame again once active.
    auto bare = makeKnob(0.5f, false);
    bare->setValue(0.5f);
    bare->setActive(false);
    EXPECT_EQ(shownFrame(*bare, 101, 16, 16), -1) << "no inactive strip: nothing drawn";
    bare->setActive(true);
    EXPECT_EQ(shownFrame(*bare, 101, 16, 16), 50);
}

TEST_F(Dragging, AValueDisplayShowsItsTextAndHighlightsUnderThePointer)
{
    ParamDisplay display(&*editor, TestProcessor::cutoff, "Display help.", 0.5f);
    display.setValueToText([](float v) { return juce::String(v, 2) + "Hz"; });
    display.setColours(juce::Colour(0xFF141414), juce::Colour(0xFF5A1414));
    display.setBounds(0, 0, 40, 16);
    EXPECT_EQ(display.getLabel().getBounds(), juce::Rectangle<int>(0, 0, 40, 16));
    EXPECT_EQ(display.getLabel().getJustificationType().getFlags(), 20);

    display.setValue(0.25f);
    EXPECT_EQ(display.getLabel().getText(), "0.25Hz");

    // The recorder takes only hint and hintEnd events. Enter posts the display's help text and
    // exit posts hintEnd, but neither arrives before deliverEvents.
    EventRecorder posted(editor->getEditorDispatcher());
    posted.listen(infoCategory, { InfoCode::hint, InfoCode::hintEnd });
    // Hovering swaps in the second colour given to setColours, and leaving restores the first.
    display.mouseEnter(mouseAt(display, { 2, 2 }));
    EXPECT_EQ(display.getTextColour(), juce::Colour(0xFF5A1414));
    display.mouseExit(mouseAt(display, { 2, 2 }));
    EXPECT_EQ(display.getTextColour(), juce::Colour(0xFF141414));
    editor->deliverEvents();
    ASSERT_EQ(posted.records.size(), 2u);
    EXPECT_EQ(posted.records[0].text, "Display help.");
    EXPECT_EQ(posted.records[1].code, InfoCode::hintEnd);
}

// The unit is 39 wide. The 33-wide knob sits at x 3, so (39 - 33) / 2 on each side. The caption
// and the display stack under it, 11 and 10 high, giving 33 + 11 + 10 = 54.
TEST_F(Dragging, AKnobUnitGreysOutCaptionAndValue)
{
    const auto pair = KnobUnit::Strips { strip.data, strip.size, inactive.data, inactive.size };
    KnobUnit unit(&*editor, TestProcessor::cutoff, "Cutoff", [](float v) { return juce::String(v, 3); }, pair, "Unit help.", 0.5f);
    EXPECT_EQ(unit.getBounds(), juce::Rectangle<int>(0, 0, 39, 54));
    EXPECT_EQ(unit.getKnob().getBounds(), juce::Rectangle<int>(3, 0, 33, 33));
    EXPECT_EQ(unit.getCaption().getBounds(), juce::Rectangle<int>(0, 33, 39, 11));
    EXPECT_EQ(unit.getDisplay().getBounds(), juce::Rectangle<int>(0, 44, 39, 10));
    EXPECT_EQ(unit.getCaption().getJustificationType().getFlags(), 20);

    // One parameterChanged call updates both parts: 0.75 becomes knob frame 75 and, through the
    // 3-decimal formatter, the text "0.750".
    unit.parameterChanged(TestProcessor::cutoff, 0.75f);
    EXPECT_EQ(unit.getKnob().getFrameIndex(), 75);
    EXPECT_EQ(unit.getDisplay().getLabel().getText(), "0.750");

    struct Case
    {
        bool active, hovered;
        juce::uint32 caption, text;
    };
    // When inactive, the caption and the plain text share one grey. A hovered display keeps a
    // separate colour in both states, so the hover stays visible when greyed.
    const Case cases[] { { true, false, 0xFF000000, 0xFF141414 },
                         { true, true, 0xFF000000, 0xFF5A1414 },
                         { false, false, 0xFF787878, 0xFF787878 },
                         { false, true, 0xFF787878, 0xFFA07878 } };
    for (auto c : cases)
    {
        auto& display = unit.getDisplay();
        // Entering before setActive checks that the active state is applied to a display that is
        // already hovered. Exiting afterwards makes each case start unhovered.
        if (c.hovered)
            display.mouseEnter(mouseAt(display, { 1, 1 }));
        unit.setActive(c.active);
        EXPECT_EQ(unit.getCaption().findColour(juce::Label::textColourId), juce::Colour(c.caption));
        EXPECT_EQ(display.getTextColour(), juce::Colour(c.text)) << "active " << c.active << " hovered " << c.hovered;
        EXPECT_EQ(unit.getKnob().isActive(), c.active);
        if (c.hovered)
            display.mouseExit(mouseAt(display, { 1, 1 }));
    }
}

//==================================================================================================
// The switch

struct Switching : Dragging
{
    // The switch is registered for visibleWave and starts at 0. Only ShowWave parameter events are
    // recorded.
    Switching()
    {
        editor->registerControl(TestProcessor::visibleWave, &control);
        control.setValue(0.0f);
        posted.listen(parameterCategory, { ParameterCode::ShowWave });
        editor->requests.clear();
    }

    Artwork::Data picture = makeStrip(18, 154, 10, true);
    // The switch is built from an 18 by 154 picture with 10 frames, passed as its count.
    HorizontalSwitch control { &*editor, TestProcessor::visibleWave, {}, picture.data, picture.size, 10 };
    EventRecorder posted { editor->getEditorDispatcher() };
};

// The release height picks the value y / 154, clamped to 1. For example, y 54 sends about 0.351,
// which is posted as step 3. y 153 gives about 0.994, step 9, and y 500 clamps to 1.0, still step
// 9, the last of 10.
TEST_F(Switching, ReleasingOnANumberChoosesIt)
{
    EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(0, 0, 18, 154));
    struct Case
    {
        juce::Point<int> release;
        int step; // -1: nothing happens
    };
    const Case cases[] { { { 5, 47 }, 3 },  { { 5, 54 }, 3 },  { { 5, 61 }, 3 }, { { 15, 47 }, 3 },
                         { { 16, 47 }, -1 }, { { 17, 47 }, -1 }, // the two rightmost columns
                         { { 40, 47 }, -1 }, { { 5, 3 }, -1 },   // right of the switch; the number shown
                         { { 5, 153 }, 9 },  { { 5, 500 }, 9 } };
    for (auto c : cases)
    {
        control.setValue(0.0f);
        editor->requests.clear();
        posted.records.clear();

        // Only the release acts, so the press must leave no requests even for a valid point.
        control.mouseDown(mouseAt(control, c.release)); // pressing alone changes nothing
        EXPECT_TRUE(editor->requests.empty());
        control.mouseUp(mouseAt(control, c.release));
        editor->deliverEvents();

        if (c.step < 0)
        {
            EXPECT_TRUE(editor->requests.empty()) << c.release.toString();
            EXPECT_TRUE(posted.records.empty()) << c.release.toString();
            continue;
        }
        using R = BareEditor::Request;
        // This mirrors the switch's mapping for the expected set request. It is sent inside its
        // own begin and end.
        const float sent = juce::jmin(1.0f, (float) c.release.y / 154.0f);
        EXPECT_EQ(editor->requests, (std::vector<R> { { R::begin, TestProcessor::visibleWave, 0.0f },
                                                      { R::set, TestProcessor::visibleWave, sent },
                                                      { R::end, TestProcessor::visibleWave, 0.0f } }))
            << c.release.toString();
        ASSERT_EQ(posted.records.size(), 1u);
        EXPECT_EQ(posted.records[0].index, TestProcessor::visibleWave);
        EXPECT_EQ(posted.records[0].value, c.step);
        // The switch keeps drawing step 0 until a tick hands the new value back.
        EXPECT_EQ(control.getStep(), 0) << "redrawn only when the value comes back";
    }

    // Both ends of the step-3 cases, y 47 and y 61, fall between 0.3 and 0.4.
    EXPECT_NEAR(47.0 / 154.0, 0.305, 0.001);
    EXPECT_NEAR(61.0 / 154.0, 0.396, 0.001);
}

TEST_F(Switching, DraggingChangesTheWaveAtEachNewNumber)
{
    // y 5 gives about 0.03, step 0, which is already shown. 20 and 22 both land on step 1, and 35
    // and 36 on step 2 (about 0.23). So only two changes are made.
    for (int y : { 5, 20, 22, 35, 36 })
    {
        control.mouseDrag(mouseAt(control, { 5, y }));
        editor->timerCallback(); // the processor's value comes back between the drag events
    }
    editor->deliverEvents();

    std::vector<int> steps;
    for (auto& record : posted.records)
        steps.push_back(record.value);
    EXPECT_EQ(steps, (std::vector<int> { 1, 2 }));
    // Two changes, each wrapped in its own begin, set and end, make 6 requests.
    EXPECT_EQ(editor->requests.size(), 6u) << "a gesture of its own for each change";
    EXPECT_EQ(control.getStep(), 2);
    EXPECT_EQ(shownFrame(control, 10, 5, 5), 2);
}
