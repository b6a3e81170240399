/*
 * Edits and paints the points of several waves from a local copy, pointTable, kept per wave.
 * applyParameterValue brings processor values in, and setPointValue sends edits back through the
 * owner, each as its own gesture. mouseDown splits into primaryClick and alternateClick. These
 * select, create, retype or delete a point, and start a drag that mouseMove and mouseDrag pass to
 * dragTo until mouseUp. Whole-wave operations go through applyOperation, which records snapshots
 * on the wave's history around the edits. paint draws the grid, the crosshair, the cached wave
 * line from visibleLine, and the points, in that order.
 */
#include "wave_editor/WaveComponent.h"
#include "dsp/Choices.h"
#include "events/Event.h"
#include "wave_editor/WaveControl.h"
#include <cmath>
#include <ctime>
#include <random>

namespace veld
{

using ParameterIndex::pointType;
using ParameterIndex::pointX;
using ParameterIndex::pointY;

namespace
{
namespace WaveColours
{
const juce::Colour fineGrid { 0xFFF6F6F6 };
const juce::Colour mediumGrid { 0xFFECECEC };
const juce::Colour coarseGrid { 0xFFCDCDCD };
const juce::Colour periodBorder { 0xFF787878 };
const juce::Colour crosshair { 0xFFE6C8C8 };
const juce::Colour line { 0xFF647A9B };
const juce::Colour lineStopped { 0xFFADADAD };
const juce::Colour continuation { 0xFFD2D2D2 };
// Indexed by type code 1 ... 3.
const juce::Colour point[] { {}, juce::Colour(0xFFD17B7B), juce::Colour(0xFF9C2C2C), juce::Colour(0xFF800000) };
// Indexed like point[]; slot 0 is never read because paintPoints skips codes below 1.
const juce::Colour pointStopped[] { {}, juce::Colour(0xFFBEBEBE), juce::Colour(0xFF949494), juce::Colour(0xFF7C7C7C) };
const juce::Colour marker { 0xFF640000 };
} // namespace WaveColours

// Float copy for the step divisions in dragTo and readoutText.
constexpr float xSteps = (float) WaveGeometry::xSteps;

RandomSource timeSeededRandom()
{
    // Seeded from the clock, so each editor instance draws different numbers. The shared_ptr lets
    // copies of the returned function share one generator state.
    auto generator = std::make_shared<std::mt19937>((std::mt19937::result_type) std::time(nullptr));
    // Each call yields an integer from 0 to 32767 inclusive.
    return [generator]() { return std::uniform_int_distribution<int32_t>(0, 32767)(*generator); };
}

// Two decimals, rounded half away from zero.
juce::String twoDecimals(float value)
{
    // Example: -1.236 gives 123.6 + 0.5 = 124.1, truncated to 124, so the text is "-" + "1" + "."
    // + "24". The hundredths are padded, so 5 gives "0.05".
    const auto hundredths = (int) (std::abs(value) * 100.0f + 0.5f);
    return juce::String(value < 0.0f ? "-" : "") + juce::String(hundredths / 100) + "."
         + juce::String(hundredths % 100).paddedLeft('0', 2);
}
} // namespace

WaveComponent::WaveComponent(WaveControl* ownerToUse, int firstWavePointIndex, float readoutMinToUse, float readoutMaxToUse)
    : owner(ownerToUse),
      cursorHelper(std::make_unique<Mouse>(this)),
      readoutMin(readoutMinToUse),
      readoutMax(readoutMaxToUse),
      random(timeSeededRandom())
{
    // The keys follow the processor's order of the point parameters, counted from the first.
    for (int wave = 0; wave < waveCount; ++wave)
        for (int coordinate : { pointX, pointY, pointType })
            for (int slot = 0; slot < slotCount; ++slot)
                keys[wave][coordinate][slot] =
                    firstWavePointIndex + ParameterIndex::wavePoint(wave, slot, coordinate) - ParameterIndex::firstWavePoint;

    // Fixed size; all geometry below works in this viewWidth by viewHeight space.
    setSize(viewWidth, viewHeight);
}

WaveComponent::~WaveComponent() = default;

// Keys are stored by coordinate before slot, hence the reordered subscripts.
int WaveComponent::keyOf(int wave, int slot, int coordinate) const { return keys[wave][coordinate][slot]; }

float WaveComponent::yAtRow(int py) const
{
    // Row marginY maps to 1 and row marginY + areaHeight maps to 0. Rows outside the area are
    // clamped to those ends.
    return juce::jlimit(0.0f, 1.0f, (float) (marginY - py) / (float) areaHeight() + 1.0f);
}

//==================================================================================================
// The local copy and the processor

void WaveComponent::setVisibleWave(int wave)
{
    // Out-of-range or unchanged waves are ignored, so there is no needless repaint.
    if (wave < 0 || wave >= waveCount || wave == visibleWave)
        return;
    visibleWave = wave;
    repaint();
}

void WaveComponent::setProcessingStopped(bool stopped)
{
    processingStopped = stopped;
    repaint();
}

void WaveComponent::applyParameterValue(int parameterIndex, float newValue)
{
    // Only indices in the block of waveCount × slotCount × 3 keys starting at wave 0's first x key
    // belong to this view. Other parameters return here.
    const int first = keys[0][pointX][0];
    if (parameterIndex < first || parameterIndex >= first + waveCount * slotCount * 3)
        return;

    // Shifted back into processor numbering so that wavePointSlot can split the index into wave,
    // point and coordinate.
    const auto slot = ParameterIndex::wavePointSlot(parameterIndex - first + ParameterIndex::firstWavePoint);
    // Incoming x is held to maxX, the same ceiling dragTo clamps to.
    if (slot.coordinate == pointX && newValue > maxX)
        newValue = maxX;

    auto& stored = value(slot.wave, slot.point, slot.coordinate);
    // An unchanged value, such as one this view already stored in setPointValue before sending it,
    // returns without repainting.
    if (stored == newValue)
        return;

    stored = newValue;
    // Hidden waves update silently; setVisibleWave repaints when one is shown.
    if (slot.wave == visibleWave)
        repaint();
}

void WaveComponent::setPointValue(int wave, int slot, int coordinate, float newValue)
{
    // The local copy changes first, so painting shows the edit before any echo arrives. Each value
    // is sent as a complete begin/send/end gesture of its own.
    value(wave, slot, coordinate) = newValue;
    const int key = keys[wave][coordinate][slot];
    owner->beginParameterGesture(key);
    owner->sendParameterValue(key, newValue);
    owner->endParameterGesture(key);
}

void WaveComponent::setPointX(int wave, int slot, float newValue) { setPointValue(wave, slot, pointX, newValue); }
void WaveComponent::setPointY(int wave, int slot, float newValue) { setPointValue(wave, slot, pointY, newValue); }
void WaveComponent::setPointType(int wave, int slot, float newValue) { setPointValue(wave, slot, pointType, newValue); }

void WaveComponent::sendEdits(int wave, const PointEdits& edits)
{
    for (const auto& edit : edits)
        setPointValue(wave, edit.slot, edit.coordinate, edit.value);
}

//==================================================================================================
// Points under the pointer

int WaveComponent::hitTest(int wave, int px, int py) const
{
    // Only points whose truncated distance is below 6 pixels count. Strict comparisons make the
    // lowest slot win a tie.
    int best = 1000;
    int found = -1;
    for (int slot = 0; slot < slotCount; ++slot)
    {
        // Codes below 1 mark empty slots.
        if (typeCodeOf(wave, slot) < 1)
            continue;
        const int dx = (int) columnOf(value(wave, slot, pointX)) - px;
        const int dy = (int) rowOf(value(wave, slot, pointY)) - py;
        const int distance = (int) std::sqrt((float) (dx * dx + dy * dy));
        if (distance < 6 && distance < best)
        {
            best = distance;
            found = slot;
        }
    }
    return found;
}

int WaveComponent::nearestPointRight(int wave, int slot) const { return nearestPoint(wave, slot, 1.0f); }

int WaveComponent::nearestPointLeft(int wave, int slot) const { return nearestPoint(wave, slot, -1.0f); }

// The used slot closest to `slot` on the side `direction` (1 right, -1 left) points to, or -1.
int WaveComponent::nearestPoint(int wave, int slot, float direction) const
{
    // 2 exceeds any x difference within 0 ... 1, so the first neighbour found always replaces it.
    // A point at exactly the same x is never a neighbour, because the distance must be positive.
    float best = 2.0f;
    int found = -1;
    for (int other = 0; other < slotCount; ++other)
    {
        if (other == slot || typeCodeOf(wave, other) < 1)
            continue;
        const float distance = direction * (value(wave, other, pointX) - value(wave, slot, pointX));
        if (distance > 0.0f && distance < best)
        {
            best = distance;
            found = other;
        }
    }
    return found;
}

void WaveComponent::createPoint(int wave, int px, int py, int typeCode)
{
    // Takes the first slot whose type code is 0.
    int slot = 0;
    while (slot < slotCount && typeCodeOf(wave, slot) != 0)
        ++slot;

    // A full wave posts a message and leaves dragging false, so the caller starts no drag.
    if (slot == slotCount)
    {
        owner->postInfo(InfoCode::message, "Unable to create new point. Maximum number of points has been reached. Only "
                                               + juce::String(slotCount) + " points per wave can be created.");
        return;
    }

    // Set before the values are sent, so the caller's later dragging check starts a drag on the
    // new point.
    dragging = true;
    activePoint = slot;
    const float x = xAtColumn(px);
    const float y = yAtRow(py);
    // Example: code 3 becomes 0.75.
    const float type = (float) typeCode * 0.25f;
    setPointX(wave, slot, x);
    setPointY(wave, slot, y);
    setPointType(wave, slot, type);
    repaint();
}

//==================================================================================================
// The mouse

void WaveComponent::mouseDown(const juce::MouseEvent& e)
{
    // Kept so that mouseDoubleClick can tell whether both presses of a double click were plain
    // left presses.
    previousLeftButtonDown = leftButtonDown;
    const auto& mods = e.mods;
    // The right button, or Ctrl with the left button, takes the alternate path.
    if (mods.isRightButtonDown() || (mods.isLeftButtonDown() && mods.isCtrlDown()))
    {
        leftButtonDown = false;
        alternateClick(e.getPosition());
    }
    else if (mods.isLeftButtonDown())
    {
        leftButtonDown = true;
        primaryClick(e.getPosition());
    }
    else
    {
        leftButtonDown = false;
    }
}

void WaveComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    // Handled as an alternate click only when this press and the one before it were both plain
    // left presses.
    if (previousLeftButtonDown && leftButtonDown)
        alternateClick(e.getPosition());
}

