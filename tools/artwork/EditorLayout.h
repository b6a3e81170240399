#pragma once

// Where the editor places its controls over the background (top-left corners in the 959 x 471
// window). The background frames its sections around these, and the preview puts the strips here.

#include <array>

namespace veld::artwork::layout
{
struct Point
{
    int x, y;
};

constexpr int width = 959;
constexpr int height = 471;

// The wave view is drawn by the editor at run time; the picture leaves it a plain field.
constexpr int waveX = 29, waveY = 21, waveWidth = 917, waveHeight = 187;
constexpr Point visibleWaveSwitch { 11, 26 };
constexpr int toolbarY = 209;
constexpr std::array<int, 22> toolbarX { 425, 446, 479, 500, 533, 554, 575, 596, 617, 638, 671,
                                         692, 713, 734, 755, 776, 797, 818, 851, 872, 893, 914 };

// Filters: f = 0, 1. Knob units are placed 3 pixels left of the knob itself.
constexpr int filterPitch = 87;
constexpr Point filterTypeMenu { 170, 249 };
constexpr std::array<int, 4> filterKnobX { 27, 86, 145, 204 };
constexpr int filterKnobY = 270;
constexpr Point routingMenu { 185, 416 };

// LFOs: n = 0 .. 3, two columns and two rows.
constexpr std::array<Point, 4> lfoOrigin { Point { 0, 0 }, Point { 146, 0 }, Point { 0, 93 }, Point { 146, 93 } };
constexpr Point lfoWaveMenu { 293, 254 };
constexpr Point lfoShowWaveButton { 357, 253 };
constexpr Point lfoSpeedTypeMenu { 293, 279 };
constexpr Point lfoLoopLengthMenu { 293, 304 };
constexpr Point lfoSpeedKnob { 379, 250 };
// The centre of the dot in the LFO's colour after its caption (its play position in the wave view
// has the same colour).
constexpr Point lfoMarkOffset { 46, 9 };
constexpr int lfoSectionTop = 237, lfoSectionLeft = 285;
constexpr Point lfoMarkCentre(int n)
{
    return { lfoSectionLeft + lfoOrigin[(size_t) n].x + lfoMarkOffset.x, lfoSectionTop + lfoOrigin[(size_t) n].y + lfoMarkOffset.y };
}

// Modulation matrix: rows LFO 1 .. 4, columns Cut, Res, Pan, Vol of both filters, then master.
constexpr std::array<int, 4> matrixRowY { 273, 288, 303, 318 };
constexpr std::array<int, 10> matrixColumnX { 632, 657, 682, 707, 741, 766, 791, 816, 850, 875 };
constexpr int matrixCellWidth = 30, matrixCellHeight = 11;

// Bottom bar and the information line.
constexpr Point interpolationMenu { 47, 449 };
constexpr Point masterPanDisplay { 795, 447 };
// The editor's zoom: three segments of 34 points.
constexpr Point zoomControl { 262, 449 };
constexpr int zoomWidth = 102, zoomHeight = 16;
constexpr int masterPanWidth = 25;
constexpr Point masterVolumeDisplay { 907, 447 };
constexpr int masterVolumeWidth = 40;
constexpr int masterDisplayHeight = 16;
constexpr int infoX = 598, infoY = 373, infoWidth = 283, infoHeight = 46;
constexpr Point logo { 881, 389 };
constexpr int logoWidth = 61, logoHeight = 33;

// Knob units: knob 33 x 33, caption and value below it.
constexpr int knobSize = 33;
} // namespace veld::artwork::layout
