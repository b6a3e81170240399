#pragma once

// Line icons for the 18 x 18 buttons: 1.5-pixel strokes with round ends inside a 12 x 12 box.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace veld::artwork
{
using IconPainter = void (*)(juce::Graphics&, juce::Colour);

struct ButtonIcon
{
    const char* name; // the image is button_<name>.png
    IconPainter paint;
};

// The "Show wave" button of the LFOs, then the wave editor's toolbar from left to right.
const std::vector<ButtonIcon>& buttonIcons();
} // namespace veld::artwork
