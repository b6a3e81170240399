#pragma once

// The two embedded DejaVu Sans faces, read from resources/fonts, so that every caption comes out the
// same on every machine whatever fonts it has installed.

#include <juce_graphics/juce_graphics.h>

namespace veld::artwork
{
class Typefaces
{
public:
    // Returns false (and leaves the faces empty) when a font file is missing or unreadable.
    bool load(const juce::File& fontFolder);

    juce::Font plain(float height) const;
    juce::Font bold(float height) const;
    // Spaced capitals for section and column captions.
    juce::Font smallCaps(float height) const;

    // Writes each face's glyph outlines and kerning, for every character the editor can draw, as
    // JUCE's serialised typeface (DejaVuSans.typeface, DejaVuSans-Bold.typeface). The editor loads
    // these instead of the font files: no font parser, no scan of the system's fonts and no glyph
    // loading on the first opening, with the same outlines. Returns false when a file can't be written.
    bool writeOutlines(const juce::File& fontFolder) const;

private:
    juce::Typeface::Ptr regular, heavy;
};
} // namespace veld::artwork