void WaveComponent::primaryClick(juce::Point<int> position)
{
    // Presses during a drag are ignored, so a second button cannot start another one.
    if (dragging)
        return;

    activeWave = visibleWave;
    // Records the table before any change this press makes; mouseUp records it again after the
    // drag.
    pushSnapshot(activeWave);
    activePoint = hitTest(activeWave, position.x, position.y);

    if (activePoint < 0)
    {
        // Presses in the margins, where the neighbouring periods are drawn, create nothing.
        if (marginX <= position.x && position.x < viewWidth - marginX)
            createPoint(activeWave, position.x, position.y, (int) PointType::soft);
    }
    else
    {
        dragging = true;
        repaint(); // the marker closes in on the dragged point
    }

    // Reached both for a newly created point and for one that was hit.
    if (dragging)
        startDrag(position);
}

void WaveComponent::alternateClick(juce::Point<int> position)
{
    if (dragging)
        return;

    activeWave = visibleWave;
    // Recorded before the type change or creation.
    pushSnapshot(activeWave);
    activePoint = hitTest(activeWave, position.x, position.y);

    if (activePoint < 0)
    {
        if (marginX <= position.x && position.x < viewWidth - marginX)
            createPoint(activeWave, position.x, position.y, (int) PointType::sharp);
        // Only when createPoint found a free slot.
        if (dragging)
            startDrag(position);
        return;
    }

    // soft -> medium -> sharp -> deleted
    const auto code = typeCodeOf(activeWave, activePoint);
    // Any code other than 1 or 2 leads to empty. That deletes the point by type alone; its x and y
    // values stay stored.
    const auto next = code == 1 ? PointType::medium : code == 2 ? PointType::sharp : PointType::empty;
    setPointType(activeWave, activePoint, pointTypeValue(next));
    // Changing a type never leaves a drag running.
    dragging = false;
}

