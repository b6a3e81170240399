// The wave view and its control on the product's processor, through synthetic mouse events and
// the editor's event traffic, without a display.

#include "WaveTestSupport.h"

using namespace veld;
using namespace veld::test;
using Mods = juce::ModifierKeys;
using ParameterIndex::pointType;
using ParameterIndex::pointX;
using ParameterIndex::pointY;

namespace
{
// Mouse button sets for the synthetic events. The tests expect a CTRL with left press to act as a
// right press.
const Mods left(Mods::leftButtonModifier);
const Mods right(Mods::rightButtonModifier);
const Mods ctrlLeft(Mods::leftButtonModifier | Mods::ctrlModifier);
const Mods middle(Mods::middleButtonModifier);

constexpr int marginX = 72, marginY = 7, areaWidth = 773, areaHeight = 173;
// The x resolution. 4096 steps are 0.5, and the readout shows WaveGeometry::maxX as 8191.
constexpr float xStep = 1.0f / 8192.0f;

// A position whose pixel column or row truncates to exactly the given one.
float xAtColumn(int column) { return ((float) (column - marginX) + 0.5f) / (float) areaWidth; }
// The top row (marginY = 7) is y near 1. Row 7 gives 1 - 0.5 / 173.
float yAtRow(int row) { return 1.0f - ((float) (row - marginY) + 0.5f) / (float) areaHeight; }
// Truncates: x 0.5 gives 386.5 + 72 = 458.5, which is column 458.
int columnOf(float x) { return (int) ((float) areaWidth * x + (float) marginX); }
// y 0.5 gives 86.5 + 7 = 93.5, which is row 93, the centre row that the painting tests use.
int rowOf(float y) { return (int) ((1.0f - y) * (float) areaHeight + (float) marginY); }

struct WaveView : ::testing::Test
{
    // Only these three info codes are recorded, which is what posted() filters.
    WaveView() { infos.listen(infoCategory, { InfoCode::message, InfoCode::hint, InfoCode::hintEnd }); }

    WaveComponent& view() { return *setup.view; }
    BareEditor& editor() { return *setup.editor; }
    // Reads the view's copy of the wave, not the processor's.
    float at(int slot, int coordinate, int wave = 0) { return pointValue(view().getSnapshot(wave), slot, coordinate); }
    // The type codes the tests expect are 0 for no point, 1 for soft, 2 for medium and 3 for
    // sharp.
    int typeAt(int slot, int wave = 0) { return pointTypeCode(at(slot, pointType, wave)); }

    void press(juce::Point<int> p, Mods mods = left) { view().mouseDown(mouseAt(view(), p, mods)); }
    void moveTo(juce::Point<int> p) { view().mouseDrag(mouseAt(view(), p, left)); }
    // The release carries no button modifiers.
    void release(juce::Point<int> p) { view().mouseUp(mouseAt(view(), p)); }
    void click(juce::Point<int> p, Mods mods = left)
    {
        press(p, mods);
        release(p);
    }

    // Host automation, delivered to the view by the editor's update timer.
    void pointFromHost(int slot, float x, float y, PointType type, int wave = 0)
    {
        setup.setPointFromHost(wave, slot, x, y, type);
        // The view sees a host change only once the editor's timer has run.
        editor().timerCallback();
    }

    // The texts posted with a code since the last call.
    std::vector<juce::String> posted(int code)
    {
        // Queued events are delivered first so they reach the recorder, and the records are
        // cleared afterwards so that each call returns only new texts.
        editor().deliverEvents();
        std::vector<juce::String> texts;
        for (const auto& record : infos.records)
            if (record.code == code)
                texts.push_back(record.text);
        infos.records.clear();
        return texts;
    }

    // The dispatcher delivers actions before parameter events: a wave switch goes first on its own.
    void showWave(int wave)
    {
        editor().getEditorDispatcher()->post(ParameterEvent(ParameterCode::ShowWave, ParameterIndex::visibleWave, wave), false);
        // Delivers the wave switch before anything else is posted.
        editor().deliverEvents();
    }

    void action(int code)
    {
        editor().getEditorDispatcher()->post(ActionEvent(code), false);
        editor().deliverEvents();
    }

    // The order matters: the setup is built on the processor, and the recorder on the setup's
    // editor.
    WaveEditorProcessor processor;
    WaveEditorSetup setup { processor };
    EventRecorder infos { setup.editor->getEditorDispatcher() };
};

using Request = BareEditor::Request;
} // namespace

//==================================================================================================
// Keys and values from the processor

TEST_F(WaveView, EverySlotIsKeyedByItsParameter)
{
    // Covers the first and last waves and the first and last slots, plus both sides of slot 19/20.
    // Wave 9, slot 39 must name "Wave10.40 ".
    for (int wave : { 0, 9 })
        for (int slot : { 0, 19, 20, 39 })
        {
            const auto name = processor.getParameterName(view().keyOf(wave, slot, pointX));
            EXPECT_TRUE(name.startsWith("Wave" + juce::String(wave + 1) + "." + juce::String(slot + 1) + " ")) << name;
            EXPECT_TRUE(name.endsWith(" X")) << name;
            EXPECT_TRUE(processor.getParameterName(view().keyOf(wave, slot, pointType)).endsWith(" Type"));
        }
}

