#pragma once

#include <juce_graphics/juce_graphics.h>

namespace veld::artwork
{
// Unipolar knobs grow their arc from the lower left; bipolar ones from the top, either way.
enum class KnobStyle
{
    unipolar,
    bipolar
};

// One 33 x 33 frame of a knob strip: frame 0 is the lowest value, frame frameCount - 1 the highest.
void drawKnobFrame(juce::Graphics& g, KnobStyle style, bool active, int frame, int frameCount);
} // namespace veld::artwork