void WaveComponent::startDrag(juce::Point<int> position)
{
    // With no settle count, the next move is taken as the user's.
    settleCount = 0;
    cursorHelper->hideCursor();
    // Seeds the last position so the first dragTo changes only the coordinate that moved.
    lastMouseX = position.x;
    lastMouseY = position.y;
}

void WaveComponent::mouseMove(const juce::MouseEvent& e)
{
    if (dragging)
    {
        dragTo(e.getPosition());
        return;
    }

    const int previousWave = activeWave;
    activeWave = visibleWave;
    const int slot = hitTest(visibleWave, e.x, e.y);
    // Repaints only when the hovered slot or the active wave changed.
    if (slot == activePoint && previousWave == visibleWave)
        return;
    activePoint = slot;
    repaint();
}

// Shares mouseMove's path: while dragging it goes to dragTo, otherwise it updates the hover.
void WaveComponent::mouseDrag(const juce::MouseEvent& e) { mouseMove(e); }

void WaveComponent::dragTo(juce::Point<int> position)
{
    const int rx = position.x, ry = position.y;
    // The pointer is kept within the area plus dragSlack horizontally and one pixel vertically. A
    // pointer outside is warped back to the clamped position.
    const int cx = juce::jlimit(marginX - dragSlack, viewWidth - marginX + dragSlack, rx);
    const int cy = juce::jlimit(marginY - 1, viewHeight - marginY + 1, ry);
    if (cx != rx || cy != ry)
        warpPointer(cx, cy);

    // After a jump the pointer is still where the user pushed it; these moves are not his.
    if (settleCount > 0)
    {
        // On the last ignored move the pointer is placed onto the point's new position.
        if (settleCount == 1)
            warpPointerOntoPoint();
        --settleCount;
        return;
    }

    // x is recomputed only when the clamped column differs from the last raw one.
    if (cx != lastMouseX)
    {
        float newX;
        const int right = nearestPointRight(activeWave, activePoint);
        const int left = nearestPointLeft(activeWave, activePoint);
        if (right >= 0 && cx > (int) columnOf(value(activeWave, right, pointX)))
        {
            // Stops one step short of the neighbour until the pointer is clearly past it.
            const int column = (int) columnOf(value(activeWave, right, pointX));
            const int k = (int) (value(activeWave, right, pointX) * xSteps);
            // Example: with the right neighbour at step k = 100 and the pointer more than
            // dragSlack past its column, the point jumps to step 101. Nearer than that, it is held
            // at step 99. With the neighbour at the last step there is no room past it, so it
            // stays at k − 1.
            if (cx > column + dragSlack && k != WaveGeometry::xSteps - 1)
            {
                newX = (float) (k + 1) / xSteps;
                // The pointer moves that follow a jump are skipped, see settleCount above.
                settleCount = rightJumpSettle;
            }
            else
            {
                newX = (float) (k - 1) / xSteps;
            }
        }
        else if (left >= 0 && cx < (int) columnOf(value(activeWave, left, pointX)))
        {
            const int column = (int) columnOf(value(activeWave, left, pointX));
            const int k = (int) (value(activeWave, left, pointX) * xSteps);
            // Mirror of the right case; a neighbour at step 0 leaves no room to its left.
            if (cx < column - dragSlack && k != 0)
            {
                newX = (float) (k - 1) / xSteps;
                settleCount = leftJumpSettle;
            }
            else
            {
                newX = (float) (k + 1) / xSteps;
            }
        }
        else
        {
            // No neighbour crossed, so x follows the pointer's column.
            newX = xAtColumn(cx);
        }
        // A neighbour within a step of either end leaves no room beside it.
        setPointX(activeWave, activePoint, juce::jlimit(0.0f, maxX, newX));
    }

    // y is independent of neighbours and follows the clamped row directly.
    if (cy != lastMouseY)
        setPointY(activeWave, activePoint, yAtRow(cy));

    // Follows the stored point, not the pointer, so the crosshair and readout show the snapped
    // position.
    crosshairX = value(activeWave, activePoint, pointX);
    crosshairY = value(activeWave, activePoint, pointY);
    crosshairVisible = true;
    // The raw pointer position is kept, so a clamped pointer still differs from it and keeps being
    // pulled back in.
    lastMouseX = rx;
    lastMouseY = ry;
}