TEST_F(WaveView, TakesTheProcessorsValuesAndKeepsXBelowAFullPeriod)
{
    // An x of 1.0 from the host is stored as WaveGeometry::maxX, so no point sits a whole period
    // on.
    pointFromHost(5, 1.0f, 0.25f, PointType::medium, 3);
    EXPECT_EQ(at(5, pointX, 3), WaveGeometry::maxX);
    EXPECT_EQ(at(5, pointY, 3), 0.25f);
    EXPECT_EQ(typeAt(5, 3), 2);
    EXPECT_EQ(setup.processorWave(0), view().getSnapshot(0)) << "the view's copy is the processor's";

    const auto before = view().getSnapshot(0);
    // Parameters that are not point coordinates, such as visibleWave and parameterCount, leave the
    // copy alone.
    setup.control->parameterChanged(ParameterIndex::visibleWave, 0.5f);
    setup.control->parameterChanged(ParameterIndex::parameterCount, 0.5f);
    EXPECT_EQ(view().getSnapshot(0), before) << "no point's key";
    EXPECT_TRUE(editor().requests.empty()) << "nothing is sent back";
}

//==================================================================================================
// Pressing

TEST_F(WaveView, PressesCreatePointsInsideThePeriodOnly)
{
    // The expected y for row 50 is (7 - 50) / 173 + 1 ≈ 0.751. Column 300 gives x (300 - 72) / 773
    // ≈ 0.295.
    struct Case
    {
        const char* name;
        juce::Point<int> at;
        Mods mods;
        int type; // 0: nothing created
        float x;
    } cases[] = {
        { "left press: soft", { 300, 50 }, left, 1, (300.0f - marginX) / areaWidth },
        { "right press: sharp", { 300, 50 }, right, 3, (300.0f - marginX) / areaWidth },
        { "CTRL and left: sharp", { 300, 50 }, ctrlLeft, 3, (300.0f - marginX) / areaWidth },
        { "on the left border column: x 0", { marginX, 50 }, left, 1, 0.0f },
        { "on the right border column: nothing", { 917 - marginX, 50 }, left, 0, 0.0f },
        { "in the left margin: nothing", { 30, 50 }, right, 0, 0.0f },
        { "middle button: nothing", { 300, 50 }, middle, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        // A fresh processor for each case, so that every press that creates a point fills slot 0
        // of an empty wave.
        WaveEditorProcessor freshProcessor;
        WaveEditorSetup fresh(freshProcessor);
        auto& v = *fresh.view;
        v.mouseDown(mouseAt(v, c.at, c.mods));
        const auto& wave = v.getSnapshot(0);
        EXPECT_EQ(pointTypeCode(pointValue(wave, 0, pointType)), c.type) << c.name;
        EXPECT_EQ(v.isDragging(), c.type != 0) << c.name;
        if (c.type == 0)
        {
            EXPECT_TRUE(fresh.editor->requests.empty()) << c.name;
            continue;
        }
        EXPECT_FLOAT_EQ(pointValue(wave, 0, pointX), c.x) << c.name;
        EXPECT_FLOAT_EQ(pointValue(wave, 0, pointY), (marginY - 50.0f) / areaHeight + 1.0f) << c.name;
        EXPECT_EQ(fresh.processorWave(0), wave) << c.name << ": the processor holds the point";
        // x, y and type, each its own gesture.
        const auto& r = fresh.editor->requests;
        // x, y and type each send a begin, a value and an end: 3 × 3 = 9 requests.
        ASSERT_EQ(r.size(), 9u) << c.name;
        for (int coordinate = 0; coordinate < 3; ++coordinate)
        {
            const int key = ParameterIndex::wavePoint(0, 0, coordinate);
            // The requests for coordinate c are at indices 3c, 3c + 1 and 3c + 2.
            EXPECT_EQ(r[(size_t) (3 * coordinate)], (Request { Request::begin, key, 0.0f })) << c.name;
            EXPECT_EQ(r[(size_t) (3 * coordinate + 1)].index, key) << c.name;
            EXPECT_EQ(r[(size_t) (3 * coordinate + 2)], (Request { Request::end, key, 0.0f })) << c.name;
        }
        EXPECT_EQ(v.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor)) << c.name << ": hidden while dragged";
    }
}

TEST_F(WaveView, AlternateClicksCycleThePointsType)
{
    // The point is at column 303, row 76.
    const juce::Point<int> p { columnOf(0.3f), rowOf(0.6f) };
    pointFromHost(2, 0.3f, 0.6f, PointType::soft);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i)
    {
        // Each alternate click moves the type one step, soft 1 to medium 2 to sharp 3, and the
        // third click takes the point away (0).
        click(p, i == 1 ? ctrlLeft : right);
        seen.push_back(typeAt(2));
        EXPECT_FALSE(view().isDragging());
    }
    EXPECT_EQ(seen, (std::vector<int> { 2, 3, 0 }));
    EXPECT_EQ(setup.processorWave(0), view().getSnapshot(0));

    // A left double click: the first press drags the point, the double click turns it medium.
    pointFromHost(2, 0.3f, 0.6f, PointType::soft);
    // The first click and the following press and release make up the double click that JUCE
    // reports afterwards.
    click(p);
    press(p);
    release(p);
    view().mouseDoubleClick(mouseAt(view(), p, left));
    EXPECT_EQ(typeAt(2), 2);
    // Not after a right press.
    click(p, right);
    view().mouseDoubleClick(mouseAt(view(), p, left));
    EXPECT_EQ(typeAt(2), 3);
}

