#include "processor/FactoryPrograms.h"

#include "processor/DocumentFormat.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <initializer_list>
#include <juce_core/juce_core.h>
#include <utility>
#include <vector>

namespace veld
{

namespace
{

// ---------------------------------------------------------------------------------------------
// What a program holds, in the units a sound designer works in. Every field starts at the value
// of "Init"; a program only states what it changes.
// ---------------------------------------------------------------------------------------------

// One point of a drawn wave. x is the position in the period (0 ... just below 1), y the level
// (0 bottom, 0.5 the LFO's zero line, 1 top). A sharp point is a corner the line passes through,
// a soft one only pulls the line towards it, a medium one lies in between.
struct Point
{
    float x;
    float y;
    PointType type;
};

// A wave of at most 20 points (the format of the factory data holds 20 per wave).
using Shape = std::vector<Point>;

constexpr PointType soft = PointType::soft;
constexpr PointType medium = PointType::medium;
constexpr PointType sharp = PointType::sharp;

// The last position a point can take.
constexpr float periodEnd = 8191.0f / 8192.0f;

struct FilterSettings
{
    FilterType type = FilterType::off;
    float cutoff = 0.0f;    // 0 ... 1: 50 Hz × 2^(8.5 × cutoff), 0.5 is about 950 Hz
    float resonance = 0.0f; // 0 ... 1
    float volume = 0.25f;   // parallel routing only: 0.5 is unity gain
    float pan = 0.5f;       // parallel routing only: 0 left, 0.5 centre, 1 right
};

struct LfoSettings
{
    LfoWave wave = LfoWave::off;
    LoopLength loopLength = LoopLength::bar1;
    SpeedType speedType = SpeedType::beat;
    float speed = 0.0f; // "Fixed" only: 0.02 Hz × 2^(18 × speed)

    // Bipolar depths, -1 ... 1, 0 for none. A cutoff or resonance is scaled by (1 + depth × LFO);
    // a pan position moves by depth × LFO, so 1 sweeps the full width.
    float toCutoff1 = 0.0f;
    float toResonance1 = 0.0f;
    float toCutoff2 = 0.0f;
    float toResonance2 = 0.0f;
    float toPan = 0.0f;
    float toFilter1Pan = 0.0f;
    float toFilter2Pan = 0.0f;