void WaveComponent::mouseUp(const juce::MouseEvent&)
{
    if (! dragging)
        return;

    // Records the result of the drag for undo.
    pushSnapshot(activeWave);
    // Leaves the pointer on the point before the cursor reappears.
    warpPointerOntoPoint();
    cursorHelper->showCursor();
    crosshairVisible = false;
    repaint();
    owner->postInfo(InfoCode::hintEnd, {});
    // Cleared last, after everything above that reads the active point.
    dragging = false;
}

void WaveComponent::mouseExit(const juce::MouseEvent&)
{
    // Hover is kept during a drag and when nothing is highlighted.
    if (dragging || activePoint == -1)
        return;
    activePoint = -1;
    repaint();
}

// The cursor helper moves the pointer in screen coordinates.
void WaveComponent::warpPointer(int px, int py) { cursorHelper->movePointerTo(localPointToGlobal(juce::Point<int>(px, py))); }

void WaveComponent::warpPointerOntoPoint()
{
    warpPointer((int) columnOf(value(activeWave, activePoint, pointX)), (int) rowOf(value(activeWave, activePoint, pointY)));
}

juce::String WaveComponent::readoutText() const
{
    // Example with a readout range of 0 to 2: a crosshairY of 0.78 reads "y: 1.56". x is shown as
    // its step index.
    return "x: " + juce::String((int) (crosshairX * xSteps)) + ", y: "
         + twoDecimals(readoutMin + (readoutMax - readoutMin) * crosshairY);
}

