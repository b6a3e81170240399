/*
 * Builds the edit lists that change one wave: snapshot comparison and application, the toolbar's
 * transforms, presets, randomizing and the zoom cycle. Each builder reads the snapshot it is given
 * and returns PointEdits in sending order, without changing that snapshot. The caller applies the
 * edits to its copy and sends them. sameSnapshot decides when two recordings count as one undo
 * step.
 */
#include "wave_editor/WaveOperations.h"
#include "dsp/Choices.h"
#include <algorithm>
#include <cmath>

namespace veld
{

using namespace WaveGeometry;
using ParameterIndex::pointType;
using ParameterIndex::pointX;
using ParameterIndex::pointY;

bool sameSnapshot(const WaveSnapshot& a, const WaveSnapshot& b)
{
    for (int32_t slot = 0; slot < slotCount; ++slot)
    {
        // x is compared on the 8192-step grid after truncation, so 0.5 and 0.50005 both give 4096
        // and count as equal.
        if ((int32_t) (pointValue(a, slot, pointX) * (float) xSteps) != (int32_t) (pointValue(b, slot, pointX) * (float) xSteps))
            return false;
        if (std::abs(pointValue(a, slot, pointY) - pointValue(b, slot, pointY)) > 0.000001f)
            return false;
        // Types compare by code, so 0.75 and 0.99 (both code 3, sharp) are equal.
        if (pointTypeCode(pointValue(a, slot, pointType)) != pointTypeCode(pointValue(b, slot, pointType)))
            return false;
    }
    return true;
}

void applyEdits(WaveSnapshot& wave, const PointEdits& edits)
{
    // A later edit of the same value overwrites an earlier one; presetEdits relies on this.
    for (const auto& edit : edits)
        pointValue(wave, edit.slot, edit.coordinate) = edit.value;
}

PointEdits editsToSnapshot(const WaveSnapshot& target)
{
    PointEdits edits;
    edits.reserve(target.size());
    // Produces three edits per slot, in x, y, type order, matching the snapshot's size reserved
    // above.
    for (int32_t slot = 0; slot < slotCount; ++slot)
        for (int32_t coordinate : { pointX, pointY, pointType })
            edits.push_back({ slot, coordinate, pointValue(target, slot, coordinate) });
    return edits;
}

namespace WaveTransforms
{
namespace
{
// The amplitude factor and position step of a coarse and a fine click.
float factor(Step step) { return step == Step::coarse ? 1.05f : 1.006f; }
float shift(Step step) { return step == Step::coarse ? 1.0f / 16.0f : 1.0f / 256.0f; }

// Makes one edit per slot for a single coordinate, in slot order. newValue receives the slot's
// current value, empty slots included.
template <typename NewValue>
PointEdits everySlot(const WaveSnapshot& wave, int32_t coordinate, NewValue newValue)
{
    PointEdits edits;
    edits.reserve(slotCount);
    for (int32_t slot = 0; slot < slotCount; ++slot)
        edits.push_back({ slot, coordinate, newValue(pointValue(wave, slot, coordinate)) });
    return edits;
}
} // namespace

PointEdits invertY(const WaveSnapshot& wave)
{
    return everySlot(wave, pointY, [](float y) { return 1.0f - y; });
}

PointEdits invertX(const WaveSnapshot& wave)
{
    PointEdits edits;
    edits.reserve(wave.size());
    for (int32_t slot = 0; slot < slotCount; ++slot)
    {
        // The first slot takes the last slot's point, so a point at x = 0 in the last slot ends in
        // the first slot at maxX.
        const int32_t mirror = slotCount - 1 - slot;
        edits.push_back({ slot, pointX, maxX - pointValue(wave, mirror, pointX) });
        edits.push_back({ slot, pointY, pointValue(wave, mirror, pointY) });
        edits.push_back({ slot, pointType, pointValue(wave, mirror, pointType) });
    }
    return edits;
}

PointEdits shrinkToCenter(const WaveSnapshot& wave, Step step)
{
    const float k = factor(step);
    // For y in 0 ... 1, dividing by k > 1 only pulls y toward 0.5, so no clamp is needed. For
    // example, 0.9 coarse gives 0.4 / 1.05 + 0.5 ≈ 0.881.
    return everySlot(wave, pointY, [k](float y) { return (y - 0.5f) / k + 0.5f; });
}

PointEdits growFromCenter(const WaveSnapshot& wave, Step step)
{
    const float k = factor(step);
    // Growing can leave the range, hence the clamp. For example, 0.98 coarse gives 0.48 × 1.05 +
    // 0.5 = 1.004, stored as 1.
    return everySlot(wave, pointY, [k](float y) { return std::clamp((y - 0.5f) * k + 0.5f, 0.0f, 1.0f); });
}

PointEdits shrinkToBottom(const WaveSnapshot& wave, Step step)
{
    const float k = factor(step);
    return everySlot(wave, pointY, [k](float y) { return y / k; });
}

PointEdits growFromBottom(const WaveSnapshot& wave, Step step)
{
    const float k = factor(step);
    // Only the top needs a limit: y = 0.96 coarse gives 1.008, kept at 1.
    return everySlot(wave, pointY, [k](float y) { return std::min(1.0f, k * y); });
}

PointEdits moveLeft(const WaveSnapshot& wave, Step step)
{
    const float s = shift(step);
    return everySlot(wave, pointX, [s](float x) {
        // A point pushed below 0 wraps to the end of the period: x = 0.03 coarse gives -0.0325,
        // stored as 0.9675.
        const float moved = x - s;
        return moved < 0.0f ? moved + 1.0f : moved;
    });
}

PointEdits moveRight(const WaveSnapshot& wave, Step step)
{
    const float s = shift(step);
    return everySlot(wave, pointX, [s](float x) {
        // A point pushed past the end wraps to the start: x = 0.97 coarse gives 1.0325, stored as
        // 0.0325.
        const float moved = x + s;
        return moved >= 1.0f ? moved - 1.0f : moved;
    });
}
} // namespace WaveTransforms

PointEdits presetEdits(WavePreset preset)
{
    struct Point
    {
        float x, y;
        PointType type;
    };
    struct Shape
    {
        int32_t count;
        Point points[4];
    };

    constexpr float m = maxX;
    constexpr float step = 1.0f / (float) xSteps;
    constexpr auto sharp = PointType::sharp;
    constexpr auto soft = PointType::soft;

    // In the order of WavePreset. The sine's soft peaks pull the line into a near-sine; a vertical
    // edge is two sharp points one step apart.
    static constexpr Shape shapes[] {
        { 1, { { 0.0f, 0.0f, sharp } } },
        { 0, {} },
        { 4, { { 0.0f, 0.5f, sharp }, { 0.25f * m, 1.0f, soft }, { 0.5f * m, 0.5f, sharp }, { 0.75f * m, 0.0f, soft } } },
        { 2, { { 0.0f, 1.0f, sharp }, { m, 0.0f, sharp } } },
        { 4, { { 0.0f, 1.0f, sharp }, { 0.5f * m, 1.0f, sharp }, { 0.5f * m + step, 0.0f, sharp }, { m, 0.0f, sharp } } },
        { 4, { { 0.0f, 1.0f, sharp }, { 0.1f * m, 1.0f, sharp }, { 0.1f * m + step, 0.0f, sharp }, { m, 0.0f, sharp } } },
        { 2, { { 0.25f * m, 1.0f, sharp }, { 0.75f * m, 0.0f, sharp } } },
    };
    // flatBottom leaves one sharp point at (0, 0); noPoints leaves every slot empty.
    const auto& shape = shapes[static_cast<int32_t>(preset)];

    PointEdits edits;
    edits.reserve((size_t) (slotCount + 3 * shape.count));
    // Every type is set to empty first, and the shape's type edits later overwrite the lowest
    // slots. Once applied, only count slots hold points, and the emptied slots keep their old x
    // and y.
    for (int32_t slot = 0; slot < slotCount; ++slot)
        edits.push_back({ slot, pointType, pointTypeValue(PointType::empty) });
    for (int32_t slot = 0; slot < shape.count; ++slot)
    {
        const auto& point = shape.points[slot];
        edits.push_back({ slot, pointX, point.x });
        edits.push_back({ slot, pointY, point.y });
        edits.push_back({ slot, pointType, pointTypeValue(point.type) });
    }
    return edits;
}

PointEdits randomizeEdits(const WaveSnapshot& wave, const RandomSource& random, int32_t& pointsTyped)
{
    constexpr float randomMax = 32767.0f;
    constexpr float minimumDistance = 0.01f;

    // Each candidate is checked against the positions as they stand at that moment, earlier
    // slots' new ones included.
    WaveSnapshot working = wave;
    PointEdits edits;
    edits.reserve(wave.size());

    for (int32_t slot = 0; slot < slotCount; ++slot)
    {
        // Each slot makes two draws whatever the outcome, and each point one more below, so a
        // fixed source always yields the same edits. The crowding check also compares the
        // candidate with the slot's own current x and with empty slots' x values.
        const float candidate = (float) random() * maxX / randomMax;
        bool crowded = false;
        for (int32_t other = 0; other < slotCount && ! crowded; ++other)
            crowded = std::abs(pointValue(working, other, pointX) - candidate) < minimumDistance;
        // A crowded candidate leaves x unchanged, and only the level is sent for that slot.
        if (! crowded)
        {
            pointValue(working, slot, pointX) = candidate;
            edits.push_back({ slot, pointX, candidate });
        }
        const float y = (float) random() / randomMax;
        pointValue(working, slot, pointY) = y;
        edits.push_back({ slot, pointY, y });
    }

    pointsTyped = 0;
    for (int32_t slot = 0; slot < slotCount; ++slot)
    {
        // Empty slots (code 0) keep their type and are not counted.
        if (pointTypeCode(pointValue(working, slot, pointType)) < 1)
            continue;
        // 0.25, 0.5 or 0.75 alike; 1.0 (sharp as well) only for the very largest number.
        const float type = (float) (1 - (int32_t) ((float) random() / randomMax * -3.0f)) * 0.25f;
        edits.push_back({ slot, pointType, type });
        ++pointsTyped;
    }
    return edits;
}

// With zoomStep 72 and a 917-wide view, the margin goes 72, 0, 305, 144, 72. Any margin outside
// the cycle jumps to 2 × zoomStep.
int32_t nextZoomMargin(int32_t marginX, int32_t zoomStep, int32_t viewWidth)
{
    if (marginX == 0)
        return viewWidth / 3;
    if (marginX == zoomStep)
        return 0;
    if (marginX == 2 * zoomStep)
        return zoomStep;
    return 2 * zoomStep;
}

} // namespace veld
