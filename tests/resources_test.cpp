// The pictures compiled into the editor: each decodes, has the size its control expects, and is a
// whole number of frames; the embedded 2x set is exactly twice as large. The editor's controls cut
// frames out of these strips by arithmetic alone, so a wrong size would show as a shifted picture.

#include "VeldResources.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace
{
// One embedded strip and the geometry the editor expects: its total size, and frames of frameSize
// pixels stacked top to bottom unless sideBySide. frames × frameSize must therefore equal the
// height, or the width when sideBySide.
struct PictureCase
{
    const char* resource; // the binary data symbol, e.g. "background_png"
    int width, height;
    int frames;
    int frameSize;        // height of one frame; width for the switch, whose frames lie side by side
    bool sideBySide;
};

// Buttons are 3 stacked frames of 18, so 3 × 18 = 54 pixels high.
constexpr PictureCase button(const char* resource)
{
    return { resource, 18, 54, 3, 18, false };
}

// Knobs are 101 stacked frames of 33, so 101 × 33 = 3333 pixels high.
constexpr PictureCase knob(const char* resource)
{
    return { resource, 33, 3333, 101, 33, false };
}

// Menus have 2 or 4 frames of 15, and the switch has 10 frames of 18 side by side, 180 wide. Every
// non-2x "_png" resource must appear in this table.
const PictureCase pictureCases[] {
    { "background_png", 959, 471, 1, 471, false },
    { "about_png", 959, 471, 1, 471, false },
    { "logo_highlight_png", 61, 33, 1, 33, false },
    { "menu_interpolation_png", 143, 30, 2, 15, false },
    { "menu_filter_type_png", 78, 30, 2, 15, false },
    { "menu_routing_png", 73, 30, 2, 15, false },
    { "menu_lfo_wave_png", 64, 30, 2, 15, false },
    { "menu_speed_type_png", 66, 60, 4, 15, false },
    { "menu_loop_length_png", 96, 60, 4, 15, false },
    button("button_show_wave_png"),
    button("button_wave_zoom_png"),
    button("button_wave_grid_png"),
    button("button_wave_invert_y_png"),
    button("button_wave_invert_x_png"),
    button("button_wave_shrink_to_center_png"),
    button("button_wave_grow_from_center_png"),
    button("button_wave_shrink_to_bottom_png"),
    button("button_wave_grow_from_bottom_png"),
    button("button_wave_move_left_png"),
    button("button_wave_move_right_png"),
    button("button_wave_flat_bottom_png"),
    button("button_wave_flat_center_png"),
    button("button_wave_sine_png"),
    button("button_wave_saw_png"),
    button("button_wave_square_png"),
    button("button_wave_pulse_png"),
    button("button_wave_triangle_png"),
    button("button_wave_randomize_png"),
    button("button_wave_undo_png"),
    button("button_wave_redo_png"),
    button("button_wave_copy_png"),
    button("button_wave_paste_png"),
    { "switch_visible_wave_png", 180, 154, 10, 18, true },
    knob("knob_unipolar_png"),
    knob("knob_unipolar_inactive_png"),
    knob("knob_bipolar_png"),
    knob("knob_bipolar_inactive_png"),
};

// Returns an invalid image when no resource has that name, so the caller's isValid check fails
// instead of decoding a null pointer.
juce::Image embeddedImage(const char* resource)
{
    int size = 0;
    const char* data = VeldResources::getNamedResource(resource, size);
    if (data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}

// "knob_unipolar_png" -> the embedded knob_unipolar@2x.png.
juce::Image twiceSizeImage(const char* resource)
{
    // dropLastCharacters(4) removes "_png", so "knob_unipolar_png" becomes "knob_unipolar2x_png".
    return embeddedImage((juce::String(resource).dropLastCharacters(4) + "2x_png").toRawUTF8());
}

// Compares frames a and b of a vertically stacked strip, row by row across its full width. Frame n
// starts at row n × frameSize, so frame 50 of a knob starts at row 1650. Side-by-side strips are
// not laid out this way.
bool sameFrame(const juce::Image& strip, int a, int b, int frameSize)
{
    const juce::Image::BitmapData pixels(strip, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < frameSize; ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            if (pixels.getPixelColour(x, a * frameSize + y) != pixels.getPixelColour(x, b * frameSize + y))
                return false;
    return true;
}
} // namespace

TEST(Resources, EveryPictureDecodesToWholeFramesOfItsSize)
{
    for (const auto& c : pictureCases)
    {
        SCOPED_TRACE(c.resource);
        const auto image = embeddedImage(c.resource);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
        // Picks the axis along which the frames lie.
        EXPECT_EQ(c.sideBySide ? image.getWidth() : image.getHeight(), c.frames * c.frameSize);
    }
}

TEST(Resources, EveryEmbeddedPictureIsChecked)
{
    // Names from the table. Each png in the resource list below must be found here, so a picture
    // added without a table entry fails.
    std::set<juce::String> checked;
    for (const auto& c : pictureCases)
        checked.insert(c.resource);
    for (int i = 0; i < VeldResources::namedResourceListSize; ++i)
    {
        const juce::String name(VeldResources::namedResourceList[i]);
        // 2x pictures are skipped because TwiceSizeSetMatchesTheEmbeddedOne reaches each of them
        // through its 1x entry.
        if (name.endsWith("_png") && ! name.endsWith("2x_png"))
        {
            EXPECT_EQ(checked.count(name), 1u) << name;
        }
    }
}

TEST(Resources, TwiceSizeSetMatchesTheEmbeddedOne)
{
    for (const auto& c : pictureCases)
    {
        SCOPED_TRACE(c.resource);
        const auto image = twiceSizeImage(c.resource);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), 2 * c.width);
        EXPECT_EQ(image.getHeight(), 2 * c.height);
    }
}

