#pragma once

#include "dsp/WaveCurve.h"
#include "editor/Mouse.h"
#include "wave_editor/WaveHistory.h"
#include "wave_editor/WaveOperations.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

namespace veld
{

class WaveControl;

// The surface on which the user draws one of the ten waves: it shows the visible wave's points
// over a musical grid and the line the LFOs play, and lets the mouse create, drag, retype and delete
// points. It keeps a copy of all ten waves' points; an edit changes the copy and goes to the
// processor value by value. The line is rendered here from the copy, with the processor's own
// curve, so it is right from the moment the view opens, whether or not the host runs the processor.
class WaveComponent : public juce::Component
{
public:
    static constexpr int32_t waveCount = ParameterIndex::waveCount;
    static constexpr int32_t slotCount = WaveGeometry::slotCount;

    WaveComponent(WaveControl* owner, int firstWavePointIndex, float readoutMin, float readoutMax);
    ~WaveComponent() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    // A wave outside 0 ... 9 (from a damaged state) is ignored.
    void setVisibleWave(int wave);
    void setProcessingStopped(bool stopped);
    // A point value from the processor; an index that is no point of this view is ignored.
    void applyParameterValue(int parameterIndex, float value);

    // Store one value in the copy and send it as a host gesture of its own.
    void setPointX(int wave, int slot, float value);
    void setPointY(int wave, int slot, float value);
    void setPointType(int wave, int slot, float value);

    int hitTest(int wave, int px, int py) const;
    int nearestPointRight(int wave, int slot) const;
    int nearestPointLeft(int wave, int slot) const;
    void createPoint(int wave, int px, int py, int typeCode);

    //==============================================================================================
    // Whole-wave operations on the visible wave; each is one undo step.
    void pushSnapshot(int wave);
    void undo();
    void redo();
    void copy();
    void paste();
    void randomize();
    void applyPreset(WavePreset preset);
    void invertY();
    void invertX();
    void shrinkToCenter(bool fine);
    void growFromCenter(bool fine);
    void shrinkToBottom(bool fine);
    void growFromBottom(bool fine);
    void moveLeft(bool fine);
    void moveRight(bool fine);
    void zoomCycle();
    void toggleTripletGrid();
    void clearHistories();

    //==============================================================================================
    // For tests and the benchmark.
    int getVisibleWave() const { return visibleWave; }
    const WaveSnapshot& getSnapshot(int wave) const { return pointTable[wave]; }
    const WaveHistory& getHistory(int wave) const { return histories[wave]; }
    int getMarginX() const { return marginX; }
    bool isTripletGrid() const { return tripletGrid; }
    bool isProcessingStopped() const { return processingStopped; }
    bool isDragging() const { return dragging; }
    int getActivePoint() const { return activePoint; }
    bool isCrosshairVisible() const { return crosshairVisible; }
    int keyOf(int wave, int slot, int coordinate) const;
    // Randomizing draws from a generator seeded with the time; tests put in their own.
    void setRandomSource(RandomSource source) { random = std::move(source); }
    // Hides, shows and moves the pointer; tests put in one that records the moves.
    void setCursorHelper(std::unique_ptr<Mouse> helper) { cursorHelper = std::move(helper); }
    // "x: 4096, y: 1.50": where the dragged point is, in the readout's range.
    juce::String readoutText() const;

    // The point of the wave line as last painted at `position` 0 ... 1 of the period, and the rows
    // the line spans: where the LFOs' play positions are drawn.
    juce::Point<float> pointOnLine(float position) const;
    int getLineTop() const { return marginY; }
    int getLineBottom() const { return viewHeight - marginY; }

private:
    int areaWidth() const { return viewWidth - 2 * marginX; }
    int areaHeight() const { return viewHeight - 2 * marginY; }
    float columnOf(float x) const { return (float) areaWidth() * x + (float) marginX; }
    float rowOf(float y) const { return (1.0f - y) * (float) areaHeight() + (float) marginY; }
    float xAtColumn(int px) const { return (float) (px - marginX) / (float) areaWidth(); }
    float yAtRow(int py) const;
    float& value(int wave, int slot, int coordinate) { return pointValue(pointTable[wave], slot, coordinate); }
    float value(int wave, int slot, int coordinate) const { return pointValue(pointTable[wave], slot, coordinate); }
    int typeCodeOf(int wave, int slot) const { return pointTypeCode(value(wave, slot, ParameterIndex::pointType)); }

    int nearestPoint(int wave, int slot, float direction) const;
    void setPointValue(int wave, int slot, int coordinate, float value);
    void sendEdits(int wave, const PointEdits& edits);
    // Records, sends, records: one undo step.
    void applyOperation(const PointEdits& edits);
    void primaryClick(juce::Point<int> position);
    void alternateClick(juce::Point<int> position);
    void startDrag(juce::Point<int> position);
    void dragTo(juce::Point<int> position);
    void warpPointer(int px, int py);
    void warpPointerOntoPoint();

    void paintGrid(juce::Graphics& g) const;
    void paintCrosshair(juce::Graphics& g);
    void paintWaveLine(juce::Graphics& g);
    // The visible wave's line, rendered again when its points differ from those it was rendered from.
    const std::vector<float>& visibleLine();
    void paintPoints(juce::Graphics& g) const;

    WaveControl* owner;
    int visibleWave = 0;
    int viewWidth = 917;
    int viewHeight = 187;
    int zoomStep = 72;
    int marginX = 72;
    int marginY = 7;
    int dragSlack = 10;
    int rightJumpSettle = 4;
    int leftJumpSettle = 20;
    bool tripletGrid = false;
    std::unique_ptr<Mouse> cursorHelper;
    float maxX = WaveGeometry::maxX;
    float readoutMin;
    float readoutMax;
    int keys[waveCount][3][slotCount] = {};
    WaveSnapshot pointTable[waveCount] = {};
    WaveHistory histories[waveCount];
    WaveSnapshot clipboard {};
    bool clipboardFilled = false;
    bool crosshairVisible = false;
    float crosshairX = 0.0f;
    float crosshairY = 0.0f;
    // The line as last painted: every fourth sample's neighbourhood of one period, averaged as the
    // LFOs' finest table averages it.
    static constexpr int lineLength = WaveCurve::periodLength / 4;
    WaveCurve curve;
    std::vector<float> period;
    std::vector<float> line;
    WaveSnapshot lineSource {};
    int lineWave = -1;
    bool processingStopped = false;
    bool dragging = false;
    int activeWave = 0;
    int activePoint = -1;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int settleCount = 0;
    bool leftButtonDown = false;
    bool previousLeftButtonDown = false;
    RandomSource random;

    JUCE_DECLARE_NON_COPYABLE(WaveComponent)
};

} // namespace veld
