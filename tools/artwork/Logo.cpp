/*
 * Draws the maker's mark and the two-line name beside it. drawLogoMark maps a 24-unit design
 * square onto any centre and size. drawLogo scales and moves the whole 61 x 33 box under a saved
 * state, then draws the mark 22 pixels high and the two words. When asked, it uses the highlight
 * colours for both.
 */
#include "Logo.h"

#include "Painting.h"
#include "Palette.h"

namespace veld::artwork
{
void drawLogoMark(juce::Graphics& g, juce::Point<float> centre, float size, juce::Colour ink, juce::Colour accent)
{
    // Designed on a 24-unit square.
    const float u = size / 24.0f;
    // Design point (12, 12) lands on `centre`, and each unit is size / 24 pixels. For example, at
    // size 22 the V spans 16.5 pixels.
    const auto at = [&](float x, float y) { return juce::Point<float>(centre.x + (x - 12.0f) * u, centre.y + (y - 12.0f) * u); };

    juce::Path vee;
    vee.startNewSubPath(at(3.0f, 2.5f));
    vee.lineTo(at(12.0f, 19.0f));
    vee.lineTo(at(21.0f, 2.5f));
    g.setColour(accent);
    // Mitered joins keep the point of the V sharp.
    g.strokePath(vee, juce::PathStrokeType(3.2f * u, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    juce::Path stone;
    stone.addTriangle(at(12.0f, 3.0f), at(14.6f, 7.2f), at(9.4f, 7.2f));
    g.setColour(ink);
    g.fillPath(stone);

    juce::Path field;
    field.startNewSubPath(at(0.5f, 22.0f));
    field.lineTo(at(23.5f, 22.0f));
    g.strokePath(field, juce::PathStrokeType(1.6f * u, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void drawLogo(juce::Graphics& g, const Typefaces& fonts, juce::Point<float> origin, float scale, bool highlighted)
{
    juce::Graphics::ScopedSaveState state(g);
    // Scaling happens before translating, so `origin` is in the caller's unscaled coordinates.
    g.addTransform(juce::AffineTransform::scale(scale).translated(origin));

    const auto ink = highlighted ? palette::highlight : palette::logoInk;
    const auto accent = highlighted ? palette::logoHighlightAccent : palette::logoAccent;
    // The mark is centred at (15, 16.5) and 22 high, so it spans y 5.5 to 27.5 of the 33-pixel
    // box.
    drawLogoMark(g, { 15.0f, 16.5f }, 22.0f, ink, accent);

    // Both words use the same bold 9-pixel face with extra letter spacing, in 11-pixel rows
    // starting at x 29.
    const auto word = fonts.bold(9.0f).withExtraKerningFactor(0.12f);
    drawText(g, word, ink, "VELD", { 29.0f, 6.0f, 32.0f, 11.0f }, juce::Justification::centredLeft);
    drawText(g, word, ink, "MARK", { 29.0f, 16.0f, 32.0f, 11.0f }, juce::Justification::centredLeft);
}
} // namespace veld::artwork
