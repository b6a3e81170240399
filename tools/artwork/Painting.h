#pragma once

// The few shapes every picture is built from. Coordinates are in 1x pixels; rectangles given as
// integers cover whole pixels, and their 1-pixel outlines are drawn at half-pixel offsets so that
// they stay crisp at 1x and at 2x.

#include "Typefaces.h"

namespace veld::artwork
{
void fillVertical(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);

// A raised section plate with a soft shadow, a light top edge and a 1-pixel outline.
void drawPlate(juce::Graphics& g, juce::Rectangle<int> area, float cornerRadius);

// A recessed field: darker inside, shaded along its top, lit along its lower edge.
void drawWell(juce::Graphics& g, juce::Rectangle<int> area, float cornerRadius, juce::Colour fill);

// A 1-pixel line, horizontal or vertical, covering whole pixels.
void drawHorizontal(juce::Graphics& g, int y, int x0, int x1, juce::Colour colour);
void drawVertical(juce::Graphics& g, int x, int y0, int y1, juce::Colour colour);

// A groove: a dark line with a light line under (or right of) it, as cut into the panel.
void drawGrooveHorizontal(juce::Graphics& g, int y, int x0, int x1);
void drawGrooveVertical(juce::Graphics& g, int x, int y0, int y1);

void drawText(juce::Graphics& g, const juce::Font& font, juce::Colour colour, const juce::String& text,
              juce::Rectangle<float> area, juce::Justification justification);

// Text printed on the panel: a faint light copy one pixel below gives it a pressed-in look.
void drawEngravedText(juce::Graphics& g, const juce::Font& font, juce::Colour colour, const juce::String& text,
                      juce::Rectangle<float> area, juce::Justification justification);
} // namespace veld::artwork