TEST(Resources, KnobFramesShowTheirValue)
{
    for (const char* resource : { "knob_unipolar_png", "knob_unipolar_inactive_png", "knob_bipolar_png", "knob_bipolar_inactive_png" })
    {
        SCOPED_TRACE(resource);
        const auto strip = embeddedImage(resource);
        ASSERT_TRUE(strip.isValid());
        // Frames 0, 50 and 100 are the ends and middle of the knob's 101 frames. Neighbours 49 and
        // 50 must differ as well, so a step cannot repeat a picture.
        EXPECT_FALSE(sameFrame(strip, 0, 50, 33));
        EXPECT_FALSE(sameFrame(strip, 50, 100, 33));
        EXPECT_FALSE(sameFrame(strip, 0, 100, 33));
        EXPECT_FALSE(sameFrame(strip, 49, 50, 33));
    }
}

// The editor reads the typeface from outlines written by tools/artwork; they must be those of the
// font files, for every character an editor's text may hold, or the pictures and the text would
// drift apart (or text would fall back to a system font).
TEST(Resources, EmbeddedOutlinesAreTheFontFilesOutlines)
{
    const struct { const char* file; const char* outlines; } faces[] {
        { "DejaVuSans.ttf", "DejaVuSans_typeface" },
        { "DejaVuSans-Bold.ttf", "DejaVuSansBold_typeface" },
    };
    for (const auto& face : faces)
    {
        SCOPED_TRACE(face.file);
        juce::MemoryBlock fontFile;
        ASSERT_TRUE(juce::File(MORVANE_RESOURCES_DIR).getChildFile("fonts").getChildFile(face.file).loadFileAsData(fontFile));
        // The font file's own typeface, against which the embedded outlines are measured.
        const auto original = juce::Typeface::createSystemTypefaceFor(fontFile.getData(), fontFile.getSize());

        int size = 0;
        const auto* data = VeldResources::getNamedResource(face.outlines, size);
        ASSERT_NE(data, nullptr);
        // false means the stream reads the embedded bytes in place without copying them.
        juce::MemoryInputStream stream(data, (size_t) size, false);
        const juce::Typeface::Ptr embedded = new juce::CustomTypeface(stream);
        EXPECT_EQ(embedded->getName(), "DejaVu Sans");

        // ASCII words, digits and units, then accented letters, ß, µ, °, ×, en dash, ellipsis and
        // the euro sign beyond ASCII.
        for (const char* utf8 : { "Cutoff 1.25 kHz", "-12.0 dB 40L 100%", "AVATAR Wave3.7 Y", "\u00c4\u00e9\u00df\u00b5\u00b0\u00d7",
                                         "\u2013\u2026\u20ac" })
        {
            const auto text = juce::String::fromUTF8(utf8);
            SCOPED_TRACE(utf8);
            EXPECT_EQ(embedded->getStringWidth(text), original->getStringWidth(text));
            juce::Array<int> glyphs, originalGlyphs;
            juce::Array<float> offsets, originalOffsets;
            embedded->getGlyphPositions(text, glyphs, offsets);
            original->getGlyphPositions(text, originalGlyphs, originalOffsets);
            // Equal offset lists also mean equal glyph counts, since each list has an entry per
            // glyph. The loop's index therefore stays in step across both glyph arrays.
            EXPECT_EQ(offsets, originalOffsets);
            for (int i = 0; i < glyphs.size(); ++i)
            {
                juce::Path outline, originalOutline;
                embedded->getOutlineForGlyph(glyphs[i], outline);
                original->getOutlineForGlyph(originalGlyphs[i], originalOutline);
                // Fails when an embedded glyph is empty where the font draws a shape; glyphs empty
                // in both, such as a space, pass.
                EXPECT_FALSE(outline.isEmpty() && ! originalOutline.isEmpty()) << "character " << i;
                // Compares each outline's extent, not every point of its path.
                EXPECT_EQ(outline.getBounds(), originalOutline.getBounds()) << "character " << i;
            }
        }
    }
}
