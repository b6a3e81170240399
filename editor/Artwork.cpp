#include "editor/Artwork.h"

#include <VeldResources.h>

#define VELD_ARTWORK(name) Data { VeldResources::name, VeldResources::name##Size }

namespace veld::Artwork
{

Data background() { return VELD_ARTWORK(background_png); }
Data about() { return VELD_ARTWORK(about_png); }
Data logoHighlight() { return VELD_ARTWORK(logo_highlight_png); }
Data knobUnipolar() { return VELD_ARTWORK(knob_unipolar_png); }
Data knobUnipolarInactive() { return VELD_ARTWORK(knob_unipolar_inactive_png); }
Data knobBipolar() { return VELD_ARTWORK(knob_bipolar_png); }
Data knobBipolarInactive() { return VELD_ARTWORK(knob_bipolar_inactive_png); }
Data switchVisibleWave() { return VELD_ARTWORK(switch_visible_wave_png); }
Data font() { return VELD_ARTWORK(DejaVuSans_typeface); }
Data boldFont() { return VELD_ARTWORK(DejaVuSansBold_typeface); }

juce::Image load(const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}

juce::Image load(Data data) { return load(data.data, data.size); }

DecodedPictures::DecodedPictures() : juce::Thread("Decoding pictures")
{
    startThread(juce::Thread::Priority::low);
}

DecodedPictures::~DecodedPictures() { stopThread(-1); }

void DecodedPictures::waitUntilDecoded() { waitForThreadToExit(-1); }

size_t DecodedPictures::decodedBytes() const
{
    size_t bytes = 0;
    for (const auto& picture : pictures)
    {
        const size_t pixelBytes = picture.getFormat() == juce::Image::ARGB ? 4 : picture.getFormat() == juce::Image::RGB ? 3 : 1;
        bytes += (size_t) picture.getWidth() * (size_t) picture.getHeight() * pixelBytes;
    }
    return bytes;
}

void DecodedPictures::run()
{
    for (int i = 0; i < VeldResources::namedResourceListSize && ! threadShouldExit(); ++i)
    {
        const juce::String file = VeldResources::originalFilenames[i];
        if (! file.endsWithIgnoreCase(".png") || file == "about.png")
            continue;
        int size = 0;
        const auto* data = VeldResources::getNamedResource(VeldResources::namedResourceList[i], size);
        pictures.add(load(data, size));
    }
}

} // namespace veld::Artwork