TEST_F(WaveView, HoveringMarksThePointUnderThePointerAtEveryZoom)
{
    pointFromHost(4, 0.3f, 0.6f, PointType::soft);
    const auto hover = [&](juce::Point<int> p) {
        view().mouseMove(mouseAt(view(), p));
        return view().getActivePoint();
    };
    const juce::Point<int> p { columnOf(0.3f), rowOf(0.6f) };
    EXPECT_EQ(hover(p), 4);
    EXPECT_EQ(hover(p + juce::Point<int>(0, 8)), -1);
    EXPECT_EQ(hover(p + juce::Point<int>(3, 3)), 4);
    view().mouseExit(mouseAt(view(), p));
    EXPECT_EQ(view().getActivePoint(), -1);

    // With no margins the period fills the view, and presses follow the new scale at once.
    action(ActionCode::WaveZoom);
    EXPECT_EQ(hover(p), -1);
    EXPECT_EQ(hover({ (int) (917.0f * 0.3f), p.y }), 4);
    // Column 0 is x 0 with no margin, so the click creates a soft point there.
    click({ 0, 30 });
    EXPECT_EQ(typeAt(0), 1);
    EXPECT_EQ(at(0, pointX), 0.0f);
    EXPECT_TRUE(editor().requests.size() > 0);
}

TEST_F(WaveView, OfTwoPointsAtTheSameDistanceTheLowerSlotIsHit)
{
    // Points 3 and 1 are 3 columns on either side of column 300 in row 50, and point 0 is 10 rows
    // below.
    pointFromHost(3, xAtColumn(297), yAtRow(50), PointType::soft);
    pointFromHost(1, xAtColumn(303), yAtRow(50), PointType::soft);
    pointFromHost(0, xAtColumn(300), yAtRow(60), PointType::soft);
    // At equal distance the lower slot, 1, wins over 3.
    EXPECT_EQ(view().hitTest(0, 300, 50), 1);
    EXPECT_EQ(view().hitTest(0, 297, 52), 3) << "nearer";
    // From (300, 55), point 0 is 5 rows away, nearer than points 1 and 3 at about 5.8.
    EXPECT_EQ(view().hitTest(0, 300, 55), 0) << "5 pixels: still a hit";
    EXPECT_EQ(view().hitTest(0, 300, 66), -1) << "6 pixels: none";
}

TEST_F(WaveView, AFortyFirstPointIsRefused)
{
    // Slot 39 is at x 0.78. Column 700 is x ≈ 0.81, beyond every point, so the press tries to
    // create a forty-first point.
    for (int slot = 0; slot < 40; ++slot)
        setup.setPointFromHost(0, slot, (float) slot / 50.0f, 0.1f, PointType::soft);
    editor().timerCallback();
    // Discards the setup's messages and requests so that only the refused press is checked.
    posted(InfoCode::message);
    editor().requests.clear();
    const auto before = view().getSnapshot(0);

    press({ 700, 40 });
    EXPECT_EQ(posted(InfoCode::message),
              (std::vector<juce::String> { "Unable to create new point. Maximum number of points has been reached. Only 40 "
                                           "points per wave can be created." }));
    EXPECT_EQ(view().getSnapshot(0), before);
    EXPECT_FALSE(view().isDragging());
    EXPECT_TRUE(editor().requests.empty());
}

//==================================================================================================
// Dragging