    // Volume depths, 0 ... 1, 0 for none: the gain is scaled by (1 + depth × LFO). With depth 1, a
    // wave at its zero line leaves the level alone and at the bottom silences it.
    float toVolume = 0.0f;
    float toFilter1Volume = 0.0f;
    float toFilter2Volume = 0.0f;
};

struct FactoryProgram
{
    FilterSettings filter1 { FilterType::off, 0.0f, 0.0f, 0.25f, 0.0f };
    FilterSettings filter2 { FilterType::off, 0.0f, 0.0f, 0.25f, 1.0f };
    FilterRouting routing = FilterRouting::serial;
    LfoSettings lfo1, lfo2, lfo3, lfo4;
    Interpolation interpolation = Interpolation::linear;
    float masterVolume = 0.5f; // 0.5 is unity gain, 1 is +6 dB
    float masterPan = 0.5f;
    int32_t visibleWave = 1; // the wave the editor shows first, 1 ... 10
    Shape wave1, wave2, wave3, wave4, wave5, wave6, wave7, wave8, wave9, wave10;
};

// ---------------------------------------------------------------------------------------------
// Shapes that recur.
// ---------------------------------------------------------------------------------------------

// A smooth wave between the bottom (at the start of the period) and the top (half-way).
const Shape smooth { { 0.0f, 0.0f, medium }, { 0.5f, 1.0f, medium } };

// A sine-like swing that starts at the zero line and goes up first.
const Shape swing { { 0.0f, 0.5f, sharp }, { 0.25f, 1.0f, medium }, { 0.5f, 0.5f, sharp }, { 0.75f, 0.0f, medium } };

// Straight from the bottom at the start of the period to the top half-way and back.
const Shape triangle { { 0.0f, 0.0f, sharp }, { 0.5f, 1.0f, sharp } };

// Rises across the period and falls back in its last moment.
Shape rampUp(float fall) { return { { 0.0f, 0.0f, sharp }, { 1.0f - fall, 1.0f, sharp } }; }

// Falls across the period and rises back in its last moment.
Shape rampDown(float rise) { return { { 0.0f, 1.0f, sharp }, { 1.0f - rise, 0.0f, sharp } }; }

// Levels held for chosen widths of the period (the widths add up to 1); each change of level takes
// `edge` of the period, so that a jump does not click.
Shape blocks(std::initializer_list<std::pair<float, float>> widthsAndLevels, float edge)
{
    Shape shape;
    float start = 0.0f;

    for (const auto& [width, level] : widthsAndLevels)
    {
        shape.push_back({ start, level, sharp });
        shape.push_back({ std::min(start + width - edge, periodEnd), level, sharp });
        start += width;
    }

    return shape;
}

// Levels held for equal parts of the period.
Shape steps(std::initializer_list<float> levels, float edge)
{
    Shape shape;
    const float width = 1.0f / (float) levels.size();
    int32_t i = 0;

    for (float level : levels)
    {
        const float start = width * (float) i++;
        shape.push_back({ start, level, sharp });
        shape.push_back({ std::min(start + width - edge, periodEnd), level, sharp });
    }

    return shape;
}

// A volume gate from a pattern of equal steps: 'x' plays (the zero line, which leaves the level
// alone at depth 1) and '-' is silent (the bottom). Each run of 'x' fades in and out over `fade`
// of the period. Four points per run: at most five runs.
Shape gate(const char* pattern, float fade)
{
    Shape shape;
    const auto length = (int32_t) std::char_traits<char>::length(pattern);
    const float width = 1.0f / (float) length;

    for (int32_t i = 0; i < length;)
    {
        if (pattern[i] != 'x')
        {
            ++i;
            continue;
        }

        int32_t end = i;
        while (end < length && pattern[end] == 'x')
            ++end;

        const float start = width * (float) i;
        const float stop = std::min(width * (float) end, periodEnd);
        shape.push_back({ start, 0.0f, sharp });
        shape.push_back({ start + fade, 0.5f, sharp });
        shape.push_back({ stop - fade, 0.5f, sharp });
        shape.push_back({ stop, 0.0f, sharp });
        i = end;
    }

    return shape;
}

// A volume duck on each period: down to the bottom at the start, back to the zero line with a fast
// release that eases out, and a short slope into the next duck so that it does not click.
const Shape duck { { 0.0f, 0.0f, sharp }, { 0.15f, 0.45f, soft }, { 0.55f, 0.5f, sharp }, { 0.995f, 0.5f, sharp } };

// ---------------------------------------------------------------------------------------------
// The programs, in the order of the host's program list.
// ---------------------------------------------------------------------------------------------

struct FactoryEntry
{
    const char* name; // written as is into the 24 name bytes
    void (*design)(FactoryProgram&);
};

const FactoryEntry factoryTable[] = {
    // A warm low-pass that opens and closes over two bars while a quarter-note wah keeps it moving.
    { "Make A Move",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.55f;
          p.filter1.resonance = 0.45f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::bars2;
          p.lfo1.toCutoff1 = 0.45f;
          p.lfo2.wave = LfoWave::wave1;
          p.lfo2.loopLength = LoopLength::quarter;
          p.lfo2.toCutoff1 = 0.15f;
          p.lfo2.toResonance1 = 0.3f;
          p.wave1 = smooth;
      } },

    // Separator in the host's program list.
    { "-------- BASICS --------", [](FactoryProgram&) {} },

    // A plain 12 dB low-pass to play by hand or automate.
    { "Simple Low-Pass",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.6f;
          p.filter1.resonance = 0.3f;
      } },

    // A hard pump on every beat: the volume drops at the beat and swells back within half a beat.
    { "Sidechain 1",
      [](FactoryProgram& p)
      {
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::quarter;
          p.lfo1.toVolume = 0.9f;
          p.wave1 = duck;
      } },

