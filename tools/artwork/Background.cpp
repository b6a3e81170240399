/*
 * Paints the editor's fixed backdrop that the run-time controls are laid over: the panel gradient,
 * rounded plates for the wave, filter, LFO, modulation and information sections, engraved
 * captions, wells behind fields and displays, and the bottom bar. Most positions come from the
 * EditorLayout constants, so a control that moves there takes its well, groove or caption with it;
 * the rest are fixed coordinates in this file. drawBackground paints the sections in a set order,
 * painting the chassis before the plates and the bottom bar after them, so the bar covers whatever
 * lies below its top at y 440.
 */
#include "Background.h"

#include "editor/Colours.h"

#include "EditorLayout.h"
#include "Logo.h"
#include "Painting.h"
#include "Palette.h"

namespace veld::artwork
{
namespace
{
using juce::Rectangle;

// One corner radius for every plate, so the sections match.
constexpr float plateRadius = 4.0f;
// Filter f's plate starts at 237 + 93·f: y 237 for the first and y 330 for the second.
constexpr int rowTop = 237;
constexpr int rowPitch = 93; // LFO rows; filters are 87 apart but share the same plates' tops

void drawChassis(juce::Graphics& g)
{
    // The gradient covers the whole editor, since nothing else paints the gaps between the plates.
    fillVertical(g, { 0.0f, 0.0f, (float) layout::width, (float) layout::height }, palette::chassisTop, palette::chassisBottom);
    // A faint vignette keeps the edges from looking flat.
    g.setColour(juce::Colour(0x18000000));
    // A one-pixel frame at 0x18 alpha, about 9% black.
    g.drawRect(Rectangle<int>(0, 0, layout::width, layout::height), 1);
}

// Section headings use 9-point small caps, left-aligned unless told otherwise.
void sectionCaption(juce::Graphics& g, const Typefaces& fonts, const juce::String& text, Rectangle<float> area,
                    juce::Justification justification = juce::Justification::centredLeft)
{
    drawEngravedText(g, fonts.smallCaps(9.0f), palette::sectionCaption, text, area, justification);
}

// Smaller labels use the plain face at 10 points by default; row captions pass 9.5.
void caption(juce::Graphics& g, const Typefaces& fonts, const juce::String& text, Rectangle<float> area,
             juce::Justification justification, float height = 10.0f)
{
    drawEngravedText(g, fonts.plain(height), palette::caption, text, area, justification);
}

// The three kinds of point in the colours the wave view draws them, right-aligned at `right`.
void drawPointLegend(juce::Graphics& g, const Typefaces& fonts, float right, float y)
{
    const struct
    {
        const char* name;
        juce::Colour colour;
    } kinds[] { { "soft", palette::waveSoftPoint }, { "medium", palette::waveMediumPoint }, { "sharp", palette::waveSharpPoint } };
    const auto font = fonts.plain(9.5f);
    // Lays the legend out right to left, from sharp to soft. Each step subtracts the name's width
    // and draws the name, moves 9 left and draws the 6-point dot, then leaves a 10-point gap. Read
    // from left to right it comes out as soft, medium, sharp, with "Points:" in a 60-wide box that
    // ends where the last gap ends.
    float x = right;
    for (int i = 2; i >= 0; --i)
    {
        const float width = font.getStringWidthFloat(kinds[i].name);
        x -= width;
        drawEngravedText(g, font, palette::captionQuiet, kinds[i].name, { x, y, width + 1.0f, 13.0f }, juce::Justification::centredLeft);
        x -= 9.0f;
        g.setColour(kinds[i].colour);
        g.fillEllipse(x, y + 4.0f, 6.0f, 6.0f);
        x -= 10.0f;
    }
    drawEngravedText(g, font, palette::captionQuiet, "Points:", { x - 60.0f, y, 60.0f, 13.0f }, juce::Justification::centredRight);
}

void drawWaveSection(juce::Graphics& g, const Typefaces& fonts)
{
    // The wave plate spans x 4 to 955, the editor's top section.
    drawPlate(g, { 4, 4, 951, 229 }, plateRadius);
    sectionCaption(g, fonts, "WAVE", { 30.0f, 6.0f, 200.0f, 13.0f });
    // The legend ends at x 946, 9 inside the plate's right edge.
    drawPointLegend(g, fonts, 946.0f, 6.0f);

    // The wave view paints its grid and line on this field at run time.
    const Rectangle<int> field(layout::waveX, layout::waveY, layout::waveWidth, layout::waveHeight);
    // Three nested layers: a light frame 2 outside the field with its top row trimmed, a well-edge
    // frame 1 outside it, and the field itself filled with the wave background.
    g.setColour(juce::Colour(0xB0FFFFFF));
    g.drawRect(field.expanded(2).withTrimmedTop(1), 1);
    g.setColour(palette::wellEdge);
    g.drawRect(field.expanded(1), 1);
    g.setColour(palette::waveBackground);
    g.fillRect(field);

    // The number column of the wave switch.
    drawWell(g, { 9, layout::visibleWaveSwitch.y - 2, 18, 158 }, 3.0f, palette::wellFill);

    // Toolbar: faint separators between the groups of buttons.
    const int top = layout::toolbarY + 2, bottom = layout::toolbarY + 16;
    // Grooves go after toolbar buttons 1, 3, 9 and 17. Each is midway between the end of that
    // button, counted as 18 wide, and the start of the next one. With buttons at x 40 and 64 the
    // groove lands at (40 + 18 + 64) / 2 = 61, using integer division. toolbarX therefore needs at
    // least 19 entries.
    for (int after : { 1, 3, 9, 17 })
    {
        const int x = (layout::toolbarX[(size_t) after] + 18 + layout::toolbarX[(size_t) after + 1]) / 2;
        drawGrooveVertical(g, x, top, bottom);
    }

    // The product's name on the free stretch of the toolbar row.
    drawEngravedText(g, fonts.bold(12.5f).withExtraKerningFactor(0.04f), palette::highlight, "Morvane2",
                     { 30.0f, (float) layout::toolbarY + 1.0f, 90.0f, 17.0f }, juce::Justification::centredLeft);
    drawEngravedText(g, fonts.plain(9.5f), palette::captionQuiet, "stereo filter with drawn LFO waves",
                     { 98.0f, (float) layout::toolbarY + 2.5f, 250.0f, 16.0f }, juce::Justification::centredLeft);
}

void drawFilterSection(juce::Graphics& g, const Typefaces& fonts, int f)
{
    // The first filter plate is 91 high and ends at y 328; the second is 106 high, from 330 to
    // 436.
    const int y = rowTop + rowPitch * f;
    const int height = f == 0 ? 91 : 106;
    drawPlate(g, { 4, y, 269, height }, plateRadius);

    // Each filter's menu row moves down by filterPitch per filter.
    const float menuY = (float) (layout::filterTypeMenu.y + layout::filterPitch * f);
    sectionCaption(g, fonts, "FILTER " + juce::String(f + 1), { 24.0f, menuY, 100.0f, 15.0f });
    caption(g, fonts, "Type", { 110.0f, menuY, 55.0f, 15.0f }, juce::Justification::centredRight);
    // The groove runs 17 below the menu row's top, across x 14 to 263 inside the plate.
    drawGrooveHorizontal(g, (int) menuY + 17, 14, 263);

    // Only the second filter has a routing menu to label.
    if (f == 1)
        caption(g, fonts, "Routing", { 110.0f, (float) layout::routingMenu.y, 70.0f, 15.0f }, juce::Justification::centredRight);
}

void drawLfoSection(juce::Graphics& g, const Typefaces& fonts, int n)
{
    // Origins are relative to the LFO section's corner; an origin with y 0 is the upper row and
    // gets the shorter plate.
    const auto origin = layout::lfoOrigin[(size_t) n];
    const int x = layout::lfoSectionLeft + origin.x, y = layout::lfoSectionTop + origin.y;
    // The lower row reaches down to the bottom bar like the second filter beside it.
    drawPlate(g, { x, y, 135, origin.y == 0 ? 91 : 106 }, plateRadius);
    sectionCaption(g, fonts, "LFO " + juce::String(n + 1), { (float) x + 8.0f, (float) y + 2.0f, 80.0f, 12.0f });

    // The LFO's colour, which its play position in the wave view has.
    const auto centre = layout::lfoMarkCentre(n);
    // Adding 0.5 centres the 7-point mark on the middle of the pixel at the mark centre, not on
    // its corner.
    const auto mark = Rectangle<float>(7.0f, 7.0f).withCentre({ (float) centre.x + 0.5f, (float) centre.y + 0.5f });
    // The darker disc, 0.6 larger on each side, is drawn first, so it shows only as a thin rim
    // around the LFO's colour.
    g.setColour(veld::Colours::lfo[n].darker(0.35f));
    g.fillEllipse(mark.expanded(0.6f));
    g.setColour(veld::Colours::lfo[n]);
    g.fillEllipse(mark);
}

void drawModulationSection(juce::Graphics& g, const Typefaces& fonts)
{
    // The plate spans x 577 to 955 and ends at y 351, 6 above the information plate.
    const Rectangle<int> plate(577, rowTop, 378, 114);
    drawPlate(g, plate, plateRadius);
    sectionCaption(g, fonts, "MODULATIONS", { 588.0f, (float) rowTop + 2.0f, 120.0f, 12.0f });

    struct Group
    {
        const char* name;
        int firstColumn, columns;
    };
    // The groups cover columns 0–3, 4–7 and 8–9. columnNames is indexed by column, so its ten
    // names must line up with matrixColumnX.
    const Group groups[] { { "Filter 1", 0, 4 }, { "Filter 2", 4, 4 }, { "Master", 8, 2 } };
    const char* columnNames[] { "Cut", "Res", "Pan", "Vol", "Cut", "Res", "Pan", "Vol", "Pan", "Vol" };

    // Each column owns a 25-point box centred on its cell's centre.
    const float half = 12.5f;
    const int rowsTop = layout::matrixRowY.front() - 2;
    const int rowsBottom = layout::matrixRowY.back() + layout::matrixCellHeight + 2;
    const auto centreOf = [](int column) { return (float) layout::matrixColumnX[(size_t) column] + layout::matrixCellWidth / 2.0f; };

    for (const auto& group : groups)
    {
        // A table reaches from 12.5 before its first column's centre to 12.5 past its last. With
        // centres at 650 and 725 it spans 637.5 to 737.5, stored as x 637 and width 100 after
        // truncation.
        const float left = centreOf(group.firstColumn) - half;
        const float right = centreOf(group.firstColumn + group.columns - 1) + half;
        const Rectangle<int> table((int) left, rowsTop, (int) (right - left), rowsBottom - rowsTop);
        drawWell(g, table, 2.5f, juce::Colour(0xFFF1EEE9));

        // Faint rules between rows and columns inside the table.
        for (size_t r = 1; r < layout::matrixRowY.size(); ++r)
            drawHorizontal(g, layout::matrixRowY[r] - 3, table.getX() + 1, table.getRight() - 1, juce::Colour(0xFFDCD7CE));
        for (int c = 1; c < group.columns; ++c)
            drawVertical(g, (int) (centreOf(group.firstColumn + c) - half), rowsTop + 1, rowsBottom - 1, juce::Colour(0xFFDCD7CE));

        // Group name over a thin bracket, then the column names.
        const float nameY = (float) rowTop + 13.0f;
        // The group name sits 13 below the plate's top, the bracket 11 below the name, and the
        // column names just under the bracket.
        drawEngravedText(g, fonts.bold(9.0f), palette::caption, group.name, { left, nameY, right - left, 10.0f }, juce::Justification::centred);
        const int bracketY = (int) nameY + 11;
        drawHorizontal(g, bracketY, (int) left + 2, (int) right - 2, palette::divider);
        for (int c = 0; c < group.columns; ++c)
        {
            const float cx = centreOf(group.firstColumn + c);
            drawEngravedText(g, fonts.plain(9.0f), palette::captionQuiet, columnNames[group.firstColumn + c],
                             { cx - half, (float) bracketY + 1.0f, 2 * half, 11.0f }, juce::Justification::centred);
        }
    }

    // Row captions are right-aligned in the box from x 586 to 629, on each matrix row's y.
    for (size_t r = 0; r < layout::matrixRowY.size(); ++r)
        caption(g, fonts, "LFO " + juce::String((int) r + 1), { 586.0f, (float) layout::matrixRowY[r], 43.0f, 11.0f },
                juce::Justification::centredRight, 9.5f);

    drawEngravedText(g, fonts.plain(9.0f), palette::captionQuiet,
                     juce::CharPointer_UTF8("How deeply each LFO moves each destination, in %. Drag up or down."),
                     { 634.0f, (float) rowsBottom + 5.0f, 300.0f, 11.0f }, juce::Justification::centredLeft);
}

void drawBottomBar(juce::Graphics& g, const Typefaces& fonts)
{
    // The bar runs from y 440 to the editor's bottom, under a dark line at 439 and a light line at
    // 440.
    const int top = 440;
    fillVertical(g, { 0.0f, (float) top, (float) layout::width, (float) (layout::height - top) }, juce::Colour(0xFFC5BFB4),
                 juce::Colour(0xFFB9B2A6));
    drawHorizontal(g, top - 1, 0, layout::width, juce::Colour(0xFFA59E92));
    drawHorizontal(g, top, 0, layout::width, juce::Colour(0x70FFFFFF));

    const auto menu = layout::interpolationMenu;
    sectionCaption(g, fonts, "LFO", { 12.0f, (float) menu.y, 32.0f, 15.0f });

    // A master display writes its value at the bottom of its area, so its well sits two points
    // lower than the area, around the text, and the caption stands on the value's baseline. The
    // wells and captions of the bar share one centre line with the interpolation menu.
    const auto display = [&](juce::Point<int> at, int width, const juce::String& name) {
        // Each well starts 4 left of its display and is 6 wider; its caption sits in a 56-wide box
        // that ends 8 before the display.
        drawWell(g, { at.x - 4, at.y + 1, width + 6, layout::masterDisplayHeight + 2 }, 2.5f, juce::Colour(0xFFF1EEE9));
        caption(g, fonts, name, { (float) at.x - 64.0f, (float) at.y, 56.0f, 16.0f }, juce::Justification::bottomRight);
    };
    display({ layout::masterPanDisplay.x, layout::masterPanDisplay.y }, layout::masterPanWidth, "Pan");
    display({ layout::masterVolumeDisplay.x, layout::masterVolumeDisplay.y }, layout::masterVolumeWidth, "Volume");
    const auto zoom = layout::zoomControl;
    // The zoom well reaches 3 past the control on each side and 1 above and below it.
    drawWell(g, { zoom.x - 3, zoom.y - 1, layout::zoomWidth + 6, layout::zoomHeight + 2 }, 2.5f, juce::Colour(0xFFF1EEE9));
    sectionCaption(g, fonts, "ZOOM", { (float) zoom.x - 52.0f, (float) zoom.y, 44.0f, 16.0f }, juce::Justification::centredRight);
    // MASTER is right-aligned in a box ending at x 756, 2 below the pan display's top.
    sectionCaption(g, fonts, "MASTER", { 690.0f, (float) layout::masterPanDisplay.y + 2.0f, 66.0f, 16.0f }, juce::Justification::centredRight);
}

// The information line's text starts right at its left edge, so its box reaches a little further.
juce::Rectangle<int> infoBox()
{
    // 360 × 60, starting 11 left and 7 above the information line's origin.
    return { layout::infoX - 11, layout::infoY - 7, 360, 60 };
}

void drawInfoArea(juce::Graphics& g, const Typefaces& fonts)
{
    // This plate spans y 357 to 436, level with the bottom of the second filter's plate.
    drawPlate(g, { 577, 357, 378, 79 }, plateRadius);
    drawWell(g, infoBox(), 3.0f, juce::Colour(0xFFD3CEC5));
    drawLogo(g, fonts, { (float) layout::logo.x, (float) layout::logo.y }, 1.0f, false);
}
} // namespace

void drawBackground(juce::Graphics& g, const Typefaces& fonts)
{
    // The chassis goes first because every later section paints over it.
    drawChassis(g);
    drawWaveSection(g, fonts);
    drawFilterSection(g, fonts, 0);
    drawFilterSection(g, fonts, 1);
    for (int n = 0; n < 4; ++n)
        drawLfoSection(g, fonts, n);
    drawModulationSection(g, fonts);
    drawInfoArea(g, fonts);
    drawBottomBar(g, fonts);
}
} // namespace veld::artwork
