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
} // namespace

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
