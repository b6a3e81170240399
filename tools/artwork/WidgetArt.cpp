/*
 * Paints single frames of the menu, button and switch strips, each into a Graphics whose origin is
 * that frame's top-left corner. Menus and buttons follow one recipe: a vertical gradient on a
 * rounded face inset half a pixel, a light 1-pixel line at y = 1, and a 1-pixel outline, with
 * colours chosen by the look. The switch draws ten numbered rows stacked down one frame and lights
 * the selected row on a red pill.
 */
#include "WidgetArt.h"

#include "Painting.h"
#include "Palette.h"

namespace veld::artwork
{
namespace
{
struct MenuColours
{
    juce::Colour top, bottom, edge, arrow;
};

// The normal look, and any value not listed, falls through to the colours after the switch.
MenuColours menuColours(MenuLook look)
{
    switch (look)
    {
        case MenuLook::hover:
            return { juce::Colour(0xFFFFFFFF), juce::Colour(0xFFF3F0EA), juce::Colour(0xFF8A5048), palette::highlight };
        case MenuLook::inactive:
            return { juce::Colour(0xFFF0EEEA), juce::Colour(0xFFE5E2DC), juce::Colour(0xFFC0BAAF), juce::Colour(0xFFBDB7AD) };
        case MenuLook::inactiveHover:
            return { juce::Colour(0xFFF5F3F0), juce::Colour(0xFFEAE7E2), juce::Colour(0xFFA9A296), palette::menuTextInactive };
        case MenuLook::normal:
            break;
    }
    return { juce::Colour(0xFFFCFBF9), juce::Colour(0xFFE9E6E0), juce::Colour(0xFF9E978B), juce::Colour(0xFF45403B) };
}
} // namespace

void drawMenuFrame(juce::Graphics& g, int width, int height, MenuLook look)
{
    const auto colours = menuColours(look);
    const juce::Rectangle<float> box(0.0f, 0.0f, (float) width, (float) height);
    constexpr float radius = 2.5f;

    g.setGradientFill(juce::ColourGradient::vertical(colours.top, 0.0f, colours.bottom, box.getBottom()));
    // Insetting by half a pixel puts the 1-pixel outline on pixel centres, so it stays crisp.
    g.fillRoundedRectangle(box.reduced(0.5f), radius);
    g.setColour(juce::Colour(0x90FFFFFF));
    // The shine is inset 2 pixels at each end so it stays inside the rounded corners.
    g.fillRect(juce::Rectangle<float>(2.0f, 1.0f, box.getWidth() - 4.0f, 1.0f));
    g.setColour(colours.edge);
    g.drawRoundedRectangle(box.reduced(0.5f), radius, 1.0f);

    // The drop-down arrow sits in its own compartment at the right.
    const float arrowLeft = box.getRight() - 13.0f;
    // A faint divider 13 pixels from the right edge, leaving 3 pixels clear at the top and the
    // bottom.
    g.setColour(colours.edge.withMultipliedAlpha(0.45f));
    g.fillRect(juce::Rectangle<float>(arrowLeft, 3.0f, 1.0f, box.getHeight() - 6.0f));
    // For example, a 100-pixel menu gives arrowLeft 87 and cx 93.5, the middle of the 13-pixel
    // compartment.
    const float cx = arrowLeft + 6.5f, cy = box.getCentreY() + 0.5f;
    juce::Path arrow;
    // A downward triangle 6 pixels wide and 3.5 pixels tall, centred on (cx, cy).
    arrow.addTriangle(cx - 3.0f, cy - 1.75f, cx + 3.0f, cy - 1.75f, cx, cy + 1.75f);
    g.setColour(colours.arrow);
    g.fillPath(arrow);
}

void drawButtonFrame(juce::Graphics& g, ButtonLook look, IconPainter icon)
{
    // Button frames are always 18 by 18 pixels, whatever the icon.
    const juce::Rectangle<float> box(0.0f, 0.0f, 18.0f, 18.0f);
    const auto face = box.reduced(0.5f);
    constexpr float radius = 3.0f;

    // The normal look's colours, which the hover and pressed looks replace.
    juce::Colour top = palette::buttonTop, bottom = palette::buttonBottom, edge = palette::buttonEdge, ink = palette::icon;
    if (look == ButtonLook::hover)
    {
        top = juce::Colour(0xFFFFFFFF);
        bottom = juce::Colour(0xFFEDE9E2);
        edge = juce::Colour(0xFF8A5048);
        ink = palette::accent;
    }
    else if (look == ButtonLook::pressed)
    {
        top = juce::Colour(0xFFCFCAC1);
        bottom = juce::Colour(0xFFE0DCD4);
        edge = juce::Colour(0xFF6F685E);
        ink = palette::highlight;
    }

    g.setGradientFill(juce::ColourGradient::vertical(top, 0.0f, bottom, box.getBottom()));
    g.fillRoundedRectangle(face, radius);
    // Both cases draw the same 14-pixel line at y = 1; only its colour changes.
    if (look == ButtonLook::pressed)
    {
        // Pressed in: shade along the top instead of a highlight.
        g.setColour(juce::Colour(0x26000000));
        g.fillRect(juce::Rectangle<float>(2.0f, 1.0f, 14.0f, 1.0f));
    }
    else
    {
        g.setColour(juce::Colour(0xA0FFFFFF));
        g.fillRect(juce::Rectangle<float>(2.0f, 1.0f, 14.0f, 1.0f));
    }
    g.setColour(edge);
    g.drawRoundedRectangle(face, radius, 1.0f);

    // Saving the state keeps the pressed look's translation from reaching the caller's later
    // drawing.
    juce::Graphics::ScopedSaveState state(g);
    // A pressed icon is drawn half a pixel lower, so it looks pushed in.
    if (look == ButtonLook::pressed)
        g.addTransform(juce::AffineTransform::translation(0.0f, 0.5f));
    // The icon painter receives the look's ink colour and draws in frame coordinates.
    icon(g, ink);
}

void drawSwitchFrame(juce::Graphics& g, const Typefaces& fonts, int selected)
{
    // With 154 pixels and 10 positions, each row is 15.4 pixels high.
    const float rowHeight = (float) switchHeight / (float) switchPositions;
    // The two rightmost columns do not react to the mouse, so the numbers stay left of them.
    const float usableWidth = (float) switchFrameWidth - 2.0f;
    for (int i = 0; i < switchPositions; ++i)
    {
        const juce::Rectangle<float> row(0.0f, rowHeight * (float) i, usableWidth, rowHeight);
        const auto label = juce::String(i + 1);
        // A selected value outside 0 to 9 matches no row, so no row is lit.
        if (i == selected)
        {
            // The pill is inset 0.5 pixel at the sides and 1.2 at the top and the bottom, so
            // neighbouring rows never touch.
            const auto pill = row.reduced(0.5f, 1.2f);
            g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xFF7A2620), pill.getY(), palette::highlight, pill.getBottom()));
            g.fillRoundedRectangle(pill, 3.0f);
            g.setColour(juce::Colour(0x30FFFFFF));
            g.drawRoundedRectangle(pill.reduced(0.5f), 2.5f, 1.0f);
            // Both the lit and the plain numbers sit a quarter pixel lower than the row's centre.
            drawText(g, fonts.bold(9.5f), juce::Colour(0xFFFFFFFF), label, row.translated(0.0f, 0.25f), juce::Justification::centred);
        }
        else
        {
            drawText(g, fonts.plain(9.5f), palette::captionQuiet, label, row.translated(0.0f, 0.25f), juce::Justification::centred);
        }
    }
}
} // namespace veld::artwork