//==================================================================================================
// Whole-wave operations

void WaveComponent::pushSnapshot(int wave) { histories[wave].record(pointTable[wave]); }

void WaveComponent::applyOperation(const PointEdits& edits)
{
    // Snapshots before and after make the whole operation a single step in the wave's history.
    pushSnapshot(visibleWave);
    sendEdits(visibleWave, edits);
    pushSnapshot(visibleWave);
}

void WaveComponent::undo()
{
    // The earlier table is turned into edits and sent, so the processor gets it too, not only the
    // local copy.
    if (const auto earlier = histories[visibleWave].undo(pointTable[visibleWave]))
        sendEdits(visibleWave, editsToSnapshot(*earlier));
    else
        owner->postInfo(InfoCode::message, "There is no edit to undo.");
}

void WaveComponent::redo()
{
    if (const auto later = histories[visibleWave].redo(pointTable[visibleWave]))
        sendEdits(visibleWave, editsToSnapshot(*later));
    else
        owner->postInfo(InfoCode::message, "There is no edit to redo.");
}

void WaveComponent::copy()
{
    // Holds a full table, so it can be pasted into whichever wave is visible later.
    clipboard = pointTable[visibleWave];
    clipboardFilled = true;
    owner->postInfo(InfoCode::message, "Copied waveform to buffer.");
}

void WaveComponent::paste()
{
    if (! clipboardFilled)
    {
        owner->postInfo(InfoCode::message, "There is no copied waveform to paste from buffer.");
        return;
    }
    applyOperation(editsToSnapshot(clipboard));
    owner->postInfo(InfoCode::message, "Pasted waveform from buffer.");
}

void WaveComponent::randomize()
{
    pushSnapshot(visibleWave);
    // randomizeEdits fills in how many points it changed.
    int32_t count = 0;
    sendEdits(visibleWave, randomizeEdits(pointTable[visibleWave], random, count));
    pushSnapshot(visibleWave);
    owner->postInfo(InfoCode::message, "Randomized " + juce::String(count) + " existing points.");
}

void WaveComponent::applyPreset(WavePreset preset) { applyOperation(presetEdits(preset)); }

namespace
{
WaveTransforms::Step stepOf(bool fine) { return fine ? WaveTransforms::Step::fine : WaveTransforms::Step::coarse; }
} // namespace

void WaveComponent::invertY() { applyOperation(WaveTransforms::invertY(pointTable[visibleWave])); }
void WaveComponent::invertX() { applyOperation(WaveTransforms::invertX(pointTable[visibleWave])); }
void WaveComponent::shrinkToCenter(bool fine) { applyOperation(WaveTransforms::shrinkToCenter(pointTable[visibleWave], stepOf(fine))); }
void WaveComponent::growFromCenter(bool fine) { applyOperation(WaveTransforms::growFromCenter(pointTable[visibleWave], stepOf(fine))); }
void WaveComponent::shrinkToBottom(bool fine) { applyOperation(WaveTransforms::shrinkToBottom(pointTable[visibleWave], stepOf(fine))); }
void WaveComponent::growFromBottom(bool fine) { applyOperation(WaveTransforms::growFromBottom(pointTable[visibleWave], stepOf(fine))); }
void WaveComponent::moveLeft(bool fine) { applyOperation(WaveTransforms::moveLeft(pointTable[visibleWave], stepOf(fine))); }
void WaveComponent::moveRight(bool fine) { applyOperation(WaveTransforms::moveRight(pointTable[visibleWave], stepOf(fine))); }