TEST_F(WaveView, ADraggedPointStopsShortOfItsNeighbourThenJumpsPastIt)
{
    // One pointer move in a drag and its expected outcome.
    struct Move
    {
        int column;
        float x;  // the dragged point's x after the move
        bool warp; // the pointer is put onto the point
    };
    struct Case
    {
        const char* name;
        float start, neighbour;
        std::vector<Move> moves;
    } cases[] = {
        { "rightwards past 0.5",
          0.25f,
          0.5f,
          { { 459, 4095 * xStep, false }, { 468, 4095 * xStep, false }, { 469, 4097 * xStep, false },
            { 480, 4097 * xStep, false }, { 490, 4097 * xStep, false }, { 500, 4097 * xStep, false },
            { 510, 4097 * xStep, true }, { 520, (520.0f - marginX) / areaWidth, false } } },
        { "never past a neighbour at the end of the period",
          0.9f,
          WaveGeometry::maxX,
          { { 845, 8190 * xStep, false }, { 855, 8190 * xStep, false } } },
        { "never past a neighbour at 0", 0.1f, 0.0f, { { 71, xStep, false }, { 62, xStep, false } } },
    };
    for (const auto& c : cases)
    {
        pointFromHost(0, c.start, 0.5f, PointType::soft);
        pointFromHost(1, c.neighbour, 0.5f, PointType::sharp);
        const juce::Point<int> p { columnOf(c.start), rowOf(0.5f) };
        press(p);
        ASSERT_EQ(view().getActivePoint(), 0) << c.name;
        for (const auto& move : c.moves)
        {
            // Clears the pointer's recorded warps so that only this move's warps are checked.
            setup.pointer->moves.clear();
            moveTo({ move.column, p.y });
            EXPECT_FLOAT_EQ(at(0, pointX), move.x) << c.name << ", column " << move.column;
            if (move.warp)
            {
                const juce::Point<int> onPoint { columnOf(move.x), rowOf(0.5f) };
                // Warps are in screen coordinates: the view's screen position plus the point's
                // pixel.
                EXPECT_EQ(setup.pointer->moves, (std::vector<juce::Point<int>> { view().getScreenPosition() + onPoint })) << c.name;
            }
        }
        release(p);
    }

    // Leftwards the jump swallows twenty moves.
    pointFromHost(0, 0.75f, 0.5f, PointType::soft);
    pointFromHost(1, 0.5f, 0.5f, PointType::sharp);
    const juce::Point<int> p { columnOf(0.75f), rowOf(0.5f) };
    press(p);
    moveTo({ 457, p.y });
    EXPECT_FLOAT_EQ(at(0, pointX), 4097 * xStep);
    moveTo({ 448, p.y });
    EXPECT_FLOAT_EQ(at(0, pointX), 4097 * xStep);
    // Leftwards the jump also comes at 11 columns past the neighbour (447), not at 10 (448).
    moveTo({ 447, p.y });
    EXPECT_FLOAT_EQ(at(0, pointX), 4095 * xStep);
    for (int i = 0; i < 20; ++i)
        moveTo({ 400 - i, p.y });
    EXPECT_FLOAT_EQ(at(0, pointX), 4095 * xStep) << "twenty moves swallowed";
    moveTo({ 300, p.y });
    EXPECT_FLOAT_EQ(at(0, pointX), (300.0f - marginX) / areaWidth);
    release(p);
    EXPECT_EQ(setup.processorWave(0), view().getSnapshot(0));
}

TEST_F(WaveView, TheDragKeepsThePointerNearTheAreaAndReleasePutsItOntoThePoint)
{
    pointFromHost(0, 0.5f, 0.5f, PointType::soft);
    const juce::Point<int> p { columnOf(0.5f), rowOf(0.5f) };
    const auto screen = view().getScreenPosition();
    press(p);
    EXPECT_TRUE(view().isDragging());

    // The pointer is pulled back to 10 columns outside the area horizontally (855 = 845 + 10, 62 =
    // 72 - 10), but only to 1 row outside vertically (181 and 6). The point itself is clamped to x
    // 0 to maxX and y 0 to 1.
    struct Case
    {
        juce::Point<int> to, warpedTo;
        float x, y;
    } cases[] = {
        { { 900, 100 }, { 855, 100 }, WaveGeometry::maxX, (marginY - 100.0f) / areaHeight + 1.0f },
        { { 10, 200 }, { 62, 181 }, 0.0f, 0.0f },
        { { 300, -40 }, { 300, 6 }, (300.0f - marginX) / areaWidth, 1.0f },
    };
    for (const auto& c : cases)
    {
        setup.pointer->moves.clear();
        moveTo(c.to);
        EXPECT_EQ(setup.pointer->moves, (std::vector<juce::Point<int>> { screen + c.warpedTo }));
        EXPECT_FLOAT_EQ(at(0, pointX), c.x);
        EXPECT_NEAR(at(0, pointY), c.y, 1.0e-6f);
    }
    EXPECT_TRUE(view().isCrosshairVisible());
    // Empties the records so that the check after the release sees only the release's hintEnd.
    posted(InfoCode::hintEnd);

    setup.pointer->moves.clear();
    release({ 300, -40 });
    // The release warps the pointer back onto the point, here at the clamped top edge.
    const juce::Point<int> onPoint { columnOf(at(0, pointX)), rowOf(at(0, pointY)) };
    EXPECT_EQ(setup.pointer->moves, (std::vector<juce::Point<int>> { screen + onPoint }));
    EXPECT_NE(view().getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor));
    EXPECT_FALSE(view().isCrosshairVisible());
    EXPECT_FALSE(view().isDragging());
    EXPECT_EQ(view().getActivePoint(), 0) << "the marker stays";
    // The release posts hintEnd with an empty text.
    EXPECT_EQ(posted(InfoCode::hintEnd), (std::vector<juce::String> { "" })) << "the info line shows its text again";
    EXPECT_EQ(setup.processorWave(0), view().getSnapshot(0));
}

TEST_F(WaveView, TheReadoutShowsTheDraggedPointInItsRange)
{
    struct Case
    {
        float x, y;
        const char* text;
    } cases[] = {
        { 0.5f, 0.75f, "x: 4096, y: 1.50" },
        { 0.4f, 0.333f, "x: 3276, y: 0.67" },
        { WaveGeometry::maxX, 0.0f, "x: 8191, y: 0.00" },
    };
    for (const auto& c : cases)
    {
        pointFromHost(0, c.x, c.y, PointType::soft);
        const juce::Point<int> p { columnOf(c.x), rowOf(c.y) };
        press(p);
        moveTo(p); // the pointer has not moved: the point keeps its exact position
        // The readout is checked after a paint, because the hint is posted while the view is
        // painted.
        juce::ignoreUnused(view().createComponentSnapshot(view().getLocalBounds()));
        EXPECT_EQ(posted(InfoCode::hint), (std::vector<juce::String> { c.text }));
        release(p);
    }
}