    // A rounder pump on every beat in which the bass ducks deepest: a high-pass jumps up on the beat.
    { "Sidechain 2",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::hp12;
          p.filter1.cutoff = 0.22f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::quarter;
          p.lfo1.toVolume = 0.6f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::quarter;
          p.lfo2.toCutoff1 = 1.0f;
          p.wave1 = { { 0.0f, 0.1f, sharp }, { 0.3f, 0.45f, soft }, { 0.8f, 0.5f, sharp }, { 0.99f, 0.5f, sharp } };
          p.wave2 = { { 0.0f, 1.0f, sharp }, { 0.2f, 0.05f, soft }, { 0.6f, 0.0f, sharp }, { 0.99f, 0.0f, sharp } };
      } },

    // The sound sweeps from hard left to hard right in the first half bar and back in the second.
    { "Left To Right",
      [](FactoryProgram& p)
      {
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toPan = 1.0f;
          p.wave1 = triangle;
      } },

    // A resonant low-pass that opens from dark to bright over every bar.
    { "Filter Ramp Up",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.6f;
          p.filter1.resonance = 0.55f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toCutoff1 = 0.58f;
          p.wave1 = rampUp(0.005f);
      } },

    // A resonant low-pass that closes from bright to dark over every bar.
    { "Fitler Ramp Down",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.6f;
          p.filter1.resonance = 0.55f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toCutoff1 = 0.58f;
          p.wave1 = rampDown(0.005f);
      } },

    // A smooth eighth-note tremolo, loudest on the beat.
    { "Tremolo",
      [](FactoryProgram& p)
      {
          p.masterVolume = 0.35f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::note8th;
          p.lfo1.toVolume = 0.5f;
          p.wave1 = { { 0.0f, 1.0f, medium }, { 0.5f, 0.0f, medium } };
      } },

    // Separator in the host's program list.
    { "-------- ADVANCED ------", [](FactoryProgram&) {} },

    // Call and response: a dark low-pass plays the first half bar, a bright high-pass answers.
    { "Q And A 1",
      [](FactoryProgram& p)
      {
          p.routing = FilterRouting::parallel;
          p.filter1 = { FilterType::lp12, 0.45f, 0.55f, 0.5f, 0.35f };
          p.filter2 = { FilterType::hp12, 0.7f, 0.55f, 0.5f, 0.65f };
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toFilter1Volume = 1.0f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.toFilter2Volume = 1.0f;
          p.wave1 = gate("x-", 0.01f);
          p.wave2 = gate("-x", 0.01f);
      } },

    // Faster call and response across the stereo field, each voice opening up over its beat.
    { "Q And A 2",
      [](FactoryProgram& p)
      {
          p.routing = FilterRouting::parallel;
          p.filter1 = { FilterType::lp24, 0.5f, 0.45f, 0.5f, 0.3f };
          p.filter2 = { FilterType::hp12, 0.62f, 0.6f, 0.5f, 0.7f };
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::half;
          p.lfo1.toFilter1Volume = 1.0f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::half;
          p.lfo2.toFilter2Volume = 1.0f;
          p.lfo3.wave = LfoWave::wave3;
          p.lfo3.loopLength = LoopLength::quarter;
          p.lfo3.toCutoff1 = 0.3f;
          p.lfo3.toCutoff2 = 0.25f;
          p.wave1 = gate("x-", 0.02f);
          p.wave2 = gate("-x", 0.02f);
          p.wave3 = rampUp(0.02f);
      } },

    // A pendulum: the sound swings from side to side, brighter at the ends and darker in the middle.
    { "The Pendular",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.62f;
          p.filter1.resonance = 0.25f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toPan = 0.85f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::half;
          p.lfo2.toCutoff1 = 0.3f;
          p.wave1 = swing;
          p.wave2 = { { 0.0f, 0.0f, sharp }, { 0.5f, 1.0f, medium } };
      } },

    // A low-pass and a high-pass copy of the sound trade sides over every bar.
    { "Filter Left Right",
      [](FactoryProgram& p)
      {
          p.routing = FilterRouting::parallel;
          p.filter1 = { FilterType::lp12, 0.5f, 0.45f, 0.5f, 0.5f };
          p.filter2 = { FilterType::hp12, 0.62f, 0.45f, 0.5f, 0.5f };
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toFilter1Pan = 1.0f;
          p.lfo1.toFilter2Pan = -1.0f;
          p.wave1 = swing;
      } },

    // The bass pumps on the beat and the highs answer on the off-beat; the middle is cut away.
    { "Bottom And Highs 1",
      [](FactoryProgram& p)
      {
          p.routing = FilterRouting::parallel;
          p.filter1 = { FilterType::lp24, 0.35f, 0.3f, 0.5f, 0.5f };
          p.filter2 = { FilterType::hp12, 0.68f, 0.3f, 0.5f, 0.5f };
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::quarter;
          p.lfo1.toFilter1Volume = 0.85f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::quarter;
          p.lfo2.toFilter2Volume = 1.0f;
          p.wave1 = duck;
          p.wave2 = { { 0.0f, 0.0f, sharp }, { 0.45f, 0.0f, sharp }, { 0.5f, 0.5f, sharp }, { 0.7f, 0.25f, soft }, { 0.95f, 0.0f, sharp } };
      } },

    // A steady bass in the centre while the highs bounce between the speakers and slowly shimmer.
    { "Bottom And Highs 2",
      [](FactoryProgram& p)
      {
          p.routing = FilterRouting::parallel;
          p.filter1 = { FilterType::lp12, 0.4f, 0.2f, 0.5f, 0.5f };
          p.filter2 = { FilterType::hp12, 0.7f, 0.4f, 0.5f, 0.5f };
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::half;
          p.lfo1.toFilter2Pan = 1.0f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::bars2;
          p.lfo2.toCutoff2 = 0.15f;
          p.wave1 = triangle;
          p.wave2 = smooth;
      } },

    // The sound chopped into a sixteenth-note stutter, each piece with a colour of its own.
    { "Small Pieces",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.7f;
          p.filter1.resonance = 0.5f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toVolume = 1.0f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.toCutoff1 = 0.3f;
          p.wave1 = gate("xx-x--xx-xx--x--", 0.006f);
          p.wave2 = steps({ 0.7f, 0.3f, 0.9f, 0.5f, 0.2f, 0.8f, 0.4f, 1.0f }, 0.004f);
      } },

    // A sixteenth-note trance gate through a low-pass that sweeps slowly over two bars.
    { "Gated LP",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.6f;
          p.filter1.resonance = 0.55f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::half;
          p.lfo1.toVolume = 1.0f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::bars2;
          p.lfo2.toCutoff1 = 0.4f;
          p.wave1 = gate("xx-xx-x-", 0.01f);
          p.wave2 = smooth;
      } },

    // A step sequencer on the cutoff: a resonant low-pass jumps to a new setting on every eighth.
    { "Filter Steps",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.5f;
          p.filter1.resonance = 0.6f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toCutoff1 = 0.7f;
          p.wave1 = steps({ 0.2f, 0.6f, 0.35f, 0.9f, 0.5f, 0.75f, 0.3f, 1.0f }, 0.004f);
      } },

    // The top end turned into a shaker: accented and ghost sixteenths drifting in the stereo field.
    { "Shakers",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::hp12;
          p.filter1.cutoff = 0.66f;
          p.filter1.resonance = 0.35f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::note8th;
          p.lfo1.toVolume = 1.0f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::dottedQuarter;
          p.lfo2.toPan = 0.35f;
          p.wave1 = { { 0.0f, 0.5f, sharp }, { 0.15f, 0.15f, soft }, { 0.45f, 0.02f, sharp },
                      { 0.5f, 0.3f, sharp }, { 0.65f, 0.1f, soft }, { 0.97f, 0.0f, sharp } };
          p.wave2 = triangle;
      } },

    // A low-pass that breathes over eight bars while the sound drifts gently across the stereo field.
    { "Slow Move",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.6f;
          p.filter1.resonance = 0.4f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::bars8;
          p.lfo1.toCutoff1 = 0.45f;
          p.lfo2.wave = LfoWave::wave1;
          p.lfo2.loopLength = LoopLength::bars4;
          p.lfo2.toPan = 0.25f;
          p.wave1 = smooth;
      } },

    // A squelchy resonant low-pass snapped open on every sixteenth, its range swept over two bars.
    { "Acid",
      [](FactoryProgram& p)
      {
          p.masterVolume = 0.35f;
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.42f;
          p.filter1.resonance = 0.8f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::note16th;
          p.lfo1.toCutoff1 = 0.45f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::bars2;
          p.lfo2.toCutoff1 = 0.3f;
          p.wave1 = { { 0.0f, 1.0f, sharp }, { 0.2f, 0.25f, soft }, { 0.8f, 0.05f, sharp }, { 0.97f, 0.0f, sharp } };
          p.wave2 = triangle;
      } },

    // Two notches in series sweeping slowly together: a deep, phaser-like hollow.
    { "Bandstop",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::notch12;
          p.filter1.cutoff = 0.5f;
          p.filter1.resonance = 0.2f;
          p.filter2.type = FilterType::notch12;
          p.filter2.cutoff = 0.66f;
          p.filter2.resonance = 0.2f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::bars2;
          p.lfo1.toCutoff1 = 0.4f;
          p.lfo1.toCutoff2 = 0.3f;
          p.wave1 = smooth;
      } },

    // Separator in the host's program list.
    { "-------- WEIRD --------", [](FactoryProgram&) {} },

    // Soft swells on dotted quarters that float across the stereo field under a drifting low-pass.
    { "Ambient Gate",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.72f;
          p.filter1.resonance = 0.3f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::dottedQuarter;
          p.lfo1.toVolume = 0.85f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::bars4;
          p.lfo2.toPan = 0.5f;
          p.lfo3.wave = LfoWave::wave2;
          p.lfo3.loopLength = LoopLength::bars8;
          p.lfo3.toCutoff1 = 0.2f;
          p.wave1 = { { 0.0f, 0.0f, soft }, { 0.3f, 0.5f, medium }, { 0.6f, 0.45f, soft }, { 0.85f, 0.05f, soft } };
          p.wave2 = smooth;
      } },

    // Resonant peaks that jump to random places: one random step wave drives both filters and
    // their resonance at four different lengths, so the pattern seldom repeats.
    { "Random Peaks",
      [](FactoryProgram& p)
      {
          p.masterVolume = 0.35f;
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.6f;
          p.filter1.resonance = 0.72f;
          p.filter2.type = FilterType::hp12;
          p.filter2.cutoff = 0.42f;
          p.filter2.resonance = 0.66f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.toCutoff1 = 0.35f;
          p.lfo2.wave = LfoWave::wave1;
          p.lfo2.loopLength = LoopLength::threeQuarters;
          p.lfo2.toCutoff2 = 0.35f;
          p.lfo3.wave = LfoWave::wave1;
          p.lfo3.loopLength = LoopLength::bars1_5;
          p.lfo3.toResonance1 = 0.12f;
          p.lfo4.wave = LfoWave::wave1;
          p.lfo4.loopLength = LoopLength::half;
          p.lfo4.toResonance2 = 0.12f;
          p.wave1 = steps({ 0.55f, 0.1f, 0.85f, 0.3f, 0.95f, 0.45f, 0.05f, 0.7f }, 0.004f);
      } },

    // The music stops and goes again in a two-bar pattern of breaks.
    { "Stop'n'Go",
      [](FactoryProgram& p)
      {
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::bars2;
          p.lfo1.toVolume = 1.0f;
          p.wave1 = gate("xxxxxxxxxx--xxxxxxxx--xx--xxx---", 0.003f);
      } },

    // The sound taken apart: a low-pass and the pan jump on dotted eighths against a sixteenth-note
    // chop that thins each piece out as it fades.
    { "Deconstruct",
      [](FactoryProgram& p)
      {
          p.visibleWave = 2;
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.65f;
          p.filter1.resonance = 0.6f;
          p.filter2.type = FilterType::hp12;
          p.filter2.cutoff = 0.3f;
          p.filter2.resonance = 0.5f;
          p.lfo1.wave = LfoWave::wave2;
          p.lfo1.loopLength = LoopLength::dotted8th;
          p.lfo1.toCutoff1 = 0.5f;
          p.lfo1.toPan = 0.6f;
          p.lfo2.wave = LfoWave::wave3;
          p.lfo2.loopLength = LoopLength::note16th;
          p.lfo2.toVolume = 0.7f;
          p.lfo2.toCutoff2 = -0.8f;
          p.wave2 = blocks({ { 0.15f, 0.9f }, { 0.1f, 0.2f }, { 0.3f, 0.6f }, { 0.2f, 0.05f }, { 0.25f, 0.75f } }, 0.01f);
          p.wave3 = { { 0.0f, 0.5f, sharp }, { 0.85f, 0.15f, sharp }, { 0.9f, 0.0f, sharp }, { 0.97f, 0.0f, sharp } };
      } },

    // A low-pass whose resonance builds up to a whistle over every half bar.
    { "Resonance 1",
      [](FactoryProgram& p)
      {
          p.masterVolume = 0.4f;
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.55f;
          p.filter1.resonance = 0.45f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::half;
          p.lfo1.toResonance1 = 0.9f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::bars2;
          p.lfo2.toCutoff1 = 0.25f;
          p.wave1 = rampUp(0.03f);
          p.wave2 = smooth;
      } },

    // A high-pass that rings on every eighth note while its pitch wanders over four bars.
    { "Resonance2",
      [](FactoryProgram& p)
      {
          p.masterVolume = 0.4f;
          p.filter1.type = FilterType::hp12;
          p.filter1.cutoff = 0.62f;
          p.filter1.resonance = 0.5f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::note8th;
          p.lfo1.toResonance1 = 0.7f;
          p.lfo2.wave = LfoWave::wave2;
          p.lfo2.loopLength = LoopLength::bars4;
          p.lfo2.toCutoff1 = 0.3f;
          p.wave1 = { { 0.0f, 1.0f, sharp }, { 0.25f, 0.2f, soft }, { 0.9f, 0.0f, sharp } };
          p.wave2 = smooth;
      } },

    // The cutoff traces a city skyline of towers over two bars while the pan follows it in 6/4.
    { "Skyline",
      [](FactoryProgram& p)
      {
          p.filter1.type = FilterType::lp12;
          p.filter1.cutoff = 0.5f;
          p.filter1.resonance = 0.55f;
          p.filter2.type = FilterType::hp6;
          p.filter2.cutoff = 0.25f;
          p.lfo1.wave = LfoWave::wave1;
          p.lfo1.loopLength = LoopLength::bars2;
          p.lfo1.toCutoff1 = 0.7f;
          p.lfo2.wave = LfoWave::wave1;
          p.lfo2.loopLength = LoopLength::bars1_5;
          p.lfo2.toPan = 0.4f;
          p.wave1 = blocks({ { 0.1f, 0.15f }, { 0.06f, 0.7f }, { 0.04f, 0.5f }, { 0.12f, 0.95f }, { 0.08f, 0.3f },
                             { 0.1f, 0.8f }, { 0.05f, 0.6f }, { 0.15f, 1.0f }, { 0.1f, 0.4f }, { 0.2f, 0.1f } },
                           0.004f);
      } },

    // A clean start: both filters off, every LFO off, every wave empty. The trace of LFO 3 on the
    // volume has always been part of it and does nothing while LFO 3 is off.
    { "Init", [](FactoryProgram& p) { p.lfo3.toVolume = 0.005f; } },
};

