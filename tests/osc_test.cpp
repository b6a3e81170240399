/*
 * Checks the oscillator Osc against a table source whose five outputs feed its wave table inputs.
 * The fixture fills the level table with markers, 100000 * level + index, so any output sample
 * tells which level and index were read. In beat mode the loop length index, tempo and song
 * position set frequency and phase; in fixed mode the speed parameter and song time do. Tests
 * cover frequency and level choice, phase from the transport, the three interpolation formulas
 * without heap allocation, seamless chunks, the enable switch and empty chunks.
 */
#include "dsp/Osc.h"

#include "AllocationGuard.h"
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace veld;

namespace
{
// Stands in for the wave whose tables the processor binds to the oscillator.
struct TableSource : AudioNode
{
    // Each output holds a whole set of levels, waveLevelsLength samples in one channel. Buffers
    // are allocated up front so tests can write them before anything is connected.
    explicit TableSource(AudioNode* parentNode) : AudioNode(parentNode)
    {
        for (auto*& port : tables)
        {
            port = addOutput(1, waveLevelsLength);
            port->allocateBuffers();
        }
    }

    float* levels() const { return tables[0]->getChannel(0); }

    Port<float>* tables[5]; // levels, slopes, cubicA, cubicB, cubicC
};

// Labels for the case tables that say which setter a case uses; they are not written to any port.
constexpr int beat = 0, fixed = 1;

struct OscTest : ::testing::Test
{
    // Declared before math, source and osc, so the root and its AudioMath exist when those members
    // are built from it.
    AudioNode root { nullptr };
    AudioMath& math = *root.getMath();
    TableSource source { &root };
    Osc osc { &root };

    OscTest()
    {
        // These parameter inputs stay unconnected, so each needs its own buffers for set() to
        // write into.
        for (auto* port : { osc.enable, osc.interpolation, osc.speedType, osc.speed, osc.loopLength })
            port->allocateBuffers();
        Port<float>* inputs[] = { osc.levels, osc.slopes, osc.cubicA, osc.cubicB, osc.cubicC };
        // After connecting, the oscillator's table inputs read the source's buffers directly.
        for (int t = 0; t < 5; ++t)
            source.tables[t]->connect(*inputs[t]);

        // Each level sample tells which level and index it is: 100000 * level + index.
        for (int k = 0; k < waveLevelCount; ++k)
            for (int32_t i = 0; i < math.levelLength[k]; ++i)
                source.levels()[math.levelOffset[k] + i] = 100000.0f * k + i;

        set(osc.enable, 1.0f);
        setInterpolation(0);
    }

    // A parameter is given as sample 0 of the port's buffer.
    static void set(Port<float>* port, float value) { port->getChannel(0)[0] = value; }
    // Modes 0, 1 and 2 are written as 0, 1/3 and 2/3.
    void setInterpolation(int mode) { set(osc.interpolation, mode / 3.0f); }
    // Speed type 0 selects beat mode, and the loop length index is written as index / 18, so index
    // 6 becomes 1/3.
    void setBeat(int loopLengthIndex)
    {
        set(osc.speedType, 0.0f);
        set(osc.loopLength, loopLengthIndex / 18.0f);
    }

    // Speed type 0.5 selects fixed mode, where speed 0 gives 0.02 Hz and speed 1 gives 5242.88 Hz
    // in the tests below.
    void setFixed(float speed)
    {
        set(osc.speedType, 0.5f);
        set(osc.speed, speed);
    }

    const float* out() const { return osc.output->getChannel(0); }
    // Recovers the level from a marker sample; for example, 200123 gives level 2.
    int levelOf(float sample) const { return (int) (sample / 100000.0f); }
};

// The frequency in Hz that the level test uses as its boundary case still playing level 0.
constexpr double levelZeroLimit = 5.38330078125;
} // namespace

TEST_F(OscTest, QuarterNoteAt120BpmRunsAtTwoHertz)
{
    setBeat(6); // "1/4"
    osc.process(maxBlockLength);

    // Index 6 is a loop of one quarter note, so at the default 120 bpm it runs at 2 Hz. It
    // advances 2 * 8192 / 44100 = 0.3715 table samples per output sample.
    EXPECT_EQ(osc.getFrequency(), 2.0);
    EXPECT_NEAR(osc.getIncrement(), 0.3715, 1e-4);
    EXPECT_EQ(osc.getLevel(), 0);
    // With song position 0 the phase starts at 0, so sample 0 reads level 0, index 0. At sample
    // 511 the phase is 511 * 0.3715 = 189.8, which reads index 189.
    EXPECT_EQ(out()[0], 0.0f);
    EXPECT_EQ(out()[511], std::floor(511 * 2.0 * 8192.0 / 44100.0)); // no interpolation: the sample below
    EXPECT_TRUE(osc.output->isActive());
}