TEST_F(WaveView, HostAutomationDuringADragKeepsTheCopyAndTheHistoryWhole)
{
    pointFromHost(0, 0.2f, 0.5f, PointType::soft);
    pointFromHost(1, 0.8f, 0.5f, PointType::sharp);
    const auto beforeDrag = setup.processorWave(0);
    const juce::Point<int> p { columnOf(0.2f), rowOf(0.5f) };
    press(p);
    moveTo(p + juce::Point<int>(20, -10));

    // The host moves the other point and the dragged one's level, and adds a third point, while
    // the drag goes on; the editor's timer delivers the changes between two moves.
    setup.setPointFromHost(0, 1, 0.9f, 0.1f, PointType::medium);
    processor.setParameter(ParameterIndex::wavePoint(0, 0, pointY), 0.95f);
    setup.setPointFromHost(0, 2, 0.6f, 0.3f, PointType::soft);
    moveTo(p + juce::Point<int>(30, -10));
    editor().timerCallback();
    moveTo(p + juce::Point<int>(40, -10));
    release(p + juce::Point<int>(40, -10));
    editor().timerCallback();

    const auto afterDrag = setup.processorWave(0);
    EXPECT_EQ(view().getSnapshot(0), afterDrag) << "the view's copy is what the processor holds";
    EXPECT_FLOAT_EQ(at(0, pointY), 0.95f) << "the host's level, kept by the horizontal move after it";
    EXPECT_EQ(typeAt(1), 2);
    EXPECT_EQ(typeAt(2), 1);

    // Host changes made during the drag belong to the drag's undo step, so one undo goes back to
    // the wave at the press.
    action(ActionCode::WaveUndo);
    editor().timerCallback();
    EXPECT_EQ(setup.processorWave(0), beforeDrag) << "one step back: the wave as it was at the press";
    EXPECT_EQ(view().getSnapshot(0), beforeDrag);
    action(ActionCode::WaveRedo);
    editor().timerCallback();
    EXPECT_TRUE(sameSnapshot(setup.processorWave(0), afterDrag));
}

//==================================================================================================
// Undo, redo, copy and paste

TEST_F(WaveView, UndoAndRedoStepThroughTheEdits)
{
    action(ActionCode::WaveUndo);
    action(ActionCode::WaveRedo);
    action(ActionCode::WavePaste);
    // With empty histories and nothing copied, each action posts its own message, in the order
    // posted.
    EXPECT_EQ(posted(InfoCode::message), (std::vector<juce::String> { "There is no edit to undo.", "There is no edit to redo.",
                                                                      "There is no copied waveform to paste from buffer." }));

    const auto empty = setup.processorWave(0);
    click({ 200, 50 });
    const auto one = setup.processorWave(0);
    click({ 400, 150 }, right);
    const auto two = setup.processorWave(0);
    ASSERT_EQ(pointCount(two), 2);

    action(ActionCode::WaveUndo);
    EXPECT_EQ(setup.processorWave(0), one);
    action(ActionCode::WaveUndo);
    EXPECT_EQ(setup.processorWave(0), empty);
    action(ActionCode::WaveUndo);
    EXPECT_EQ(posted(InfoCode::message), (std::vector<juce::String> { "There is no edit to undo." }));
    action(ActionCode::WaveRedo);
    EXPECT_EQ(setup.processorWave(0), one);

    // A new edit instead of redo.
    click({ 600, 100 });
    action(ActionCode::WaveRedo);
    EXPECT_EQ(posted(InfoCode::message), (std::vector<juce::String> { "There is no edit to redo." }));

    // A change from outside is a step of its own: undo goes back to before it.
    const auto beforeHost = setup.processorWave(0);
    // A host change made while no drag is under way is its own undo step. Undoing it posts no
    // message.
    pointFromHost(7, 0.9f, 0.9f, PointType::sharp);
    action(ActionCode::WaveUndo);
    EXPECT_EQ(setup.processorWave(0), beforeHost);
    EXPECT_TRUE(posted(InfoCode::message).empty());
}

TEST_F(WaveView, CopyInOneWavePasteInAnotherIsOneStepThere)
{
    action(ActionCode::WaveSine);
    const auto sine = setup.processorWave(0);
    // The step count of wave 0 is taken after the sine, so the test can show that copying from
    // wave 0 and pasting into wave 3 adds nothing to it.
    const auto stepsInWave0 = view().getHistory(0).undoSteps();
    action(ActionCode::WaveCopy);

    showWave(3);
    ASSERT_EQ(view().getVisibleWave(), 3);
    action(ActionCode::WavePaste);
    EXPECT_EQ(posted(InfoCode::message), (std::vector<juce::String> { "Copied waveform to buffer.", "Pasted waveform from buffer." }));
    EXPECT_EQ(setup.processorWave(3), sine);
    EXPECT_EQ(view().getHistory(0).undoSteps(), stepsInWave0) << "the copied wave's history is untouched";

    action(ActionCode::WaveUndo);
    EXPECT_EQ(pointCount(setup.processorWave(3)), 0) << "paste was one step";
    EXPECT_EQ(setup.processorWave(0), sine);
}

