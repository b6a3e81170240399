#pragma once

#include "Icons.h"
#include "Typefaces.h"

namespace veld::artwork
{
// Frames of a menu strip, in strip order. Two-frame menus use only the first two.
enum class MenuLook
{
    normal,
    hover,
    inactive,
    inactiveHover
};

// A menu box without text: the editor writes the chosen item on top of it.
void drawMenuFrame(juce::Graphics& g, int width, int height, MenuLook look);

// Frames of a button strip, in strip order.
enum class ButtonLook
{
    normal,
    hover,
    pressed
};

void drawButtonFrame(juce::Graphics& g, ButtonLook look, IconPainter icon);

// The column of wave numbers 1 .. 10; `selected` (0 .. 9) is lit.
void drawSwitchFrame(juce::Graphics& g, const Typefaces& fonts, int selected);

constexpr int switchFrameWidth = 18, switchHeight = 154, switchPositions = 10;
} // namespace veld::artwork
