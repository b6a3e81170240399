/*
 * Tests how Wave turns the points on its input ports (x, y and a type for each) into one rendered
 * period and a set of level tables with slopes and cubic coefficients. The fixture writes sample 0
 * of each point port and calls requestRender. A rebuild then takes two process calls: the first
 * renders renderedWave, and the second builds the level tables and sends WaveUpdated through the
 * root's dispatcher, where UpdateCounter counts it. mincore and sysconf make this file POSIX-only.
 */
#include "dsp/Wave.h"

#include "AllocationGuard.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

using namespace veld;

namespace
{
// Type values for a point; typeCode maps 0.25, 0.5 and 0.75 to 1, 2 and 3 control entries at the
// point's x.
constexpr float soft = 0.25f, medium = 0.5f, sharp = 0.75f;

// Counts the WaveUpdated events that reach the given dispatcher, one per finished rebuild.
struct UpdateCounter : EventResponder
{
    explicit UpdateCounter(EventDispatcher* d) : EventResponder(d) { subscribe(actionCategory, ActionCode::WaveUpdated); }
    void respond(const Event&) override { ++count; }
    int count = 0;
};

// Members are built in declaration order, so root exists before wave attaches to it and before
// updates asks for its dispatcher.
struct WaveTest : ::testing::Test
{
    AudioNode root { nullptr };
    Wave wave { &root };
    UpdateCounter updates { root.getDispatcher() };

    WaveTest()
    {
        // The point inputs stand in for the parameters the processor connects.
        for (int i = 0; i < Wave::pointCount; ++i)
            for (auto* port : { wave.pointX[i], wave.pointY[i], wave.pointType[i] })
                port->allocateBuffers();
    }

    // Sets only the first sample of channel 0. The change shows up only after a rebuild.
    void setPoint(int i, float x, float y, float type)
    {
        wave.pointX[i]->getChannel(0)[0] = x;
        wave.pointY[i]->getChannel(0)[0] = y;
        wave.pointType[i]->getChannel(0)[0] = type;
        wave.requestRender();
    }

    // All-zero points add no control entries because typeCode(0) is 0, so the wave counts as
    // empty.
    void clearPoints()
    {
        for (int i = 0; i < Wave::pointCount; ++i)
            setPoint(i, 0.0f, 0.0f, 0.0f);
    }

    // Both blocks of a rebuild.
    void rebuild()
    {
        // The first call renders the period (rebuild phase 1). The second fills the level tables
        // and announces the update.
        wave.process(0);
        wave.process(0);
    }

    // A point's y of 0..1 renders as -1..1, so y 0.75 gives 0.5.
    const float* rendered() const { return wave.renderedWave->getChannel(0); }
    const float* level0() const { return wave.levels->getChannel(0); }

    std::vector<int32_t> controlXs() const
    {
        std::vector<int32_t> xs;
        for (int32_t i = 0; i < wave.getControlCount(); ++i)
            xs.push_back(wave.getControlX(i));
        return xs;
    }
};

// Pages of the samples that the process has touched.
int residentPages(const float* data, int32_t length)
{
    // Starts at the page holding data, so a partly covered first page counts. With 4096-byte
    // pages, data at 0x1010 and 1024 floats end at 0x2010, which spans two pages. mincore sets bit
    // 0 for each resident page; -1 on failure makes the caller's comparison with 0 fail.
    const auto pageSize = (uintptr_t) sysconf(_SC_PAGESIZE);
    const auto first = (uintptr_t) data & ~(pageSize - 1);
    const auto end = (uintptr_t) (data + length);
    std::vector<unsigned char> pages((end - first + pageSize - 1) / pageSize);
    if (mincore((void*) first, end - first, pages.data()) != 0)
        return -1;
    return (int) std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; });
}

float maxAbs(const float* data, int32_t length)
{
    float m = 0.0f;
    for (int32_t i = 0; i < length; ++i)
        m = std::max(m, std::abs(data[i]));
    return m;
}
} // namespace

// Six control entries remain even with no points: each repetition of a point adds one to those six
// (two soft points give 8).
TEST_F(WaveTest, NoPointsGiveSilenceInEveryTable)
{
    setPoint(0, 0.3f, 1.0f, sharp);
    setPoint(1, 0.6f, 0.1f, soft);
    rebuild();
    ASSERT_GT(maxAbs(rendered(), Wave::periodLength), 0.5f);

    clearPoints();
    rebuild();
    EXPECT_EQ(wave.getControlCount(), 6);
    EXPECT_EQ(maxAbs(rendered(), Wave::periodLength), 0.0f);
    for (auto* table : { wave.levels, wave.slopes, wave.cubicA, wave.cubicB, wave.cubicC })
        EXPECT_EQ(maxAbs(table->getChannel(0), waveLevelsLength), 0.0f);
}

