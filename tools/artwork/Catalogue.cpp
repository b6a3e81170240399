/*
 * Builds the list of pictures the editor embeds and turns one into an image strip. editorPictures
 * pairs each strip's name, frame size and frame count with a lambda that calls the matching
 * drawing routine. render lays the frames out in a transparent ARGB image, scaling every call and
 * moving the origin so that each lambda draws in its own frame's 1x coordinates. The lambdas that
 * draw text capture the Typefaces by reference, so the fonts must outlive the returned vector and
 * every render of it.
 */
#include "Catalogue.h"

#include "AboutPicture.h"
#include "Background.h"
#include "EditorLayout.h"
#include "KnobArt.h"
#include "Logo.h"
#include "WidgetArt.h"

namespace veld::artwork
{
namespace
{
// Menu strips are always 15 pixels high, with the frames stacked. The frame index is cast straight
// to MenuLook, so frame n draws the look whose value is n.
Picture menu(const char* name, int width, int frames)
{
    return { juce::String("menu_") + name, width, 15, frames, false,
             [width](juce::Graphics& g, int frame) { drawMenuFrame(g, width, 15, (MenuLook) frame); } };
}

// With 101 frames, frame n shows position n / 100 of the travel. Frame 50 is the middle, and frame
// 100 is the top.
Picture knob(const char* name, KnobStyle style, bool active)
{
    constexpr int frames = 101;
    return { juce::String("knob_") + name, layout::knobSize, layout::knobSize, frames, false,
             [style, active](juce::Graphics& g, int frame) { drawKnobFrame(g, style, active, frame, frames); } };
}
} // namespace

std::vector<Picture> editorPictures(const Typefaces& fonts)
{
    std::vector<Picture> pictures;
    pictures.push_back({ "background", layout::width, layout::height, 1, false,
                         [&fonts](juce::Graphics& g, int) { drawBackground(g, fonts); } });
    pictures.push_back({ "about", layout::width, layout::height, 1, false,
                         [&fonts](juce::Graphics& g, int) { drawAboutPicture(g, fonts); } });
    // The hover logo replaces the printed one exactly, so it carries the panel under it.
    pictures.push_back({ "logo_highlight", layout::logoWidth, layout::logoHeight, 1, false, [&fonts](juce::Graphics& g, int) {
                            {
                                // The saved state keeps the origin shift to the background draw
                                // alone, so the tint and logo below use this picture's own
                                // coordinates.
                                juce::Graphics::ScopedSaveState state(g);
                                // Shifting by minus the logo's corner puts panel point (881, 389)
                                // at (0, 0) here, so the strip holds exactly the panel under the
                                // logo.
                                g.setOrigin(-layout::logo.x, -layout::logo.y);
                                drawBackground(g, fonts);
                            }
                            // A translucent white wash, inset one pixel with 3-pixel corners,
                            // lightens the panel behind the highlighted logo.
                            g.setColour(juce::Colour(0x50FFFFFF));
                            g.fillRoundedRectangle(1.0f, 1.0f, (float) layout::logoWidth - 2.0f, (float) layout::logoHeight - 2.0f, 3.0f);
                            drawLogo(g, fonts, { 0.0f, 0.0f }, 1.0f, true);
                        } });

    pictures.push_back(menu("interpolation", 143, 2));
    pictures.push_back(menu("filter_type", 78, 2));
    pictures.push_back(menu("routing", 73, 2));
    pictures.push_back(menu("lfo_wave", 64, 2));
    pictures.push_back(menu("speed_type", 66, 4));
    pictures.push_back(menu("loop_length", 96, 4));

    // Each icon gets an 18 x 18 strip of three stacked frames, in buttonIcons' order. The frame
    // index is cast to the ButtonLook it draws.
    for (const auto& icon : buttonIcons())
        pictures.push_back({ juce::String("button_") + icon.name, 18, 18, 3, false,
                             [paint = icon.paint](juce::Graphics& g, int frame) { drawButtonFrame(g, (ButtonLook) frame, paint); } });

    // This is the only strip built with framesSideBySide set, so its frames run left to right.
    pictures.push_back({ "switch_visible_wave", switchFrameWidth, switchHeight, switchPositions, true,
                         [&fonts](juce::Graphics& g, int frame) { drawSwitchFrame(g, fonts, frame); } });

    pictures.push_back(knob("unipolar", KnobStyle::unipolar, true));
    pictures.push_back(knob("unipolar_inactive", KnobStyle::unipolar, false));
    pictures.push_back(knob("bipolar", KnobStyle::bipolar, true));
    pictures.push_back(knob("bipolar_inactive", KnobStyle::bipolar, false));
    return pictures;
}

juce::Image render(const Picture& picture, int scale)
{
    // The image starts cleared to transparent and is sized in scaled pixels. For example, a
    // three-frame 18 x 18 button at scale 2 gives a 36 x 108 image.
    juce::Image image(juce::Image::ARGB, picture.width() * scale, picture.height() * scale, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale((float) scale));
    // Frame offsets stay in 1x units because the scale transform is already in place. For a
    // stacked knob, frame 3 starts at y = 99.
    for (int frame = 0; frame < picture.frameCount; ++frame)
    {
        const int x = picture.framesSideBySide ? frame * picture.frameWidth : 0;
        const int y = picture.framesSideBySide ? 0 : frame * picture.frameHeight;
        // Saving the state for each frame undoes this frame's clip and origin before the next one,
        // so they never build up.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(x, y, picture.frameWidth, picture.frameHeight);
        g.setOrigin(x, y);
        picture.paintFrame(g, frame);
    }
    return image;
}
} // namespace veld::artwork
