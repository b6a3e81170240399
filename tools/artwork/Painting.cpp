/*
 * Shared drawing helpers for the panel: gradient fills, raised plates, recessed wells, one-pixel
 * rules and grooves, and captions. The plate and well helpers stack several fills and strokes in a
 * fixed order, each later layer drawn over the earlier ones, with colours taken from the palette.
 * The rule helpers take half-open ranges, from x0 up to but not including x1, so adjacent rules
 * meet without overlap.
 */
#include "Painting.h"

#include "Palette.h"

namespace veld::artwork
{
void fillVertical(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill(juce::ColourGradient::vertical(top, area.getY(), bottom, area.getBottom()));
    g.fillRect(area);
}

void drawPlate(juce::Graphics& g, juce::Rectangle<int> area, float cornerRadius)
{
    const auto outer = area.toFloat();
    // Shadow: two faint layers just below and around the plate.
    g.setColour(juce::Colour(0x14000000));
    // The fainter shadow layer sits 2 pixels down and half a pixel wider. The stronger one sits 1
    // pixel down, under the plate's own outline.
    g.fillRoundedRectangle(outer.translated(0.0f, 2.0f).expanded(0.5f), cornerRadius + 0.5f);
    g.setColour(juce::Colour(0x1C000000));
    g.fillRoundedRectangle(outer.translated(0.0f, 1.0f), cornerRadius);

    g.setGradientFill(juce::ColourGradient::vertical(palette::plateTop, outer.getY(), palette::plateBottom, outer.getBottom()));
    g.fillRoundedRectangle(outer, cornerRadius);

    // Light catches the top edge and fades down the sides.
    const auto inner = outer.reduced(1.5f);
    // The shine fades out over at most 24 pixels, or over the whole inner height on a shorter
    // plate.
    g.setGradientFill(juce::ColourGradient::vertical(palette::plateShine, inner.getY(), palette::plateShine.withAlpha(0.0f),
                                                     inner.getY() + juce::jmin(24.0f, inner.getHeight())));
    // jmax keeps the corner radius from going negative when cornerRadius is below 1.
    g.drawRoundedRectangle(inner, juce::jmax(0.0f, cornerRadius - 1.0f), 1.0f);

    g.setColour(palette::plateEdge);
    // The half-pixel inset puts the 1-pixel edge stroke on whole pixels just inside the area.
    g.drawRoundedRectangle(outer.reduced(0.5f), cornerRadius - 0.5f, 1.0f);
}

void drawWell(juce::Graphics& g, juce::Rectangle<int> area, float cornerRadius, juce::Colour fill)
{
    const auto outer = area.toFloat();
    // The lit lower lip, one pixel below the recess.
    g.setColour(juce::Colour(0xB0FFFFFF));
    // This lip is drawn before the fill and one pixel lower, so only its bottom row stays visible
    // below the recess.
    g.fillRoundedRectangle(outer.translated(0.0f, 1.0f), cornerRadius);

    g.setColour(fill);
    g.fillRoundedRectangle(outer, cornerRadius);

    // Shade inside the upper edge.
    juce::Graphics::ScopedSaveState state(g);
    juce::Path recess;
    recess.addRoundedRectangle(outer, cornerRadius);
    g.reduceClipRegion(recess);
    // The shade fades within 5 pixels, or within half the height on a well shorter than 10 pixels.
    g.setGradientFill(juce::ColourGradient::vertical(palette::wellShade, outer.getY(), palette::wellShade.withAlpha(0.0f),
                                                     outer.getY() + juce::jmin(5.0f, outer.getHeight() * 0.5f)));
    g.fillRect(outer);

    g.setColour(palette::wellEdge);
    g.drawRoundedRectangle(outer.reduced(0.5f), juce::jmax(0.0f, cornerRadius - 0.5f), 1.0f);
}

void drawHorizontal(juce::Graphics& g, int y, int x0, int x1, juce::Colour colour)
{
    g.setColour(colour);
    // The width is x1 - x0, so x1 itself is not painted.
    g.fillRect(juce::Rectangle<int>(x0, y, x1 - x0, 1));
}

void drawVertical(juce::Graphics& g, int x, int y0, int y1, juce::Colour colour)
{
    g.setColour(colour);
    g.fillRect(juce::Rectangle<int>(x, y0, 1, y1 - y0));
}

void drawGrooveHorizontal(juce::Graphics& g, int y, int x0, int x1)
{
    drawHorizontal(g, y, x0, x1, palette::divider);
    // A groove is a dark line with a lighter line one pixel below it.
    drawHorizontal(g, y + 1, x0, x1, palette::engraving);
}

void drawGrooveVertical(juce::Graphics& g, int x, int y0, int y1)
{
    drawVertical(g, x, y0, y1, palette::divider);
    drawVertical(g, x + 1, y0, y1, palette::engraving);
}

void drawText(juce::Graphics& g, const juce::Font& font, juce::Colour colour, const juce::String& text,
              juce::Rectangle<float> area, juce::Justification justification)
{
    g.setFont(font);
    g.setColour(colour);
    // Passing false means text too wide for the area is not shortened with an ellipsis.
    g.drawText(text, area, justification, false);
}

void drawEngravedText(juce::Graphics& g, const juce::Font& font, juce::Colour colour, const juce::String& text,
                      juce::Rectangle<float> area, juce::Justification justification)
{
    // The engraving-coloured copy is drawn one pixel lower and first, so the caption sits on top
    // of it.
    drawText(g, font, palette::engraving.withAlpha(0.85f), text, area.translated(0.0f, 1.0f), justification);
    drawText(g, font, colour, text, area, justification);
}
} // namespace veld::artwork
