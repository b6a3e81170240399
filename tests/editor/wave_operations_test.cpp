// The wave operations and the undo history on bare snapshots, without a component.

#include "dsp/Choices.h"
#include "wave_editor/WaveHistory.h"
#include "wave_editor/WaveOperations.h"
#include <gtest/gtest.h>
#include <deque>
#include <random>

using namespace veld;
using ParameterIndex::pointType;
using ParameterIndex::pointX;
using ParameterIndex::pointY;
using Step = WaveTransforms::Step;

namespace
{
// Every per-slot loop below runs over this many slots, and presetEdits emits exactly one removal
// edit per slot.
constexpr int slots = WaveGeometry::slotCount;
// One step of x as the comparison test treats it; the square and pulse presets also place the two
// points of their edge exactly one such step apart.
constexpr float xStep = 1.0f / 8192.0f;

// One point as a test writes it; waveOf puts the points of a list into slots 0, 1, 2 and on, in
// list order.
struct Point
{
    float x, y;
    PointType type;
};

WaveSnapshot waveOf(std::initializer_list<Point> points)
{
    // Value-initialised, so every slot the list does not reach keeps zero for x, y and type.
    WaveSnapshot wave {};
    int slot = 0;
    for (const auto& point : points)
    {
        pointValue(wave, slot, pointX) = point.x;
        pointValue(wave, slot, pointY) = point.y;
        // The type is stored as a float in the snapshot, so the tests read it back through
        // pointTypeCode.
        pointValue(wave, slot, pointType) = pointTypeValue(point.type);
        ++slot;
    }
    return wave;
}

// Five points of every type, with values in the empty slots as a real wave has them.
WaveSnapshot sampleWave()
{
    auto wave = waveOf({ { 0.0f, 0.5f, PointType::sharp },
                         { 0.2f, 1.0f, PointType::soft },
                         { 0.45f, 0.0f, PointType::medium },
                         { 0.7f, 0.8f, PointType::soft },
                         { WaveGeometry::maxX, 0.3f, PointType::sharp } });
    // Slot 17 gets an x and a y but keeps type zero: an empty slot that still holds values, which
    // the comparison test and the preset test both rely on.
    pointValue(wave, 17, pointX) = 0.33f;
    pointValue(wave, 17, pointY) = 0.66f;
    return wave;
}

// Takes the wave by value, so the caller's snapshot stays as it was and one wave can feed several
// applied calls.
WaveSnapshot applied(WaveSnapshot wave, const PointEdits& edits)
{
    applyEdits(wave, edits);
    return wave;
}

// Numbers from a script, then zeros.
RandomSource scripted(std::deque<int32_t> numbers)
{
    // The deque is captured by copy and the lambda is mutable, so each call pops from the lambda's
    // own copy; scripted({ 5 }) yields 5, then 0 on every later call.
    return [numbers]() mutable {
        if (numbers.empty())
            return 0;
        const auto next = numbers.front();
        numbers.pop_front();
        return next;
    };
}
} // namespace

// Each case changes one coordinate of one slot in a fresh copy of the sample wave and expects
// sameSnapshot's verdict; the last case shows that even the y of an empty slot takes part in the
// comparison.
TEST(WaveSnapshotComparison, SameWithinTheRenderersResolution)
{
    struct Case
    {
        const char* name;
        int slot, coordinate;
        float value;
        bool same;
    } cases[] = {
        { "x within the same 1/8192 step", 1, pointX, 0.2f + 0.25f * xStep, true },
        { "x a whole step further", 1, pointX, 0.2f + xStep, false },
        { "y by a ten-millionth", 3, pointY, 0.8f + 0.0000001f, true },
        { "y by a hundred-thousandth", 3, pointY, 0.8f + 0.00001f, false },
        { "type value of the same code", 1, pointType, 0.3f, true },
        { "type 1.0 counts as sharp", 0, pointType, 1.0f, true },
        { "type of another code", 1, pointType, 0.5f, false },
        { "the y of an empty slot", 17, pointY, 0.1f, false },
    };
    const auto wave = sampleWave();
    for (const auto& c : cases)
    {
        auto other = wave;
        pointValue(other, c.slot, c.coordinate) = c.value;
        EXPECT_EQ(sameSnapshot(wave, other), c.same) << c.name;
    }
}