void WaveComponent::zoomCycle()
{
    // nextZoomMargin chooses the next margin; the drawing area is the width between the two
    // margins.
    marginX = nextZoomMargin(marginX, zoomStep, viewWidth);
    repaint();
}

void WaveComponent::toggleTripletGrid()
{
    tripletGrid = ! tripletGrid;
    repaint();
}

void WaveComponent::clearHistories()
{
    for (auto& history : histories)
        history.clear();
}

//==================================================================================================
// Painting; the editor's background shows through.

void WaveComponent::paint(juce::Graphics& g)
{
    // The crosshair lies under the line, and the points lie on top.
    paintGrid(g);
    if (crosshairVisible)
        paintCrosshair(g);
    paintWaveLine(g);
    paintPoints(g);
}

void WaveComponent::paintGrid(juce::Graphics& g) const
{
    const float top = (float) marginY, bottom = (float) (viewHeight - marginY);

    const auto vertical = [&](int divisions) {
        // Only the inner divisions are drawn here, at truncated columns; the period edges are
        // drawn below, only when there are margins.
        const float step = (float) areaWidth() / (float) divisions;
        float column = (float) marginX;
        for (int i = 1; i < divisions; ++i)
        {
            column += step;
            g.drawVerticalLine((int) column, top, bottom);
        }
    };
    const auto horizontal = [&](int divisions) {
        const float step = (float) areaHeight() / (float) divisions;
        float row = (float) marginY;
        // Horizontal lines include both edges of the area and span the full width, margins too.
        for (int i = 0; i <= divisions; ++i)
        {
            g.drawHorizontalLine((int) row, 0.0f, (float) viewWidth);
            row += step;
        }
    };

    // Bars of four beats, sixteenths and sixty-fourths, or their triplet counterparts.
    g.setColour(WaveColours::fineGrid);
    // Coarse, medium and fine: 4, 16 and 64 columns, or 3, 12 and 48 with triplets.
    vertical(tripletGrid ? 48 : 64);
    horizontal(20);
    g.setColour(WaveColours::mediumGrid);
    vertical(tripletGrid ? 12 : 16);
    g.setColour(WaveColours::coarseGrid);
    vertical(tripletGrid ? 3 : 4);
    horizontal(4);

    if (marginX > 0)
    {
        g.setColour(WaveColours::periodBorder);
        g.drawVerticalLine(marginX, top, bottom);
        g.drawVerticalLine(marginX + areaWidth(), top, bottom);
    }
}

void WaveComponent::paintCrosshair(juce::Graphics& g)
{
    g.setColour(WaveColours::crosshair);
    g.drawVerticalLine((int) columnOf(crosshairX), 0.0f, (float) viewHeight);
    g.drawHorizontalLine((int) rowOf(crosshairY), 0.0f, (float) viewWidth);
    // Posted from here so that every repaint during a drag refreshes it.
    owner->postInfo(InfoCode::hint, readoutText());
}

juce::Point<float> WaveComponent::pointOnLine(float position) const
{
    // Clamped, so positions outside 0 ... 1 sit at the period's edges.
    const float column = columnOf(juce::jlimit(0.0f, 1.0f, position));
    // Until the first paint builds the line, the dot sits on the centre row.
    if (line.empty())
        return { column, (float) (viewHeight / 2) };

    // As paintWaveLine maps columns to line positions, so that the dot sits on the line.
    const int index = juce::jlimit(0, lineLength - 1, (int) (position * (float) (lineLength - 1)));
    return { column, (float) (viewHeight / 2) - (float) (areaHeight() / 2) * line[(size_t) index] };
}

