#pragma once

#include "Typefaces.h"

namespace veld::artwork
{
// The maker's mark: a V whose point rests on a field line, with a marker stone between its arms,
// beside the name set in two lines. Drawn into a 61 x 33 box at `origin`, scaled by `scale`.
void drawLogo(juce::Graphics& g, const Typefaces& fonts, juce::Point<float> origin, float scale, bool highlighted);

// The mark alone, centred on `centre`, `size` pixels high.
void drawLogoMark(juce::Graphics& g, juce::Point<float> centre, float size, juce::Colour ink, juce::Colour accent);
} // namespace veld::artwork