TEST_F(OscTest, EveryLoopLengthGivesItsRateAndPhase)
{
    const int32_t lengths[18] = { 1, 2, 4, 8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 392, 512, 1024, 2048, 4096 };
    for (int index = 0; index < 18; ++index)
    {
        SCOPED_TRACE(index);
        setBeat(index);
        math.songPosition = lengths[index] / 128.0; // a quarter of the period, in quarter notes
        osc.process(0);
        // A period is length / 32 quarter notes. Index 6, with length 32, is one quarter note and
        // gives 120 / (32 * 1.875) = 2 Hz at 120 bpm.
        EXPECT_DOUBLE_EQ(osc.getFrequency(), 120.0 / (lengths[index] * 1.875));
        // A position of a quarter of the period puts the phase at 8192 / 4 = 2048.
        EXPECT_EQ(osc.getPhase(), 2048.0);
    }
}

TEST_F(OscTest, PhaseFollowsTheSongPositionAndTime)
{
    struct Case
    {
        const char* name;
        int speedType;
        int loopLength;
        float speed;
        double position, time;
        double phase;
    };
    // The phase is the fraction of the period times 8192. 1 Bar is 4 quarter notes, so 2.0 gives
    // 4096, 29.0 wraps to 1.0 and gives 2048, and -0.5 wraps to 3.5 and gives 7168. Fixed speed 0
    // has a 50 s period, so 12.5 s gives 2048 and -12.5 s wraps to 37.5 s, giving 6144.
    const Case cases[] = {
        { "1 Bar at 2.0 quarter notes", beat, 10, 0.0f, 2.0, 0.0, 4096.0 },
        { "1 Bar, several bars on", beat, 10, 0.0f, 4.0 * 7 + 1.0, 0.0, 2048.0 },
        { "3 Bars: 12.25 quarter notes a period", beat, 13, 0.0f, 12.25 * 3 + 12.25 / 2, 0.0, 4096.0 },
        { "pre-roll wraps into the period", beat, 10, 0.0f, -0.5, 0.0, 7168.0 },
        { "Fixed 0.02 Hz after 12.5 s", fixed, 0, 0.0f, 0.0, 12.5, 2048.0 },
        { "Fixed before the song start", fixed, 0, 0.0f, 0.0, -12.5, 6144.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.speedType == beat ? setBeat(c.loopLength) : setFixed(c.speed);
        math.songPosition = c.position;
        math.songTime = c.time;
        // process(0) writes no samples but recomputes the phase from the transport.
        osc.process(0);
        EXPECT_NEAR(osc.getPhase(), c.phase, 1e-9);
    }
}

TEST_F(OscTest, FrequencyChoosesTheLevel)
{
    struct Case
    {
        const char* name;
        int speedType;
        double tempo; // Beat "1/128": f = tempo / 1.875
        float speed;
        double frequency; // 0: not checked
        int level;
    };
    // Loop index 0 gives a frequency of tempo / 1.875, so each beat case sets the tempo needed to
    // reach a chosen frequency.
    const Case cases[] = {
        { "Fixed speed 0", fixed, 120.0, 0.0f, 0.02, 0 },
        { "Fixed speed 1", fixed, 120.0, 1.0f, 5242.88, 9 },
        { "tempo 0 holds still", beat, 0.0, 0.0f, 0.0, 0 },
        { "just below the limit", beat, 5.383 * 1.875, 0.0f, 0.0, 0 },
        { "at the limit", beat, levelZeroLimit * 1.875, 0.0f, 0.0, 0 },
        { "10.77 Hz", beat, 10.77 * 1.875, 0.0f, 0.0, 1 },
        { "25 Hz", beat, 25.0 * 1.875, 0.0f, 25.0, 2 },
        { "far above the top", beat, 20000.0, 0.0f, 0.0, 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.speedType == beat ? setBeat(0) : setFixed(c.speed);
        math.tempo = c.tempo;
        osc.process(4);
        if (c.frequency != 0.0)
        {
            EXPECT_NEAR(osc.getFrequency(), c.frequency, 1e-9);
        }
        EXPECT_EQ(osc.getLevel(), c.level);
        // The marker in sample 0 shows that the level reported is also the one actually read.
        EXPECT_EQ(levelOf(out()[0]), c.level);
    }
    // The last case sits at the top level, yet its increment still follows the full 20000 / 1.875
    // Hz times 8192 / 44100.
    EXPECT_DOUBLE_EQ(osc.getIncrement(), 20000.0 / 1.875 * 8192.0 / 44100.0);
}

TEST_F(OscTest, InterpolationModesReadTheChosenLevel)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // Random data replaces the markers in all five tables, so each formula is checked against
    // arbitrary values.
    for (auto* table : source.tables)
        for (int32_t i = 0; i < waveLevelsLength; ++i)
            table->getChannel(0)[i] = value(random);

    // 25 Hz plays level 2 (stride 4); the chunk starts at 90 % of the period and wraps.
    setBeat(0);
    math.tempo = 25.0 * 1.875;
    // Loop index 0 has a period of 1/32 quarter note, so this position is 0.9 of the period, phase
    // 7372.8.
    math.songPosition = 0.9 / 32.0;
    // Level 2 is a quarter of a period long, so each of its samples spans 4 phase units.
    const int32_t stride = 4, offset = math.levelOffset[2];
    const double increment = 25.0 * 8192.0 / 44100.0;

    // An odd length: the samples read in pairs and the last one alone must all follow the formula.
    const int32_t n = maxBlockLength - 1;
    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE(mode);
        setInterpolation(mode);
        {
            test::AllocationGuard guard;
            // The guard counts heap allocations during process, and none are allowed while
            // rendering.
            osc.process(n);
            EXPECT_EQ(guard.count(), 0);
        }
        ASSERT_EQ(osc.getLevel(), 2);

        // Starting at 7372.8 and advancing about 4.64 per sample, the 511 samples cover about 2373
        // phase units, so the phase wraps exactly once.
        double phase = std::fmod(0.9 * 8192.0, 8192.0);
        int wrapped = 0, wrong = 0;
        for (int s = 0; s < n; ++s)
        {
            const double t = phase / stride;
            const auto i = (int32_t) t;
            const double u = t - i;
            auto at = [&](int table) { return (double) source.tables[table]->getChannel(0)[offset + i]; };
            // Mode 0 reads the level sample, mode 1 adds slope * u, and mode 2 adds a cubic in u
            // in Horner form. The double result rounded to float must equal the output exactly.
            const double expected = mode == 0 ? at(0)
                                  : mode == 1 ? at(1) * u + at(0)
                                              : ((at(2) * u + at(3)) * u + at(4)) * u + at(0);
            wrong += out()[s] != (float) expected;
            phase += increment;
            if (phase >= 8192.0)
            {
                phase -= 8192.0;
                ++wrapped;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(wrapped, 1);
    }
}

TEST_F(OscTest, ConsecutiveChunksJoinWithoutAStep)
{
    for (int speedType : { beat, fixed })
    {
        SCOPED_TRACE(speedType);
        speedType == beat ? setBeat(3) : setFixed(0.4f);
        // A non-zero position and time keep the first chunk from starting at phase 0.
        math.songPosition = 3.3;
        math.songTime = 1.7;
        for (int chunk = 0; chunk < 4; ++chunk)
        {
            osc.process(maxBlockLength);
            const double phaseAtEnd = osc.getPhase();
            // advance moves the transport by the rendered length. process(0) then recomputes the
            // phase from the transport alone, and it must equal the phase the chunk ended on.
            math.advance(maxBlockLength);
            osc.process(0);
            EXPECT_NEAR(osc.getPhase(), phaseAtEnd, 1e-6);
        }
    }
}

TEST_F(OscTest, EnableSwitchesTheOutputAndItsFlag)
{
    setBeat(6);
    // At index 6 a period is one quarter note, so position 0.1 starts the phase at 819.2. The
    // samples read sit around index 819 and never equal the marker 7.0, so any write is visible.
    math.songPosition = 0.1;
    auto fillWithMarker = [&] { std::fill_n(osc.output->getChannel(0), maxBlockLength, 7.0f); };

    struct Case
    {
        float enable;
        bool flagBefore;
        bool writes;
        bool flagAfter;
    };
    // Enable is truncated to a whole number. 0 turns the output off and clears its flag, 1 writes
    // and sets the flag, and any other value, such as 2, leaves both samples and flag as they
    // were.
    const Case cases[] = {
        { 0.0f, true, false, false },
        { 0.7f, true, false, false }, // truncates to 0
        { 2.0f, true, false, true },  // neither on nor off: untouched
        { 2.0f, false, false, false },
        { 1.0f, false, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.enable);
        set(osc.enable, c.enable);
        fillWithMarker();
        osc.output->setActive(c.flagBefore);
        osc.process(16);
        EXPECT_EQ(out()[0] != 7.0f, c.writes);
        EXPECT_EQ(out()[15] != 7.0f, c.writes);
        // Sample 16 lies past the 16 processed samples and keeps the marker in every case.
        EXPECT_EQ(out()[16], 7.0f);
        EXPECT_EQ(osc.output->isActive(), c.flagAfter);
    }
}

TEST_F(OscTest, EmptyChunkOnlyRecomputesThePhase)
{
    // 1 Bar is four quarter notes, so position 1.0 is a quarter period, phase 2048.
    setBeat(10);
    std::fill_n(osc.output->getChannel(0), maxBlockLength, 7.0f);
    math.songPosition = 1.0;
    osc.process(0);
    EXPECT_EQ(osc.getPhase(), 2048.0);
    // An empty chunk writes no samples, yet the flag reads active afterwards.
    EXPECT_EQ(out()[0], 7.0f);
    EXPECT_TRUE(osc.output->isActive());
}
