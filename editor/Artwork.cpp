/*
 * Gives the embedded resources as byte spans, decodes PNGs through JUCE's image cache, and draws
 * pictures at 1x or 2x depending on the physical pixel scale. A Picture decodes its 1x image when
 * it is built and finds its 2x counterpart by file name in the resource table. It decodes that 2x
 * image only on the first high-density draw. DecodedPictures runs a low-priority thread that
 * decodes every embedded PNG except the @2x ones and about.png, and holds the images so that the
 * cached copies stay alive.
 */
#include "editor/Artwork.h"

#include <VeldResources.h>

// Pairs a resource's bytes with its companion size constant; for example, background_png goes with
// background_pngSize.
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
    // Null or empty data returns an invalid image without reaching the cache.
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}

juce::Image load(Data data) { return load(data.data, data.size); }

namespace
{
// The embedded 2x counterpart of embedded 1x data: "knob.png" has "knob@2x.png".
Data twoXCounterpart(const void* data)
{
    juce::String twoXName;
    // The first pass finds the resource whose bytes sit at data, by pointer identity rather than
    // content. It builds the 2x file name from that resource's original name and stops at the
    // first match.
    for (int i = 0; i < VeldResources::namedResourceListSize && twoXName.isEmpty(); ++i)
    {
        int size = 0;
        if (VeldResources::getNamedResource(VeldResources::namedResourceList[i], size) == data)
            twoXName = juce::String(VeldResources::originalFilenames[i]).upToLastOccurrenceOf(".", false, false) + "@2x.png";
    }
    // The second pass runs only if a name was built, and looks it up among the original file
    // names. If either pass finds nothing, the returned Data stays empty and the picture always
    // draws its 1x image.
    for (int i = 0; i < VeldResources::namedResourceListSize && twoXName.isNotEmpty(); ++i)
        if (twoXName == VeldResources::originalFilenames[i])
        {
            int size = 0;
            const auto* twoXData = VeldResources::getNamedResource(VeldResources::namedResourceList[i], size);
            return { twoXData, size };
        }
    return {};
}
} // namespace

Picture::Picture(const void* data, int size) : oneX(load(data, size)), twoXData(twoXCounterpart(data)) {}

Picture::Picture(Data data) : Picture(data.data, data.size) {}

void Picture::draw(juce::Graphics& g, juce::Rectangle<int> destination, juce::Rectangle<int> source) const
{
    // The 2x path needs more than one physical pixel per point and a known 2x resource; otherwise,
    // or if the 2x data fails to decode, drawing falls through to the 1x image.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() > 1.0f && twoXData.data != nullptr)
    {
        // twoX is mutable, so this const method can keep the image it decodes the first time.
        if (! twoX.isValid())
            twoX = load(twoXData);
        if (twoX.isValid())
        {
            // Source coordinates are doubled because the 2x image has twice the pixels per side;
            // for example, a source of 10,5,20,20 reads 20,10,40,40.
            g.drawImage(twoX, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                        2 * source.getX(), 2 * source.getY(), 2 * source.getWidth(), 2 * source.getHeight());
            return;
        }
    }
    g.drawImage(oneX, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

void Picture::drawAt(juce::Graphics& g, int x, int y) const
{
    // Draws the whole 1x image at its own size, which the 2x path maps onto the same destination.
    draw(g, { x, y, getWidth(), getHeight() }, oneX.getBounds());
}

DecodedPictures::DecodedPictures() : juce::Thread("Decoding pictures")
{
    // Decoding starts as soon as the object exists; waitUntilDecoded then only blocks for what
    // remains.
    startThread(juce::Thread::Priority::low);
}

// Asks run to stop and waits with no time limit; run checks threadShouldExit between pictures.
DecodedPictures::~DecodedPictures() { stopThread(-1); }

// Waits with no time limit, and returns at once if run has already finished.
void DecodedPictures::waitUntilDecoded() { waitForThreadToExit(-1); }

size_t DecodedPictures::decodedBytes() const
{
    size_t bytes = 0;
    for (const auto& picture : pictures)
    {
        // Bytes per pixel by format: 4 for ARGB, 3 for RGB, otherwise 1.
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
        // Skips files that are not PNG, the 2x set (which Picture decodes on demand) and
        // about.png.
        if (! file.endsWithIgnoreCase(".png") || file.endsWith("@2x.png") || file == "about.png")
            continue;
        int size = 0;
        const auto* data = VeldResources::getNamedResource(VeldResources::namedResourceList[i], size);
        pictures.add(load(data, size));
    }
}

} // namespace veld::Artwork