// An empty wave costs no memory: its rebuild announces itself as any other, but leaves the tables
// as the fresh zero pages they are, also after the wave was drawn and emptied again.
TEST_F(WaveTest, AnEmptyWaveLeavesFreshTablesUntouched)
{
    // Rendered period plus the five per-level tables, each with its length.
    const std::pair<Port<float>*, int32_t> tables[] = {
        { wave.renderedWave, Wave::periodLength }, { wave.levels, waveLevelsLength }, { wave.slopes, waveLevelsLength },
        { wave.cubicA, waveLevelsLength },         { wave.cubicB, waveLevelsLength }, { wave.cubicC, waveLevelsLength },
    };
    rebuild();
    // A rebuild of an empty wave is still announced.
    EXPECT_EQ(updates.count, 1);
    for (const auto& [port, length] : tables)
        EXPECT_EQ(residentPages(port->getChannel(0), length), 0);

    setPoint(0, 0.3f, 1.0f, sharp);
    rebuild();
    clearPoints();
    rebuild();
    clearPoints();
    rebuild();
    // Four rebuilds, four announcements; the drawn wave between them must leave no trace.
    EXPECT_EQ(updates.count, 4);
    EXPECT_EQ(maxAbs(rendered(), Wave::periodLength), 0.0f);
    for (const auto& [port, length] : tables)
        EXPECT_EQ(maxAbs(port->getChannel(0), length), 0.0f);
}

TEST_F(WaveTest, DegenerateListsGiveAFlatLineAtTheFirstPointsLevel)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<float, 3>> points; // x, y, type
        float level;
    };
    // The expected level is the first point's y mapped to -1..1: 0.75 gives 0.5 and 0.25 gives
    // -0.5. Later points at the same x, or the lone point's type, don't change it.
    const Case cases[] = {
        { "one soft point", { { 0.4f, 0.75f, soft } }, 0.5f },
        { "one medium point", { { 0.4f, 0.75f, medium } }, 0.5f },
        { "one sharp point", { { 0.9f, 0.75f, sharp } }, 0.5f },
        { "one point of type 1.0", { { 0.0f, 0.75f, 1.0f } }, 0.5f },
        { "two soft points at one x", { { 0.5f, 0.75f, soft }, { 0.5f, 0.0f, soft } }, 0.5f },
        { "three soft points at one x", { { 0.5f, 0.25f, soft }, { 0.5f, 1.0f, soft }, { 0.5f, 0.0f, soft } }, -0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        clearPoints();
        for (size_t i = 0; i < c.points.size(); ++i)
            setPoint((int) i, c.points[i][0], c.points[i][1], c.points[i][2]);
        rebuild();

        EXPECT_EQ(wave.getControlCount(), 6);
        int wrong = 0;
        for (int32_t j = 0; j < Wave::periodLength; ++j)
            wrong += rendered()[j] != c.level;
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(level0()[0], c.level);
        EXPECT_EQ(wave.levels->getChannel(0)[waveLevelsLength - 1], c.level);
        EXPECT_EQ(maxAbs(wave.slopes->getChannel(0), waveLevelsLength), 0.0f);
    }
}

TEST_F(WaveTest, TwoSharpPointsGiveAStraightTriangle)
{
    setPoint(0, 0.25f, 1.0f, sharp);
    setPoint(1, 0.75f, 0.0f, sharp);
    rebuild();

    const float* r = rendered();
    // The triangle climbs from -1 to 1 over 16384 samples, so one sample moves it by 2/16384.
    const float oneSample = 2.0f / 16384.0f;
    float worst = 0.0f;
    for (int32_t j = 0; j < Wave::periodLength; ++j)
    {
        // x 0.25 and 0.75 land on samples 8192 and 24576 of the 32768-sample period. The line
        // rises to 1, falls to -1, then rises again to close the period.
        const float ideal = j <= 8192    ? j / 8192.0f
                            : j <= 24576 ? 1.0f - (j - 8192) / 8192.0f
                                         : -1.0f + (j - 24576) / 8192.0f;
        worst = std::max(worst, std::abs(r[j] - ideal));
    }
    // Each sample takes the spline where it first reaches it, which may be up to a sample late.
    EXPECT_LE(worst, 2.0f * oneSample);

    const auto peak = std::max_element(r, r + Wave::periodLength) - r;
    const auto trough = std::min_element(r, r + Wave::periodLength) - r;
    EXPECT_EQ(peak, 8192);
    EXPECT_NEAR(r[peak], 1.0f, 1e-6f);
    EXPECT_NEAR((double) trough, 24576.0, 1.0);
    EXPECT_NEAR(r[trough], -1.0f, 1e-6f);
}