TEST(WaveHistory, OneStepPerChangeAndOutsideChangesAreStepsOfTheirOwn)
{
    const auto a = waveOf({ { 0.1f, 0.1f, PointType::soft } });
    const auto b = waveOf({ { 0.2f, 0.2f, PointType::soft } });
    const auto c = waveOf({ { 0.3f, 0.3f, PointType::sharp } });

    WaveHistory history;
    // Even though it returns nothing, the undo records a, which is why one undo step is counted
    // afterwards.
    EXPECT_FALSE(history.undo(a)) << "the first recording has nothing before it";
    EXPECT_EQ(history.undoSteps(), 1u);
    EXPECT_FALSE(history.redo(a));

    // record returns true only when it adds a step; the repeated b two lines on adds none, leaving
    // the count at 2.
    EXPECT_TRUE(history.record(b));
    EXPECT_FALSE(history.record(b)) << "recording an unchanged wave adds nothing";
    EXPECT_EQ(history.undoSteps(), 2u);

    // Changed from outside to c; undo records c first, then goes back to b.
    auto back = history.undo(c);
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameSnapshot(*back, b));
    // redo is passed the wave now shown (b) and returns the state that was undone away from (c).
    auto forward = history.redo(b);
    ASSERT_TRUE(forward);
    EXPECT_TRUE(sameSnapshot(*forward, c));

    // Undo twice, then an edit instead of redo: the redo list is gone.
    ASSERT_TRUE(history.undo(c));
    ASSERT_TRUE(history.undo(b));
    EXPECT_EQ(history.redoSteps(), 2u);
    // A new recording after two undos drops both redo steps.
    EXPECT_TRUE(history.record(c));
    EXPECT_EQ(history.redoSteps(), 0u);
    EXPECT_FALSE(history.redo(c));

    history.clear();
    EXPECT_EQ(history.undoSteps() + history.redoSteps(), 0u);
}

TEST(WaveTransforms, MirrorsAreTheirOwnInverse)
{
    const auto wave = sampleWave();
    const auto onceX = applied(wave, WaveTransforms::invertX(wave));
    // invertX reverses the slot order, so slot i lands in 39 - i and x becomes maxX - x; the point
    // at maxX in slot 4 lands at 0 in slot 35.
    EXPECT_FLOAT_EQ(pointValue(onceX, 39, pointX), WaveGeometry::maxX - 0.0f) << "slot 0 lands in slot 39";
    EXPECT_FLOAT_EQ(pointValue(onceX, 35, pointX), 0.0f) << "the point at maxX lands at 0";
    const auto twiceX = applied(onceX, WaveTransforms::invertX(onceX));
    EXPECT_TRUE(sameSnapshot(twiceX, wave)) << "every point back in its own slot";
    // sameSnapshot tolerates differences below one step, so the raw x values are also checked to
    // within 1e-6.
    for (int slot = 0; slot < slots; ++slot)
        EXPECT_NEAR(pointValue(twiceX, slot, pointX), pointValue(wave, slot, pointX), 1.0e-6f) << "slot " << slot;

    const auto onceY = applied(wave, WaveTransforms::invertY(wave));
    // invertY turns y into 1 - y: slot 2's point at 0 goes to 1.
    EXPECT_FLOAT_EQ(pointValue(onceY, 2, pointY), 1.0f);
    EXPECT_TRUE(sameSnapshot(applied(onceY, WaveTransforms::invertY(onceY)), wave));
}

TEST(WaveTransforms, MovesWrapAroundThePeriod)
{
    const auto wave = sampleWave();
    // Each move is computed from the wave it is then applied to, which is why coarse and fine are
    // fed their own updated copy on every pass.
    for (auto move : { &WaveTransforms::moveLeft, &WaveTransforms::moveRight })
    {
        auto coarse = wave;
        for (int i = 0; i < 16; ++i)
            applyEdits(coarse, move(coarse, Step::coarse));
        for (int slot = 0; slot < slots; ++slot)
            EXPECT_NEAR(pointValue(coarse, slot, pointX), pointValue(wave, slot, pointX), xStep) << "slot " << slot;

        auto fine = wave;
        for (int i = 0; i < 16; ++i)
            applyEdits(fine, move(fine, Step::fine));
        // Sixteen fine moves match one coarse move, so a fine move is 1/256.
        const auto oneCoarse = applied(wave, move(wave, Step::coarse));
        for (int slot = 0; slot < slots; ++slot)
            EXPECT_NEAR(pointValue(fine, slot, pointX), pointValue(oneCoarse, slot, pointX), 1.0e-5f) << "slot " << slot;
    }

    const auto right = applied(wave, WaveTransforms::moveRight(wave, Step::coarse));
    EXPECT_FLOAT_EQ(pointValue(right, 0, pointX), 1.0f / 16.0f);
    // The point at maxX moves to maxX + 1/16 and wraps by subtracting 1, so the period is 1.0 even
    // though maxX is the largest x a point holds.
    EXPECT_NEAR(pointValue(right, 4, pointX), WaveGeometry::maxX + 1.0f / 16.0f - 1.0f, 1.0e-6f) << "wrapped";
    const auto left = applied(wave, WaveTransforms::moveLeft(wave, Step::fine));
    // The point at 0 moves left by 1/256 and wraps to 1 - 1/256.
    EXPECT_FLOAT_EQ(pointValue(left, 0, pointX), 1.0f - 1.0f / 256.0f) << "wrapped";
}

