/*
 * Builds one picture of the whole editor in a plausible state by painting named strips and texts
 * onto a single canvas the size of the layout. Composer holds the picture map, the faces, the
 * canvas and a Graphics bound to that canvas; composePreview calls its helpers in painting order,
 * so later frames and texts land on top of earlier ones. A vertical strip's frame is picked by row
 * and the switch's frame by column, using the frame sizes each call passes in. Every lookup uses
 * std::map::at, so a name missing from the map throws std::out_of_range.
 */
#include "Preview.h"

#include "EditorLayout.h"
#include "Palette.h"

namespace veld::artwork
{
namespace
{
using layout::Point;

class Composer
{
public:
    // The initialiser list runs in declaration order, so canvas is created first, cleared to
    // transparent by the true flag, and only then is g bound to it.
    Composer(const std::map<juce::String, juce::Image>& images, const Typefaces& typefaces)
        : pictures(images), fonts(typefaces), canvas(juce::Image::ARGB, layout::width, layout::height, true), g(canvas)
    {
    }

    juce::Image finish() { return canvas; }

    void image(const juce::String& name, Point at)
    {
        // Draws the whole picture unscaled with its top-left at the given point.
        g.drawImageAt(pictures.at(name), at.x, at.y);
    }

    // One frame of a vertical strip.
    void frame(const juce::String& name, Point at, int frameHeight, int index)
    {
        const auto& strip = pictures.at(name);
        // The source rows start at index * frameHeight; for example, frame 2 of a 15-pixel strip
        // copies rows 30 to 44 at full strip width.
        g.drawImage(strip, at.x, at.y, strip.getWidth(), frameHeight, 0, index * frameHeight, strip.getWidth(), frameHeight);
    }

    // One frame of the switch, whose frames lie side by side.
    void column(const juce::String& name, Point at, int frameWidth, int index)
    {
        const auto& strip = pictures.at(name);
        // The source columns start at index * frameWidth; for example, index 2 with 18-pixel
        // frames copies columns 36 to 53 at full strip height.
        g.drawImage(strip, at.x, at.y, frameWidth, strip.getHeight(), index * frameWidth, 0, frameWidth, strip.getHeight());
    }

    void menu(const juce::String& name, Point at, const juce::String& text, int frameIndex = 0, bool active = true)
    {
        const auto& strip = pictures.at(name);
        // Menu strips here use 15-pixel frames, and frameIndex follows the MenuLook order: 0
        // normal, 1 hover, 2 inactive.
        frame(name, at, 15, frameIndex);
        g.setFont(fonts.plain(11.4f));
        // Inactive menus get the same grey the editor uses for inactive menu text, so the text
        // matches the greyed frame under it.
        g.setColour(active ? juce::Colour(0xFF000000) : palette::menuTextInactive);
        // The combo box's label sits at (1, 2) with JUCE's default 5-pixel side border.
        g.drawText(text, juce::Rectangle<int>(at.x + 6, at.y + 2, strip.getWidth() - 10, 13), juce::Justification::centredLeft, true);
    }

    void knobUnit(Point knobAt, const juce::String& caption, const juce::String& value, bool bipolar, float v, bool active = true)
    {
        // The strip name joins polarity and state, for example "knob_bipolar_inactive" for a
        // greyed pan knob.
        const juce::String strip = juce::String(bipolar ? "knob_bipolar" : "knob_unipolar") + (active ? "" : "_inactive");
        // The knob's value from 0 to 1 picks its frame by truncation: about 0.62 gives frame 62,
        // and 1.0 gives frame 100.
        frame(strip, knobAt, layout::knobSize, (int) (100.0f * v));
        // The 39-pixel caption and value boxes start 3 pixels left of the knob, so both are
        // centred under it.
        const int x = knobAt.x - 3;
        g.setFont(fonts.plain(11.4f));
        g.setColour(juce::Colour(active ? 0xFF000000 : 0xFF787878));
        g.drawText(caption, juce::Rectangle<int>(x, knobAt.y + 33, 39, 11), juce::Justification::centredBottom, false);
        g.setColour(active ? palette::text : juce::Colour(0xFF787878));
        g.drawText(value, juce::Rectangle<int>(x, knobAt.y + 44, 39, 10), juce::Justification::centredBottom, false);
    }

    void text(const juce::String& s, juce::Rectangle<int> area, float height, juce::Justification justification, juce::Colour colour)
    {
        g.setFont(fonts.plain(height));
        g.setColour(colour);
        g.drawText(s, area, justification, false);
    }