TEST_F(WaveTest, TwoSoftPointsGiveASmoothPeriodicCurve)
{
    // Evenly spaced, the alternating control polygon gives a symmetric curve of amplitude 1/3.
    setPoint(0, 0.25f, 1.0f, soft);
    setPoint(1, 0.75f, 0.0f, soft);
    rebuild();
    // 6 fixed entries plus one for each soft point.
    EXPECT_EQ(wave.getControlCount(), 8);
    EXPECT_NEAR(rendered()[8192], 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(rendered()[24576], -1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(rendered()[0], 0.0f, 1e-3f);

    // Unevenly spaced, the curve still closes on itself without a jump.
    setPoint(0, 0.1f, 0.9f, soft);
    setPoint(1, 0.35f, 0.2f, soft);
    rebuild();
    const float* r = rendered();
    // Includes the step from the last sample back to the first, so a seam at the period's wrap
    // would count.
    float largestStep = std::abs(r[0] - r[Wave::periodLength - 1]);
    for (int32_t j = 1; j < Wave::periodLength; ++j)
        largestStep = std::max(largestStep, std::abs(r[j] - r[j - 1]));
    EXPECT_LT(largestStep, 1e-3f);
}

TEST_F(WaveTest, PointsWithEqualXKeepTheirPointOrder)
{
    setPoint(0, 0.5f, 1.0f, soft);
    setPoint(1, 0.5f, 0.0f, soft);
    setPoint(2, 0.25f, 0.5f, soft);
    setPoint(3, 0.5f, 0.75f, soft);
    rebuild();

    // Three wrapped entries first, then the sorted points.
    ASSERT_EQ(wave.getControlCount(), 4 + 6);
    // x scales by 32768, so 0.25 becomes 8192 and 0.5 becomes 16384. The three points at 16384
    // also appear one period earlier, at -16384, and later, at 49152, while 8192 reappears at
    // 40960.
    EXPECT_EQ(controlXs(), (std::vector<int32_t> { -16384, -16384, -16384, 8192, 16384, 16384, 16384, 40960, 49152, 49152 }));
    // Entry 3 is the x 0.25 point, y 0.5 mapped to 0. Entries 4 to 6 are points 0, 1 and 3 in
    // their original order.
    EXPECT_EQ(wave.getControlY(3), 0.0f);
    EXPECT_EQ(wave.getControlY(4), 1.0f);
    EXPECT_EQ(wave.getControlY(5), -1.0f);
    EXPECT_EQ(wave.getControlY(6), 0.5f);
    // The wrapped copies keep that order too.
    EXPECT_EQ(wave.getControlY(0), 1.0f);
    EXPECT_EQ(wave.getControlY(1), -1.0f);
    EXPECT_EQ(wave.getControlY(2), 0.5f);
}

TEST_F(WaveTest, TypeValueSetsTheRepetitionCount)
{
    // The cases show the steps at 0.25, 0.5 and 0.75, with 1.0 still giving 3.
    const std::pair<float, int> cases[] = {
        { 0.0f, 0 }, { 0.2f, 0 }, { 0.2499f, 0 }, { 0.25f, 1 }, { 0.5f, 2 }, { 0.7499f, 2 }, { 0.75f, 3 }, { 1.0f, 3 },
    };
    for (const auto& [type, repetitions] : cases)
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(Wave::typeCode(type), repetitions);

        clearPoints();
        setPoint(0, 0.25f, 1.0f, type);
        setPoint(1, 0.75f, 0.0f, soft);
        rebuild();
        const auto xs = controlXs();
        // Point 1 sits at 24576 and the wrapped copies lie a period away, so only point 0's
        // repetitions land on 8192.
        EXPECT_EQ(std::count(xs.begin(), xs.end(), 8192), repetitions);
    }
}

TEST_F(WaveTest, RebuildTakesTwoBlocksAndAnnouncesItself)
{
    setPoint(0, 0.0f, 0.75f, sharp);

    {
        // Neither block of the rebuild may allocate.
        test::AllocationGuard guard;
        wave.process(0);
        EXPECT_EQ(guard.count(), 0);
    }
    EXPECT_EQ(wave.getRebuildPhase(), 1);
    // After the first block only the rendered period holds the new shape.
    EXPECT_EQ(rendered()[100], 0.5f);
    EXPECT_EQ(level0()[0], 0.0f); // oscillators keep playing the old tables for this block
    EXPECT_EQ(updates.count, 0);

    {
        test::AllocationGuard guard;
        wave.process(0);
        EXPECT_EQ(guard.count(), 0);
    }
    EXPECT_EQ(wave.getRebuildPhase(), 0);
    EXPECT_EQ(level0()[0], 0.5f);
    EXPECT_EQ(updates.count, 1);

    // A process with nothing dirty does no rebuild and sends no event.
    wave.process(0); // idle
    EXPECT_EQ(updates.count, 1);
}

TEST_F(WaveTest, ChangeDuringARebuildLandsInTheNextRebuild)
{
    setPoint(0, 0.0f, 0.75f, sharp);
    wave.process(0); // rendered at 0.5
    // The edit comes after phase 1 has rendered, so it marks the wave dirty instead of changing
    // the running rebuild.
    setPoint(0, 0.0f, 1.0f, sharp);
    EXPECT_TRUE(wave.isDirty());

    // Completes the levels from the earlier render (0.5), not from the new point.
    wave.process(0); // finishes the running rebuild first
    EXPECT_EQ(level0()[0], 0.5f);
    EXPECT_EQ(updates.count, 1);

    // Two more blocks carry the edit through: render first, then the levels.
    wave.process(0);
    EXPECT_EQ(rendered()[0], 1.0f);
    EXPECT_EQ(level0()[0], 0.5f);
    wave.process(0);
    EXPECT_EQ(level0()[0], 1.0f);
    EXPECT_EQ(updates.count, 2);
    EXPECT_FALSE(wave.isDirty());
}

TEST_F(WaveTest, LevelsSlopesAndCubicsWrapInsideEachLevel)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    float* r = wave.renderedWave->getChannel(0);
    for (int32_t j = 0; j < Wave::periodLength; ++j)
        r[j] = value(random);
    // Builds the level tables straight from a random period, without going through a rebuild.
    wave.buildLevels();

    const AudioMath& math = *root.getMath();
    const float* level = wave.levels->getChannel(0);
    for (int k = 0; k < waveLevelCount; ++k)
    {
        SCOPED_TRACE(k);
        const int32_t o = math.levelOffset[k], n = math.levelLength[k];
        // Level 0 averages 4 rendered samples per entry, and each later level averages 2 entries
        // of the level before it.
        const float* finer = k == 0 ? r : level + math.levelOffset[k - 1];
        const int32_t span = k == 0 ? 4 : 2;
        for (int32_t i = 0; i < n; ++i)
        {
            double mean = 0.0;
            for (int32_t s = 0; s < span; ++s)
                mean += finer[span * i + s];
            EXPECT_NEAR(level[o + i], mean / span, 1e-6);
        }

        // Indexes wrap within each level, so neighbours of the first and last entries come from
        // the other end of the same level.
        auto y = [&](int32_t i) { return level[o + (i + n) % n]; };
        for (int32_t i = 0; i < n; ++i)
        {
            const float a = wave.cubicA->getChannel(0)[o + i];
            const float b = wave.cubicB->getChannel(0)[o + i];
            const float c = wave.cubicC->getChannel(0)[o + i];
            // The slope is the exact difference to the next entry, with no tolerance.
            EXPECT_EQ(wave.slopes->getChannel(0)[o + i], y(i + 1) - y(i));
            // Catmull-Rom: reaches the next sample at f = 1, with slopes (c - a) / 2 and (d - b) / 2.
            EXPECT_NEAR(y(i) + a + b + c, y(i + 1), 1e-5);
            EXPECT_NEAR(c, (y(i + 1) - y(i - 1)) * 0.5f, 1e-6);
            EXPECT_NEAR(3 * a + 2 * b + c, (y(i + 2) - y(i)) * 0.5f, 1e-5);
        }
    }
}