TEST(WaveTransforms, AmplitudeStepsStayInRangeAndUndoEachOther)
{
    const auto wave = sampleWave();
    for (auto step : { Step::coarse, Step::fine })
    {
        auto grown = wave;
        for (int i = 0; i < 50; ++i)
            applyEdits(grown, WaveTransforms::growFromBottom(grown, step));
        auto shrunk = wave;
        for (int i = 0; i < 50; ++i)
        {
            const auto before = shrunk;
            applyEdits(shrunk, WaveTransforms::shrinkToBottom(shrunk, step));
            for (int slot = 0; slot < slots; ++slot)
                if (pointValue(before, slot, pointY) > 0.0f)
                {
                    // Every shrink step must lower each y above zero, so repeated shrinking never
                    // stalls at a level above the bottom.
                    ASSERT_LT(pointValue(shrunk, slot, pointY), pointValue(before, slot, pointY));
                }
        }
        auto centred = wave;
        for (int i = 0; i < 50; ++i)
            applyEdits(centred, WaveTransforms::growFromCenter(centred, step));
        for (int slot = 0; slot < slots; ++slot)
        {
            EXPECT_LE(pointValue(grown, slot, pointY), 1.0f);
            EXPECT_GE(pointValue(centred, slot, pointY), 0.0f);
            EXPECT_LE(pointValue(centred, slot, pointY), 1.0f);
        }
        // After 50 steps either way, slot 2, which starts at y 0, has to be still at 0.
        EXPECT_EQ(pointValue(grown, 2, pointY), 0.0f) << "a point at the bottom stays there";
        EXPECT_EQ(pointValue(shrunk, 2, pointY), 0.0f);

        for (auto [shrink, grow] : { std::pair { &WaveTransforms::shrinkToCenter, &WaveTransforms::growFromCenter },
                                     std::pair { &WaveTransforms::shrinkToBottom, &WaveTransforms::growFromBottom } })
        {
            // One shrink followed by one grow of the same step size has to restore every y to
            // within 1e-6.
            auto there = applied(wave, shrink(wave, step));
            auto back = applied(there, grow(there, step));
            for (int slot = 0; slot < slots; ++slot)
                EXPECT_NEAR(pointValue(back, slot, pointY), pointValue(wave, slot, pointY), 1.0e-6f) << "slot " << slot;
        }
    }
    // Slot 1 sits at y 1.0, 0.5 above the centre; one coarse shrink to the centre divides that 0.5
    // by 1.05 and adds the centre back.
    EXPECT_FLOAT_EQ(pointValue(applied(wave, WaveTransforms::shrinkToCenter(wave, Step::coarse)), 1, pointY), 0.5f / 1.05f + 0.5f);
}

TEST(WavePresets, RemoveEveryPointThenSetTheirOwn)
{
    constexpr float m = WaveGeometry::maxX;
    struct Case
    {
        WavePreset preset;
        std::vector<Point> points;
    } cases[] = {
        { WavePreset::flatBottom, { { 0.0f, 0.0f, PointType::sharp } } },
        { WavePreset::noPoints, {} },
        { WavePreset::sine,
          { { 0.0f, 0.5f, PointType::sharp }, { 0.25f * m, 1.0f, PointType::soft }, { 0.5f * m, 0.5f, PointType::sharp },
            { 0.75f * m, 0.0f, PointType::soft } } },
        { WavePreset::saw, { { 0.0f, 1.0f, PointType::sharp }, { m, 0.0f, PointType::sharp } } },
        { WavePreset::square,
          { { 0.0f, 1.0f, PointType::sharp }, { 0.5f * m, 1.0f, PointType::sharp }, { 0.5f * m + xStep, 0.0f, PointType::sharp },
            { m, 0.0f, PointType::sharp } } },
        { WavePreset::pulse,
          { { 0.0f, 1.0f, PointType::sharp }, { 0.1f * m, 1.0f, PointType::sharp }, { 0.1f * m + xStep, 0.0f, PointType::sharp },
            { m, 0.0f, PointType::sharp } } },
        { WavePreset::triangle, { { 0.25f * m, 1.0f, PointType::sharp }, { 0.75f * m, 0.0f, PointType::sharp } } },
    };

    const auto before = sampleWave();
    for (const auto& c : cases)
    {
        const auto edits = presetEdits(c.preset);
        // One removal per slot, then three edits (x, y, type) for each point of the preset; sine
        // gives slots + 12.
        ASSERT_EQ(edits.size(), slots + 3 * c.points.size());
        // Removal writes only a zero type, which is why slot 17's x survives below.
        for (int slot = 0; slot < slots; ++slot)
            EXPECT_EQ(edits[(size_t) slot], (PointEdit { slot, pointType, 0.0f })) << "all removed first";

        // Applied to the sample wave, so the preset's edits have to clear the sample's five points
        // as well as set their own.
        const auto after = applied(before, edits);
        EXPECT_EQ(pointCount(after), (int) c.points.size());
        for (int slot = 0; slot < (int) c.points.size(); ++slot)
        {
            // Exact comparison: the test expects presets to write exactly these values.
            EXPECT_EQ(pointValue(after, slot, pointX), c.points[(size_t) slot].x);
            EXPECT_EQ(pointValue(after, slot, pointY), c.points[(size_t) slot].y);
            EXPECT_EQ(pointTypeCode(pointValue(after, slot, pointType)), (int) c.points[(size_t) slot].type);
        }
        // No preset has more than four points, so slot 17 is never rewritten.
        EXPECT_EQ(pointValue(after, 17, pointX), 0.33f) << "the other values of emptied slots are left alone";
    }
}