    // A stand-in for the wave view: its grid, a drawn wave and its points, in the view's colours.
    void waveView()
    {
        // Restores the origin and colour when the function returns, so the offset to the wave view
        // does not shift later drawing.
        juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(layout::waveX, layout::waveY);
        // The grid and the one drawn period fill an inner box inset 72 pixels at each side and 7
        // at the top and bottom.
        const int margin = 72, marginY = 7, w = layout::waveWidth - 2 * margin, h = layout::waveHeight - 2 * marginY;
        const auto vertical = [&](int divisions, juce::Colour colour) {
            g.setColour(colour);
            for (int i = 0; i <= divisions; ++i)
                g.fillRect(margin + w * i / divisions, marginY, 1, h);
        };
        const auto horizontal = [&](int divisions, juce::Colour colour) {
            g.setColour(colour);
            for (int i = 0; i <= divisions; ++i)
                g.fillRect(margin, marginY + h * i / divisions, w, 1);
        };
        // The lightest and finest lines go down first, so the coarser, darker lines drawn after
        // them cover them where they cross.
        vertical(64, juce::Colour(0xFFF6F6F6));
        horizontal(20, juce::Colour(0xFFF6F6F6));
        vertical(16, juce::Colour(0xFFECECEC));
        vertical(4, juce::Colour(0xFFCDCDCD));
        horizontal(4, juce::Colour(0xFFCDCDCD));
        // Draws the two borders at the start and the end of the period, w pixels apart.
        g.setColour(palette::wavePeriodBorder);
        g.fillRect(margin, marginY, 1, layout::waveHeight - 2 * marginY);
        g.fillRect(margin + w, marginY, 1, layout::waveHeight - 2 * marginY);

        // One period of a sine plus a third harmonic, so its magnitude stays below 0.95 and the
        // curve stays inside the inner box.
        const auto shape = [](float t) {
            return 0.75f * std::sin(juce::MathConstants<float>::twoPi * t) + 0.2f * std::sin(juce::MathConstants<float>::twoPi * 3.0f * t);
        };
        // Phase advances by 1/w per pixel, so exactly w pixels make one period, starting at
        // phase0.
        const auto curve = [&](int from, int to, float phase0, juce::Colour colour) {
            juce::Path path;
            for (int i = from; i <= to; ++i)
            {
                const float t = phase0 + (float) (i - from) / (float) w;
                const float y = (float) (layout::waveHeight / 2) - (float) (h / 2) * shape(t);
                if (i == from)
                    path.startNewSubPath((float) i, y);
                else
                    path.lineTo((float) i, y);
            }
            g.setColour(colour);
            g.strokePath(path, juce::PathStrokeType(1.0f));
        };
        curve(margin, margin + w, 0.0f, palette::waveLine);
        // Past the right border the wave starts again from phase 0 in grey, as the next period.
        curve(margin + w, layout::waveWidth, 0.0f, juce::Colour(0xFFD2D2D2));
        // The left margin starts at phase 1 - margin/w, so it reaches phase 1 exactly at the left
        // border and joins the main curve's start.
        curve(0, margin, 1.0f - (float) margin / (float) w, juce::Colour(0xFFD2D2D2));
        // Each point sits 8% further from the centre line than the curve at its phase; the two
        // listed as exactly 0.25 and 0.75 get the sharp colour.
        for (float t : { 0.08f, 0.25f, 0.42f, 0.6f, 0.75f, 0.9f })
        {
            const float x = (float) margin + (float) w * t, y = (float) (layout::waveHeight / 2) - (float) (h / 2) * shape(t) * 1.08f;
            g.setColour(t == 0.25f || t == 0.75f ? palette::waveSharpPoint : palette::waveSoftPoint);
            g.fillEllipse(x - 3.0f, y - 3.0f, 6.0f, 6.0f);
        }
    }

private:
    // The map and the faces are only referenced, so both must outlive the Composer.
    const std::map<juce::String, juce::Image>& pictures;
    const Typefaces& fonts;
    juce::Image canvas;
    juce::Graphics g;
};
} // namespace

juce::Image composePreview(const std::map<juce::String, juce::Image>& pictures, const Typefaces& fonts)
{
    Composer c(pictures, fonts);
    // The background goes first because every later frame and text is drawn over it.
    c.image("background", { 0, 0 });
    c.waveView();
    c.column("switch_visible_wave", layout::visibleWaveSwitch, 18, 2);

    // The position in this list is also the index into layout::toolbarX, so the two must stay in
    // the same order.
    const juce::StringArray tools { "zoom", "grid", "invert_y", "invert_x", "shrink_to_center", "grow_from_center",
                                    "shrink_to_bottom", "grow_from_bottom", "move_left", "move_right", "flat_bottom",
                                    "flat_center", "sine", "saw", "square", "pulse", "triangle", "randomize",
                                    "undo", "redo", "copy", "paste" };
    // Following the ButtonLook order, "sine" (index 12) shows its hover frame, "redo" (index 19)
    // its pressed frame, and every other tool its normal frame.
    for (int i = 0; i < tools.size(); ++i)
        c.frame("button_wave_" + tools[i], { layout::toolbarX[(size_t) i], layout::toolbarY }, 18, i == 12 ? 1 : (i == 19 ? 2 : 0));

    // Filter 1 parallel 12 dB low-pass; filter 2 band-pass; serial routing greys the volumes and pans.
    const bool parallel = false;
    // Each array holds one entry per filter, indexed by f.
    const char* types[] { "12dB LP", "24dB BP" };
    const float cut[] { 0.62f, 0.35f }, res[] { 0.4f, 0.72f }, pan[] { 0.5f, 0.3f }, vol[] { 0.5f, 0.8f };
    const char* cutText[] { "1.88kHz", "393Hz" };
    const char* resText[] { "40%", "72%" };
    const char* panText[] { "C", "40L" };
    const char* volText[] { "0.00dB", "4.07dB" };
    for (int f = 0; f < 2; ++f)
    {
        // Filter 2's controls repeat filter 1's layout, moved down by filterPitch.
        const int dy = layout::filterPitch * f;
        c.menu("menu_filter_type", { layout::filterTypeMenu.x, layout::filterTypeMenu.y + dy }, types[f], f == 1 ? 1 : 0);
        const int y = layout::filterKnobY + dy;
        c.knobUnit({ layout::filterKnobX[0], y }, "Cutoff", cutText[f], false, cut[f]);
        c.knobUnit({ layout::filterKnobX[1], y }, "Res.", resText[f], false, res[f]);
        // Because parallel is false, both pan and volume knobs use their inactive strips and grey
        // texts.
        c.knobUnit({ layout::filterKnobX[2], y }, "Pan", panText[f], true, pan[f], parallel);
        c.knobUnit({ layout::filterKnobX[3], y }, "Volume", volText[f], true, vol[f], parallel);
    }
    c.menu("menu_routing", layout::routingMenu, "Serial");

    // LFOs 1 to 3 play waves (LFO 2 at a fixed rate); LFO 4 is off.
    const char* waves[] { "Wave 1", "Wave 3", "Wave 7", "Off" };
    const char* lengths[] { "1/4", "1 Bar (4/4)", "1/8d (3/16)", "2 Bars (8/4)" };
    for (int n = 0; n < 4; ++n)
    {
        const auto o = layout::lfoOrigin[(size_t) n];
        // LFO 4 (n = 3) has no wave, and LFO 2 (n = 1) runs at a fixed rate.
        const bool hasWave = n != 3, fixed = n == 1;
        // Layout positions of LFO controls are relative to that LFO's origin, and this offsets
        // them into canvas coordinates.
        const auto at = [o](Point p) { return Point { p.x + o.x, p.y + o.y }; };
        c.menu("menu_lfo_wave", at(layout::lfoWaveMenu), waves[n]);
        if (hasWave)
            c.frame("button_show_wave", at(layout::lfoShowWaveButton), 18, n == 0 ? 1 : 0);
        // Without a wave, the speed-type menu shows frame 2, the inactive look, with grey text.
        c.menu("menu_speed_type", at(layout::lfoSpeedTypeMenu), fixed ? "Fixed" : "Beat", hasWave ? 0 : 2, hasWave);
        const bool lengthActive = hasWave && ! fixed;
        // The loop length only applies to a beat-synced LFO with a wave, so LFO 2 and LFO 4 get it
        // greyed.
        c.menu("menu_loop_length", at(layout::lfoLoopLengthMenu), lengths[n], lengthActive ? 0 : 2, lengthActive);
        // The speed knob is active only for a fixed-rate LFO with a wave, so in this preview only
        // LFO 2's knob is lit.
        c.knobUnit(at(layout::lfoSpeedKnob), "Speed", fixed ? "2.41Hz" : "0.43Hz", false, fixed ? 0.42f : 0.25f, hasWave && fixed);
    }

    // A few modulation depths; the rest are at zero and show nothing.
    const struct
    {
        int row, column;
        const char* text;
    } depths[] { { 0, 0, "45" }, { 0, 9, "20" }, { 1, 1, "-12" }, { 1, 6, "8.5" }, { 2, 4, "-60" }, { 2, 8, "100" }, { 3, 3, "33" } };
    // Matrix cells not listed get no text at all.
    for (const auto& d : depths)
        c.text(d.text, { layout::matrixColumnX[(size_t) d.column], layout::matrixRowY[(size_t) d.row], layout::matrixCellWidth, layout::matrixCellHeight },
               10.0f, juce::Justification::centredBottom, palette::text);

    c.menu("menu_interpolation", layout::interpolationMenu, "Cubic Interpolation");
    c.text("C", { layout::masterPanDisplay.x, layout::masterPanDisplay.y, layout::masterPanWidth, 16 }, 11.4f,
           juce::Justification::bottomLeft, palette::text);
    c.text("0.00dB", { layout::masterVolumeDisplay.x, layout::masterVolumeDisplay.y, layout::masterVolumeWidth, 16 }, 11.4f,
           juce::Justification::bottomLeft, palette::text);
    c.text("Show current wave in waveform editor.", { layout::infoX, layout::infoY, layout::infoWidth, layout::infoHeight }, 13.8f,
           juce::Justification::topLeft, juce::Colour(0xFF000000));
    // Every strip and text has been drawn by this point.
    return c.finish();
}
} // namespace veld::artwork
