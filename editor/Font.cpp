#include "editor/Font.h"
#include "editor/Artwork.h"

namespace veld
{

namespace
{
    // The outlines are read in well under a millisecond, with no font parser and no scan of the
    // system's fonts, which made the first opening of an editor slow.
    juce::Typeface::Ptr readOutlines(Artwork::Data data)
    {
        if (data.data == nullptr || data.size <= 0)
            return nullptr;
        juce::MemoryInputStream stream(data.data, (size_t) data.size, false);
        return new juce::CustomTypeface(stream);
    }

    juce::Typeface::Ptr embeddedTypeface(bool bold)
    {
        // Read once and kept for the process's life.
        static const juce::Typeface::Ptr regular = readOutlines(Artwork::font());
        static const juce::Typeface::Ptr boldFace = readOutlines(Artwork::boldFont());
        return bold && boldFace != nullptr ? boldFace : regular;
    }

    juce::Font makeFont(int size, int style)
    {
        const auto height = Font::heightOf(size);
        const bool bold = (style & juce::Font::bold) != 0;

        if (auto typeface = embeddedTypeface(bold))
        {
            juce::Font font(typeface);
            font.setHeight(height);
            // Underlining and italics are drawn by JUCE on top of the embedded faces.
            font.setUnderline((style & juce::Font::underlined) != 0);
            if ((style & juce::Font::italic) != 0)
                font.setItalic(true);
            return font;
        }

        return juce::Font(juce::Font::getDefaultSansSerifFontName(), height, style);
    }
}

Font::Font(int size, int style) : font(makeFont(size, style)) {}

float Font::heightOf(int size)
{
    static constexpr float heights[] { 10.0f, 11.4f, 13.8f, 14.8f, 15.8f };
    return heights[juce::jlimit(0, 4, size)];
}

} // namespace veld
