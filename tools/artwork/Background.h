#pragma once

#include "Typefaces.h"

namespace veld::artwork
{
// The 959 x 471 main panel: chassis, framed sections around the controls, captions, the wave field,
// the information line's box and the maker's logo.
void drawBackground(juce::Graphics& g, const Typefaces& fonts);
} // namespace veld::artwork
