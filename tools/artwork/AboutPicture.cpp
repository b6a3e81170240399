/*
 * Paints the about screen onto a JUCE Graphics in fixed coordinates: a panel-coloured band with
 * the logo mark on the left, a faint wave behind the title, two help blocks in the left column and
 * one in the right, a legend of point kinds, and the logo at the bottom right. drawHelp returns
 * the y below its last item. drawAboutPicture uses the bottom of the "Drawing waves" block to
 * place both the "Choosing waves" block under it and the point legend in the right column, so the
 * two lower blocks start at the same height however far the first block's text wraps.
 */
#include "AboutPicture.h"

#include "Logo.h"
#include "Painting.h"
#include "Palette.h"

namespace veld::artwork
{
namespace
{
// Left edge of the title, the subtitle, both rules and the left help column, 44 to the right of
// the band that ends at x 118.
constexpr float textLeft = 162.0f;

// One help line: the action is drawn bold and the effect follows in plain text.
struct HelpItem
{
    const char* action;
    const char* effect;
};

// Draws a heading and its items as "action effect" lines, the action in bold; returns the bottom.
float drawHelp(juce::Graphics& g, const Typefaces& fonts, const juce::String& heading, std::initializer_list<HelpItem> items,
               juce::Rectangle<float> area)
{
    // The heading takes the top 14 of the area and items begin 22 below its top. Only the area's
    // left, top and width steer the layout, so items run on downwards as far as their wrapped text
    // needs.
    drawText(g, fonts.smallCaps(10.0f), palette::highlight, heading.toUpperCase(), area.withHeight(14.0f),
             juce::Justification::centredLeft);
    float y = area.getY() + 22.0f;
    for (const auto& item : items)
    {
        juce::AttributedString line;
        line.append(item.action, fonts.bold(12.5f), palette::text);
        line.append(juce::String(" ") + item.effect, fonts.plain(12.5f), juce::Colour(0xFF3C3C3C));
        line.setLineSpacing(2.0f);
        juce::TextLayout layout;
        // Wrapping at the width minus the 14-point bullet indent makes the layout's height the
        // real height of the wrapped text, so y moves on by that height plus a 7-point gap.
        layout.createLayout(line, area.getWidth() - 14.0f);

        g.setColour(palette::accent);
        // The 4-point bullet sits 1 in from the area's left edge and 5 below the line's top,
        // beside the first line of text.
        g.fillEllipse(area.getX() + 1.0f, y + 5.0f, 4.0f, 4.0f);
        layout.draw(g, { area.getX() + 14.0f, y, area.getWidth() - 14.0f, layout.getHeight() });
        y += layout.getHeight() + 7.0f;
    }
    // The returned bottom includes the 7-point gap after the last item, and callers add their own
    // spacing on top of it.
    return y;
}

// The three kinds of point, in the wave view's colours.
void drawPointKinds(juce::Graphics& g, const Typefaces& fonts, juce::Rectangle<float> area)
{
    drawText(g, fonts.smallCaps(10.0f), palette::highlight, "POINTS", area.withHeight(14.0f), juce::Justification::centredLeft);
    const struct
    {
        const char* name;
        juce::Colour colour;
    } kinds[] { { "soft", palette::waveSoftPoint }, { "medium", palette::waveMediumPoint }, { "sharp", palette::waveSharpPoint } };
    // Names start 14 in, matching the help text, so each 7-point dot at x - 13.5 falls in the same
    // column as the help bullets.
    float x = area.getX() + 14.0f;
    const float y = area.getY() + 22.0f;
    for (const auto& kind : kinds)
    {
        g.setColour(kind.colour);
        g.fillEllipse(x - 14.0f + 0.5f, y + 4.0f, 7.0f, 7.0f);
        const auto font = fonts.bold(12.5f);
        drawText(g, font, palette::text, kind.name, { x, y, 80.0f, 15.0f }, juce::Justification::centredLeft);
        // The next kind starts after this name's measured width plus 30, which leaves room for its
        // dot and a gap. The font is measured per name so the spacing follows the real text.
        x += font.getStringWidthFloat(kind.name) + 30.0f;
    }
    drawText(g, fonts.plain(12.5f), juce::Colour(0xFF3C3C3C), "The sharper a point, the closer the line passes it.",
             { area.getX() + 14.0f, y + 20.0f, area.getWidth() - 14.0f, 15.0f }, juce::Justification::centredLeft);
}

// A calm drawn wave behind the title, in the colours of the wave editor.
void drawBackdropWave(juce::Graphics& g)
{
    juce::Path wave;
    // 401 points run from x 500 to 959, the picture's right edge.
    for (int i = 0; i <= 400; ++i)
    {
        const float t = (float) i / 400.0f;
        const float x = 500.0f + 459.0f * t;
        // The phase covers 1.5 cycles across the span.
        const float phase = juce::MathConstants<float>::twoPi * 1.5f * t;
        // The swing of 26 around y 64 is scaled by 0.55 + 0.45·cos(phase/3). Since phase/3 runs
        // from 0 to π, the scale falls from 1.0 at the left end to 0.1 at the right, so the wave
        // fades out towards the edge.
        const float y = 64.0f - 26.0f * std::sin(phase) * (0.55f + 0.45f * std::cos(phase / 3.0f));
        if (i == 0)
            wave.startNewSubPath(x, y);
        else
            wave.lineTo(x, y);
    }
    // At 22% opacity the line stays behind the title without competing with it.
    g.setColour(palette::waveLine.withAlpha(0.22f));
    g.strokePath(wave, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void drawAboutPicture(juce::Graphics& g, const Typefaces& fonts)
{
    // The order matters: the band and the wave go down before the title, so the text lies on top
    // of them.
    g.fillAll(palette::aboutBackground);

    // A slim band of the panel's colour along the left edge ties the screen to the editor.
    fillVertical(g, { 0.0f, 0.0f, 118.0f, 471.0f }, palette::chassisTop, palette::chassisBottom);
    // A one-point line at x 118 closes the band over the full 471-point height.
    drawVertical(g, 118, 0, 471, juce::Colour(0xFFB9B2A6));
    // x 59 is half of the band's 118-point width.
    drawLogoMark(g, { 59.0f, 70.0f }, 56.0f, palette::logoInk, palette::logoAccent);

    drawBackdropWave(g);
    drawText(g, fonts.bold(36.0f).withExtraKerningFactor(0.01f), palette::highlight, "Morvane2", { textLeft - 2.0f, 34.0f, 400.0f, 44.0f },
             juce::Justification::centredLeft);
    drawText(g, fonts.plain(14.0f), juce::Colour(0xFF4A4A4A), "Stereo filter with four tempo-synced LFOs and drawn waves",
             { textLeft, 80.0f, 600.0f, 18.0f }, juce::Justification::centredLeft);
    // The rule sits under the subtitle, from the text column to x 920.
    drawHorizontal(g, 112, (int) textLeft, 920, juce::Colour(0xFFD6D2CC));

    // Keep this block's bottom: it decides where the two lower blocks on both sides begin.
    const float drawingBottom = drawHelp(g, fonts, "Drawing waves",
             { { "Left-click", "a point and drag it to move it." },
               { "Left-click", "a free area to create a soft point." },
               { "Right-click", "a free area to create a sharp point (or double-click, where there is no right button)." },
               { "Right-click", "a soft point to sharpen it, a sharp point to delete it." } },
             { textLeft, 128.0f, 370.0f, 190.0f });
    // Starts 8 below the block above, whatever height its wrapped lines reached.
    drawHelp(g, fonts, "Choosing waves",
             { { "Click a number", "beside the wave field to draw that wave." },
               { "Click the eye", "of an LFO to see the wave it plays." } },
             { textLeft, drawingBottom + 8.0f, 370.0f, 80.0f });
    // The right column starts at x 570, level with the left column's first heading at y 128.
    drawHelp(g, fonts, "Knobs and modulation matrix",
             { { "Drag", "up or down to change a value." },
               { "SHIFT-click", "and drag for precise adjustments." },
               { "CTRL-click", "to set the default value." } },
             { 570.0f, 128.0f, 350.0f, 190.0f });
    // Shares its top with the "Choosing waves" block so both lower blocks line up.
    drawPointKinds(g, fonts, { 570.0f, drawingBottom + 8.0f, 350.0f, 70.0f });

    // The editor's version link goes on the free band here (y 340); a rule sets it apart.
    drawHorizontal(g, 326, (int) textLeft, 920, juce::Colour(0xFFD6D2CC));

    drawText(g, fonts.plain(11.0f), juce::Colour(0xFF7A7A7A), "Click anywhere to return to the editor.", { textLeft, 420.0f, 400.0f, 16.0f },
             juce::Justification::centredLeft);
    drawLogo(g, fonts, { 826.0f, 392.0f }, 1.5f, false);
}
} // namespace veld::artwork