TEST(WaveRandomize, KeepsTheNumberOfPoints)
{
    // The empty snapshot checks the case of no points: count 0 and nothing added.
    for (auto wave : { sampleWave(), WaveSnapshot {} })
    {
        std::mt19937 generator(1234);
        // Starts at -1 so the check below shows randomizeEdits wrote the count.
        int32_t count = -1;
        // Draws are kept within 0 to 32767, the range the scripted test also uses.
        const auto after = applied(wave, randomizeEdits(wave, [&] { return (int32_t) (generator() % 32768); }, count));
        EXPECT_EQ(count, pointCount(wave));
        EXPECT_EQ(pointCount(after), pointCount(wave));
        for (int slot = 0; slot < slots; ++slot)
            EXPECT_EQ(pointTypeCode(pointValue(after, slot, pointType)) > 0, pointTypeCode(pointValue(wave, slot, pointType)) > 0);
    }
}

TEST(WaveRandomize, KeepsPositionsApartAndDrawsTypesEvenly)
{
    // Slot 0 asks for x 0.005, closer than 1/100 to the point at 0 that slot 0 itself holds; slot 1
    // asks for 0.5, which is free.
    const auto wave = waveOf({ { 0.0f, 0.5f, PointType::sharp }, { 0.2f, 0.5f, PointType::soft },
                               { 0.4f, 0.5f, PointType::soft }, { 0.6f, 0.5f, PointType::soft } });
    std::deque<int32_t> script { 164, 32767, 16384, 0 };
    for (int slot = 2; slot < slots; ++slot)
        script.insert(script.end(), { 32767, 0 }); // x = maxX: taken by slot 2, too close for every later slot
    // The types of the four points.
    script.insert(script.end(), { 0, 16384, 32766, 32767 });

    int32_t count = 0;
    const auto after = applied(wave, randomizeEdits(wave, scripted(script), count));
    EXPECT_EQ(count, 4);
    // Its x is refused, yet its y of 1.0 from the draw 32767 is still taken.
    EXPECT_EQ(pointValue(after, 0, pointX), 0.0f) << "refused: too close";
    EXPECT_FLOAT_EQ(pointValue(after, 0, pointY), 1.0f);
    // Slot 1's x is its draw scaled from 0..32767 onto 0..maxX.
    EXPECT_FLOAT_EQ(pointValue(after, 1, pointX), 16384.0f * WaveGeometry::maxX / 32767.0f);
    EXPECT_FLOAT_EQ(pointValue(after, 2, pointX), WaveGeometry::maxX);
    // Slot 3 also asks for maxX, which slot 2 has just taken, so its old x stays.
    EXPECT_EQ(pointValue(after, 3, pointX), 0.6f) << "refused: slot 2's new position is too close";
    // The draws 0, 16384, 32766 and 32767 must give these four type values in slot order.
    const float types[] { 0.25f, 0.5f, 0.75f, 1.0f };
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(pointValue(after, slot, pointType), types[slot]) << "slot " << slot;
}

TEST(WaveZoom, CyclesBackToTheStart)
{
    int margin = 72;
    std::vector<int> seen;
    // Each press feeds the previous margin back in; from 72 the fourth press returns to 72.
    for (int press = 0; press < 4; ++press)
        seen.push_back(margin = nextZoomMargin(margin, 72, 917));
    EXPECT_EQ(seen, (std::vector<int> { 0, 305, 144, 72 }));
}