const std::vector<float>& WaveComponent::visibleLine()
{
    const auto& points = pointTable[visibleWave];
    // The line is rebuilt only when the wave or its stored values differ from the copy kept in
    // lineSource.
    if (lineWave == visibleWave && lineSource == points)
        return line;

    const auto* values = points.data();
    // The table is laid out as slotCount x values, then slotCount y values, then slotCount types.
    curve.setPoints(values, values + slotCount, values + 2 * slotCount);
    period.resize(WaveCurve::periodLength);
    curve.render(period.data());
    line.resize(lineLength);
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = (period[4 * i] + period[4 * i + 1] + period[4 * i + 2] + period[4 * i + 3]) * 0.25f;
    lineSource = points;
    lineWave = visibleWave;
    return line;
}

void WaveComponent::paintWaveLine(juce::Graphics& g)
{
    const float* samples = visibleLine().data();
    const int length = lineLength;
    const int width = areaWidth();
    // Advances (length − 1) / width samples per pixel, so the last column reaches the last sample.
    const float step = (float) (length - 1) / (float) width;
    const float centre = (float) (viewHeight / 2);
    const float halfHeight = (float) (areaHeight() / 2);
    const auto rowAt = [&](float position) {
        const int index = juce::jlimit(0, length - 1, (int) position);
        return centre - halfHeight * samples[index];
    };
    const juce::PathStrokeType stroke(2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    juce::Path period;
    period.preallocateSpace(3 * (width + 1));
    period.startNewSubPath((float) marginX, rowAt(0.0f));
    float position = 0.0f;
    for (int i = 1; i <= width; ++i)
    {
        position += step;
        period.lineTo((float) (marginX + i), rowAt(position));
    }
    g.setColour(processingStopped ? WaveColours::lineStopped : WaveColours::line);
    g.strokePath(period, stroke);

    if (marginX == 0)
        return;

    // The beginning of the next period on the right, the end of the previous one on the left.
    juce::Path continuations;
    continuations.preallocateSpace(6 * (marginX + 1));
    // The right margin shows the period starting again from its first sample.
    continuations.startNewSubPath((float) (viewWidth - marginX), rowAt(0.0f));
    position = 0.0f;
    for (int i = 1; i <= marginX; ++i)
    {
        position += step;
        continuations.lineTo((float) (viewWidth - marginX + i), rowAt(position));
    }
    continuations.startNewSubPath((float) marginX, rowAt(0.0f));
    // The left margin walks backwards from the end; rowAt clamps the index to length − 1.
    position = (float) length;
    for (int i = 1; i < marginX; ++i)
    {
        position -= step;
        continuations.lineTo((float) (marginX - i), rowAt(position));
    }
    g.setColour(WaveColours::continuation);
    g.strokePath(continuations, stroke);
}

void WaveComponent::paintPoints(juce::Graphics& g) const
{
    for (int slot = 0; slot < slotCount; ++slot)
    {
        const int code = typeCodeOf(visibleWave, slot);
        if (code < 1)
            continue;

        const float px = columnOf(value(visibleWave, slot, pointX));
        const float py = rowOf(value(visibleWave, slot, pointY));
        g.setColour(processingStopped ? WaveColours::pointStopped[code] : WaveColours::point[code]);
        // Code 3 is drawn filled; codes 1 and 2 are drawn as outlines.
        if (code == 3)
            g.fillEllipse(px - 3.0f, py - 3.0f, 6.0f, 6.0f);
        else
            g.drawEllipse(px - 2.25f, py - 2.25f, 4.5f, 4.5f, 1.0f);

        // Brackets surround only the active point, and only on the wave it belongs to.
        if (slot != activePoint || activeWave != visibleWave)
            continue;

        // Four corner brackets, closer while the point is dragged.
        const float n = dragging ? 6.0f : 7.0f, arm = 4.0f;
        juce::Path marker;
        marker.startNewSubPath(px - n, py - n + arm);
        marker.lineTo(px - n, py - n);
        marker.lineTo(px - n + arm, py - n);
        marker.startNewSubPath(px + n - arm, py - n);
        marker.lineTo(px + n, py - n);
        marker.lineTo(px + n, py - n + arm);
        marker.startNewSubPath(px + n, py + n - arm);
        marker.lineTo(px + n, py + n);
        marker.lineTo(px + n - arm, py + n);
        marker.startNewSubPath(px - n + arm, py + n);
        marker.lineTo(px - n, py + n);
        marker.lineTo(px - n, py + n - arm);
        g.setColour(WaveColours::marker);
        g.strokePath(marker, juce::PathStrokeType(1.0f));
    }
}

} // namespace veld
