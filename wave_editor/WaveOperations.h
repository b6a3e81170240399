#pragma once

#include "processor/ParameterTable.h"
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace veld
{

// One wave's 120 point values as the parameters hold them: the 40 x values, then the 40 y
// values, then the 40 type values, each group in slot order.
using WaveSnapshot = std::array<float, 3 * ParameterIndex::pointsPerWave>;

namespace WaveGeometry
{
constexpr int32_t slotCount = ParameterIndex::pointsPerWave;
// x is kept one step of the renderer's 8192-step grid short of a full period.
constexpr int32_t xSteps = 8192;
constexpr float maxX = 8191.0f / 8192.0f;
} // namespace WaveGeometry

inline float& pointValue(WaveSnapshot& wave, int32_t slot, int32_t coordinate)
{
    return wave[(size_t) (coordinate * WaveGeometry::slotCount + slot)];
}
inline float pointValue(const WaveSnapshot& wave, int32_t slot, int32_t coordinate)
{
    return wave[(size_t) (coordinate * WaveGeometry::slotCount + slot)];
}

// 0 empty, 1 soft, 2 medium, 3 sharp; a type value of 1.0 counts as sharp.
inline int32_t pointTypeCode(float typeValue)
{
    const auto code = (int32_t) (typeValue * 4.0f);
    return code > 3 ? 3 : code;
}

inline int32_t pointCount(const WaveSnapshot& wave)
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < WaveGeometry::slotCount; ++slot)
        count += pointTypeCode(pointValue(wave, slot, ParameterIndex::pointType)) >= 1 ? 1 : 0;
    return count;
}

// One value of one slot, in the order the operation sends it to the processor: every edit
// becomes its own host gesture, so the order is what the host records.
struct PointEdit
{
    int32_t slot;
    int32_t coordinate; // ParameterIndex::WaveCoordinate
    float value;

    bool operator==(const PointEdit& other) const
    {
        return slot == other.slot && coordinate == other.coordinate && value == other.value;
    }
};

using PointEdits = std::vector<PointEdit>;

// Two recordings count as the same when no point moved by a step of the renderer's x grid, no
// level changed by more than a millionth and no point changed its type.
bool sameSnapshot(const WaveSnapshot& a, const WaveSnapshot& b);

// Applies edits in order, as the processor receives them.
void applyEdits(WaveSnapshot& wave, const PointEdits& edits);

// Every value of a snapshot, slot by slot (x, y, type): what undo, redo and paste send.
PointEdits editsToSnapshot(const WaveSnapshot& target);

namespace WaveTransforms
{
enum class Step
{
    coarse,
    fine
};

PointEdits invertY(const WaveSnapshot& wave);
// Mirrors the period; the mirror image also reverses the slot order, so that inverting twice
// puts every point back into its own slot.
PointEdits invertX(const WaveSnapshot& wave);
PointEdits shrinkToCenter(const WaveSnapshot& wave, Step step);
PointEdits growFromCenter(const WaveSnapshot& wave, Step step);
PointEdits shrinkToBottom(const WaveSnapshot& wave, Step step);
PointEdits growFromBottom(const WaveSnapshot& wave, Step step);
PointEdits moveLeft(const WaveSnapshot& wave, Step step);
PointEdits moveRight(const WaveSnapshot& wave, Step step);
} // namespace WaveTransforms

enum class WavePreset
{
    flatBottom,
    noPoints,
    sine,
    saw,
    square,
    pulse,
    triangle
};

// Removes every point, then sets the preset's points into the lowest slots.
PointEdits presetEdits(WavePreset preset);

// A uniform random integer 0 ... 32767.
using RandomSource = std::function<int32_t()>;

// New positions and levels for every slot (a position only where it keeps 1/100 of a period away
// from every other slot's), and a new type for every point; empty slots stay empty. pointsTyped
// receives the number of points.
PointEdits randomizeEdits(const WaveSnapshot& wave, const RandomSource& random, int32_t& pointsTyped);

// The displayed width: the margin left and right of the period cycles through
// zoomStep, 0, a third of the view, 2 x zoomStep and back.
int32_t nextZoomMargin(int32_t marginX, int32_t zoomStep, int32_t viewWidth);

} // namespace veld