static_assert(std::size(factoryTable) == (size_t) DocumentFormat::programCount);

// ---------------------------------------------------------------------------------------------
// Writing a program as a version-4 record: discrete parameters as step indices, bipolar depths
// around 0.5, and points 1 ... 20 of every wave.
// ---------------------------------------------------------------------------------------------

template <typename Choice>
float stepOf(Choice choice)
{
    return (float) static_cast<int32_t>(choice);
}

float bipolar(float depth) { return 0.5f + 0.5f * depth; }

void writeRecord(uint8_t* record, const char* name, const FactoryProgram& program)
{
    using namespace ParameterIndex;
    constexpr int32_t storedPoints = 20;

    DocumentFormat::writeInt32(record, FactoryPrograms::version);
    const auto nameLength = std::char_traits<char>::length(name);
    jassert(nameLength <= DocumentFormat::nameSize);
    std::memcpy(record + DocumentFormat::nameOffset, name, std::min(nameLength, DocumentFormat::nameSize));

    auto set = [record](int32_t index, float value)
    {
        jassert(value >= 0.0f && value <= 1.0f);
        DocumentFormat::writeValue(record, index, value);
    };

    const FilterSettings* filters[] = { &program.filter1, &program.filter2 };
    for (int32_t f = 0; f < 2; ++f)
    {
        set(filterCutoff(f), filters[f]->cutoff);
        set(filterRes(f), filters[f]->resonance);
        set(filterType(f), stepOf(filters[f]->type));
        set(filterPan(f), filters[f]->pan);
        set(filterVol(f), filters[f]->volume);
    }

    const LfoSettings* lfos[] = { &program.lfo1, &program.lfo2, &program.lfo3, &program.lfo4 };
    for (int32_t k = 0; k < 4; ++k)
    {
        const LfoSettings& lfo = *lfos[k];
        set(lfoWave(k), stepOf(lfo.wave));
        set(lfoLoopLength(k), stepOf(lfo.loopLength));
        set(lfoSpeedType(k), stepOf(lfo.speedType));
        set(lfoSpeed(k), lfo.speed);
        set(lfoToCut(0, k), bipolar(lfo.toCutoff1));
        set(lfoToRes(0, k), bipolar(lfo.toResonance1));
        set(lfoToCut(1, k), bipolar(lfo.toCutoff2));
        set(lfoToRes(1, k), bipolar(lfo.toResonance2));
        set(lfoToVolume(k), lfo.toVolume);
        set(lfoToPan(k), bipolar(lfo.toPan));
        set(lfoToFilterPan(0, k), bipolar(lfo.toFilter1Pan));
        set(lfoToFilterPan(1, k), bipolar(lfo.toFilter2Pan));
        set(lfoToFilterVol(0, k), lfo.toFilter1Volume);
        set(lfoToFilterVol(1, k), lfo.toFilter2Volume);
    }

    set(visibleWave, (float) (program.visibleWave - 1));
    set(interpolation, stepOf(program.interpolation));
    set(masterVolume, program.masterVolume);
    set(masterPan, program.masterPan);
    set(filterRouting, stepOf(program.routing));

    const Shape* waves[] = { &program.wave1, &program.wave2, &program.wave3, &program.wave4, &program.wave5,
                             &program.wave6, &program.wave7, &program.wave8, &program.wave9, &program.wave10 };
    for (int32_t w = 0; w < waveCount; ++w)
    {
        const Shape& shape = *waves[w];
        jassert((int32_t) shape.size() <= storedPoints);

        for (int32_t i = 0; i < std::min((int32_t) shape.size(), storedPoints); ++i)
        {
            set(wavePoint(w, i, pointX), std::clamp(shape[(size_t) i].x, 0.0f, periodEnd));
            set(wavePoint(w, i, pointY), shape[(size_t) i].y);
            set(wavePoint(w, i, pointType), pointTypeValue(shape[(size_t) i].type));
        }
    }
}

std::vector<uint8_t> buildImage()
{
    using namespace DocumentFormat;

    std::vector<uint8_t> image(FactoryPrograms::imageSize, 0);
    writeInt32(image.data(), FactoryPrograms::version);

    for (int32_t p = 0; p < programCount; ++p)
    {
        FactoryProgram program;
        factoryTable[p].design(program);
        writeRecord(image.data() + recordOffset(FactoryPrograms::version, p), factoryTable[p].name, program);
    }

    return image;
}

} // namespace

static_assert(FactoryPrograms::imageSize == DocumentFormat::documentSize(FactoryPrograms::version));

const uint8_t* FactoryPrograms::getImage()
{
    static const std::vector<uint8_t> image = buildImage();
    return image.data();
}

} // namespace veld
