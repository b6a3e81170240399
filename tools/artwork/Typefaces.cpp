#include "Typefaces.h"

namespace veld::artwork
{
namespace
{
juce::Typeface::Ptr loadFace(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes) || bytes.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
}
// Printable ASCII and Latin-1, and the punctuation a typed name may hold. Anything else falls back
// to a system font when drawn.
juce::String drawableCharacters()
{
    juce::String characters;
    for (juce::juce_wchar c = 32; c < 127; ++c)
        characters += juce::String::charToString(c);
    for (juce::juce_wchar c = 160; c < 256; ++c)
        characters += juce::String::charToString(c);
    for (juce::juce_wchar c : { 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2212 })
        characters += juce::String::charToString(c);
    return characters;
}

// The outlines a face has loaded are those it was asked to measure; asking for every drawable
// character loads them all before they are written.
bool writeOutline(const juce::Typeface::Ptr& face, const juce::File& file)
{
    auto* outlines = dynamic_cast<juce::CustomTypeface*>(face.get());
    if (outlines == nullptr)
        return false;
    juce::ignoreUnused(juce::Font(face).getStringWidthFloat(drawableCharacters()));

    juce::MemoryOutputStream bytes;
    if (! outlines->writeToStream(bytes))
        return false;
    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.loadFileAsData(existing) && existing == bytes.getMemoryBlock())
        return true;
    return file.replaceWithData(bytes.getData(), bytes.getDataSize());
}
} // namespace

bool Typefaces::writeOutlines(const juce::File& fontFolder) const
{
    return writeOutline(regular, fontFolder.getChildFile("DejaVuSans.typeface"))
        && writeOutline(heavy, fontFolder.getChildFile("DejaVuSans-Bold.typeface"));
}

bool Typefaces::load(const juce::File& fontFolder)
{
    regular = loadFace(fontFolder.getChildFile("DejaVuSans.ttf"));
    heavy = loadFace(fontFolder.getChildFile("DejaVuSans-Bold.ttf"));
    return regular != nullptr && heavy != nullptr;
}

juce::Font Typefaces::plain(float height) const
{
    return juce::Font(regular).withHeight(height);
}

juce::Font Typefaces::bold(float height) const
{
    return juce::Font(heavy).withHeight(height);
}

juce::Font Typefaces::smallCaps(float height) const
{
    return bold(height).withExtraKerningFactor(0.09f);
}
} // namespace veld::artwork