TEST_F(WaveView, StateLoadedClearsEveryHistory)
{
    // Each of waves 0 and 6 gets a two-point saw as an undo step. After StateLoaded, undo finds no
    // step in either wave, and both saws stay.
    for (int wave : { 0, 6 })
    {
        showWave(wave);
        action(ActionCode::WaveSaw);
    }
    editor().getEditorDispatcher()->post(InfoEvent(InfoCode::StateLoaded, {}), false);
    editor().deliverEvents();
    for (int wave : { 0, 6 })
    {
        showWave(wave);
        action(ActionCode::WaveUndo);
        EXPECT_EQ(pointCount(setup.processorWave(wave)), 2) << "nothing undone in wave " << wave;
    }
    EXPECT_EQ(posted(InfoCode::message), (std::vector<juce::String> { "There is no edit to undo.", "There is no edit to undo." }));
}

//==================================================================================================
// The toolbar's actions

TEST_F(WaveView, EachButtonActsOnTheVisibleWaveAsOneStep)
{
    // A null message means the action must post no message.
    struct Case
    {
        int code;
        std::function<bool(const WaveSnapshot& before, const WaveSnapshot& after)> check;
        const char* message;
    };
    // Checks point 1 (x 0.3, y 0.8), the soft point.
    const auto xMovedBy = [](float by) {
        return [by](const WaveSnapshot& before, const WaveSnapshot& after) {
            return std::abs(pointValue(after, 1, pointX) - pointValue(before, 1, pointX) - by) < 1.0e-6f;
        };
    };
    const auto yBecomes = [](float y) {
        return [y](const WaveSnapshot&, const WaveSnapshot& after) { return std::abs(pointValue(after, 1, pointY) - y) < 1.0e-6f; };
    };
    const auto points = [](int count) {
        return [count](const WaveSnapshot&, const WaveSnapshot& after) { return pointCount(after) == count; };
    };
    // Each code + 1 is the finer step: 1/256 instead of 1/16 and 1.006 instead of 1.05. InvertY
    // turns y 0.8 into 0.2. The center actions scale the 0.3 above 0.5, and the bottom actions
    // scale y from 0.
    const Case cases[] = {
        { ActionCode::WaveMoveLeft, xMovedBy(-1.0f / 16.0f), nullptr },
        { ActionCode::WaveMoveLeft + 1, xMovedBy(-1.0f / 256.0f), nullptr },
        { ActionCode::WaveMoveRight, xMovedBy(1.0f / 16.0f), nullptr },
        { ActionCode::WaveMoveRight + 1, xMovedBy(1.0f / 256.0f), nullptr },
        { ActionCode::WaveInvertY, yBecomes(0.2f), nullptr },
        { ActionCode::WaveShrinkToCenter, yBecomes(0.3f / 1.05f + 0.5f), nullptr },
        { ActionCode::WaveShrinkToCenter + 1, yBecomes(0.3f / 1.006f + 0.5f), nullptr },
        { ActionCode::WaveGrowFromCenter, yBecomes(0.3f * 1.05f + 0.5f), nullptr },
        { ActionCode::WaveGrowFromCenter + 1, yBecomes(0.3f * 1.006f + 0.5f), nullptr },
        { ActionCode::WaveShrinkToBottom, yBecomes(0.8f / 1.05f), nullptr },
        { ActionCode::WaveShrinkToBottom + 1, yBecomes(0.8f / 1.006f), nullptr },
        { ActionCode::WaveGrowFromBottom, yBecomes(0.8f * 1.05f), nullptr },
        { ActionCode::WaveGrowFromBottom + 1, yBecomes(0.8f * 1.006f), nullptr },
        { ActionCode::WaveInvertX, [](auto&, auto& after) { return pointTypeCode(pointValue(after, 38, pointType)) == 1; }, nullptr },
        { ActionCode::WaveFlatBottom, points(1), nullptr },
        { ActionCode::WaveFlatCenter, points(0), nullptr },
        { ActionCode::WaveSine, points(4), nullptr },
        { ActionCode::WaveSaw, points(2), nullptr },
        { ActionCode::WaveSquare, points(4), nullptr },
        { ActionCode::WavePulse, points(4), nullptr },
        { ActionCode::WaveTriangle, points(2), nullptr },
        { ActionCode::WaveRandomize, points(3), "Randomized 3 existing points." },
    };

    for (const auto& c : cases)
    {
        WaveEditorProcessor freshProcessor;
        WaveEditorSetup fresh(freshProcessor);
        fresh.editor->getEditorDispatcher()->post(ParameterEvent(ParameterCode::ShowWave, ParameterIndex::visibleWave, 5), false);
        fresh.editor->deliverEvents();
        fresh.setPointFromHost(5, 0, 0.1f, 0.5f, PointType::sharp);
        fresh.setPointFromHost(5, 1, 0.3f, 0.8f, PointType::soft);
        fresh.setPointFromHost(5, 2, 0.7f, 0.5f, PointType::medium);
        fresh.editor->timerCallback();
        // Drops the requests from the setup, so only the action's requests are checked.
        fresh.editor->requests.clear();
        EventRecorder messages(fresh.editor->getEditorDispatcher());
        messages.listen(infoCategory, { InfoCode::message });

        const auto before = fresh.processorWave(5);
        fresh.editor->getEditorDispatcher()->post(ActionEvent(c.code), false);
        fresh.editor->deliverEvents();
        const auto after = fresh.processorWave(5);
        EXPECT_TRUE(c.check(before, after)) << "code " << c.code;
        EXPECT_EQ(fresh.view->getSnapshot(5), after) << "code " << c.code;
        EXPECT_EQ(fresh.processorWave(0), WaveSnapshot {}) << "code " << c.code << ": only the visible wave";
        if (c.message != nullptr)
        {
            ASSERT_EQ(messages.records.size(), 1u) << "code " << c.code;
            EXPECT_EQ(messages.records[0].text, c.message);
        }
        else
        {
            EXPECT_TRUE(messages.records.empty()) << "code " << c.code;
        }

        // Every value its own gesture.
        const auto& requests = fresh.editor->requests;
        // Every changed value is a begin, set and end triple on one index.
        ASSERT_EQ(requests.size() % 3, 0u);
        for (size_t i = 0; i < requests.size(); i += 3)
            ASSERT_TRUE(requests[i].kind == Request::begin && requests[i + 1].kind == Request::set && requests[i + 2].kind == Request::end
                        && requests[i].index == requests[i + 1].index && requests[i + 2].index == requests[i].index);

        fresh.editor->getEditorDispatcher()->post(ActionEvent(ActionCode::WaveUndo), false);
        fresh.editor->deliverEvents();
        EXPECT_TRUE(sameSnapshot(fresh.processorWave(5), before)) << "code " << c.code << ": one undo step";
    }
}

TEST_F(WaveView, FollowsTheProcessorsNotices)
{
    // Unzoomed, the margin is the 72 of marginX. The zoom action sets it to 0.
    EXPECT_EQ(view().getMarginX(), 72);
    action(ActionCode::WaveZoom);
    EXPECT_EQ(view().getMarginX(), 0);
    action(ActionCode::WaveGrid);
    EXPECT_TRUE(view().isTripletGrid());

    action(ActionCode::ProcessingStopped);
    EXPECT_TRUE(view().isProcessingStopped());
    action(ActionCode::ProcessingPrepared);
    EXPECT_FALSE(view().isProcessingStopped());

    // A damaged state's visible wave selects nothing.
    for (int wave : { 10, -1, 1000 })
    {
        showWave(wave);
        EXPECT_EQ(view().getVisibleWave(), 0);
        juce::ignoreUnused(view().createComponentSnapshot(view().getLocalBounds()));
    }
}

TEST(WaveControl, AsksTheProcessorForTheVisibleWave)
{
    WaveEditorProcessor processor;
    // 0.45 selects wave index 4.
    processor.setParameter(ParameterIndex::visibleWave, 0.45f); // "Wave 5"
    OpenEditor<BareEditor> editor(processor);
    auto* control = new WaveControl(&*editor, ParameterIndex::firstWavePoint, 0.0f, 2.0f, {});
    editor->getBackgroundPanel().addAndMakeVisible(control);
    EXPECT_EQ(control->getBounds(), juce::Rectangle<int>(29, 21, 917, 187));
    // The view stays on wave 0 until the editor's events bring the processor's answer.
    EXPECT_EQ(control->getWaveComponent()->getVisibleWave(), 0) << "until the answer arrives";
    editor->deliverEvents();
    EXPECT_EQ(control->getWaveComponent()->getVisibleWave(), 4);
}

//==================================================================================================
// Painting

namespace
{
// Each channel may differ by the tolerance, and a must be almost opaque.
bool near(juce::Colour a, juce::Colour b, int tolerance = 8)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
        && std::abs(a.getBlue() - b.getBlue()) <= tolerance && a.getAlpha() > 250;
}

// The row in a column whose pixel is nearest to a colour.
int rowNearest(const juce::Image& image, int column, juce::Colour colour)
{
    // 1 << 30 is larger than any distance the loop computes. Missing alpha counts three times, so
    // faint pixels lose to opaque ones.
    int best = -1, bestDistance = 1 << 30;
    for (int row = 0; row < image.getHeight(); ++row)
    {
        const auto p = image.getPixelAt(column, row);
        const int d = std::abs(p.getRed() - colour.getRed()) + std::abs(p.getGreen() - colour.getGreen())
                    + std::abs(p.getBlue() - colour.getBlue()) + 3 * (255 - p.getAlpha());
        if (d < bestDistance)
            bestDistance = d, best = row;
    }
    // -1 only for an image with no rows.
    return best;
}
} // namespace

TEST_F(WaveView, DrawsTheGridTheRenderedLineAndThePoints)
{
    action(ActionCode::WaveSaw); // from the top at 0 down to the bottom at the end
    pointFromHost(2, 0.5f, 0.5f, PointType::medium);
    // Renders blocks so the processor has a played line for the view to draw.
    setup.renderBlocks(4);
    const auto image = view().createComponentSnapshot(view().getLocalBounds());

    const juce::Colour line(0xFF647A9B), continuation(0xFFD2D2D2);
    // Column 73 is the first column of the period. rowOf(1.0f) is 7, so the line is expected near
    // row 8.
    EXPECT_NEAR(rowNearest(image, 73, line), rowOf(1.0f) + 1, 2) << "the period starts at the top";
    // The saw's line, centre row 93 and half height 86, at a column of a period of a width.
    const auto sawRow = [](int column, int margin, int width) { return 93.0f - 86.0f * (1.0f - 2.0f * (float) (column - margin) / (float) width); };
    // Column 830 is x ≈ 0.981, which gives row 93 + 86 × 0.961 ≈ 175.7.
    EXPECT_NEAR(rowNearest(image, 830, line), sawRow(830, marginX, areaWidth), 2.0f) << "and runs down to the bottom";
    // Column 850 is past the border column 845, where the continuation starts again near the top.
    EXPECT_NEAR(rowNearest(image, 850, continuation), rowOf(1.0f) + 2, 3) << "the next period begins on the right";
    EXPECT_NEAR(rowNearest(image, 66, continuation), rowOf(0.0f) - 2, 3) << "the previous one ends on the left";

    EXPECT_TRUE(near(image.getPixelAt(917 - marginX, 100), juce::Colour(0xFF787878))) << "period border";
    // The coarse grid line is at a quarter of the period (column 265), and the medium one at a
    // sixteenth (column 120).
    EXPECT_TRUE(near(image.getPixelAt(marginX + 773 / 4, 30), juce::Colour(0xFFCDCDCD))) << "coarse grid";
    EXPECT_TRUE(near(image.getPixelAt(marginX + (int) (773.0f / 16.0f), 30), juce::Colour(0xFFECECEC))) << "medium grid";
    // A margin pixel stays fully transparent.
    EXPECT_EQ(image.getPixelAt(marginX + 5, 30).getAlpha(), 0) << "no background";
    // The saw's sharp point is at x 0 and the top, which is column 72, row 7.
    EXPECT_TRUE(near(image.getPixelAt(columnOf(0.0f), rowOf(1.0f)), juce::Colour(0xFF800000))) << "sharp point";

    action(ActionCode::ProcessingStopped);
    const auto grey = view().createComponentSnapshot(view().getLocalBounds());
    // With processing stopped, the line is drawn grey along the same rows.
    EXPECT_NEAR(rowNearest(grey, 400, juce::Colour(0xFFADADAD)), rowNearest(image, 400, line), 1);
    EXPECT_TRUE(near(grey.getPixelAt(columnOf(0.0f), rowOf(1.0f)), juce::Colour(0xFF7C7C7C))) << "grey sharp point";

    // Zoomed to the whole width: no borders, no continuations.
    action(ActionCode::WaveZoom);
    const auto wide = view().createComponentSnapshot(view().getLocalBounds());
    // Zoomed, the period spans all 917 columns from column 0.
    EXPECT_NEAR(rowNearest(wide, 100, juce::Colour(0xFFADADAD)), sawRow(100, 0, 917), 2.0f);
    EXPECT_FALSE(near(wide.getPixelAt(917 - marginX, 100), juce::Colour(0xFF787878))) << "no border";
}

// Before the host has run the processor (a host that has not started, a stopped transport, an
// effect dialog) the view still shows every wave as the LFOs will play it: drawn in the view,
// set by the host, and on switching to another wave.
TEST_F(WaveView, ShowsTheLineTheLfosPlayBeforeAnyBlock)
{
    // Wave 0 gets a saw with a medium point, and wave 3 two points set by the host.
    action(ActionCode::WaveSaw);
    pointFromHost(2, 0.5f, 0.5f, PointType::medium);
    pointFromHost(0, 0.2f, 0.9f, PointType::soft, 3);
    pointFromHost(1, 0.7f, 0.1f, PointType::sharp, 3);

    const float positions[] = { 0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 0.999f };
    std::vector<float> before[2];
    for (int shown = 0; shown < 2; ++shown)
    {
        // Each wave is shown and painted before its line is read.
        showWave(shown == 0 ? 0 : 3);
        (void) view().createComponentSnapshot(view().getLocalBounds());
        for (float position : positions)
            before[shown].push_back(view().pointOnLine(position).y);
    }

    setup.renderBlocks(4);
    for (int shown = 0; shown < 2; ++shown)
    {
        const float* played = processor.getWave(shown == 0 ? 0 : 3).levels->getChannel(0);
        for (size_t i = 0; i < std::size(positions); ++i)
        {
            // A position picks a sample of the processor's buffer: 0.999 × 8191 gives 8182.
            const int index = (int) (positions[i] * 8191.0f);
            // The check is for exact equality, so the line drawn before any block maps each played
            // level to a row by 93 - 86 × level.
            EXPECT_EQ(before[shown][i], 93.0f - 86.0f * played[index]) << "wave " << shown << " at " << positions[i];
        }
    }
}

