#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veld::Artwork
{

// PNG or font bytes stored in the program.
struct Data
{
    const void* data = nullptr;
    int size = 0;
};

// The pictures the framework's own classes load themselves; the product editor passes the others.
Data background();
Data about();
Data logoHighlight();
Data knobUnipolar();
Data knobUnipolarInactive();
Data knobBipolar();
Data knobBipolarInactive();
Data switchVisibleWave();

// The embedded typeface's glyph outlines (JUCE's serialised typeface), so that every machine draws
// the same text.
Data font();
Data boldFont();

// Decoded once and kept by JUCE's image cache; an empty image for data that does not decode.
juce::Image load(const void* data, int size);
juce::Image load(Data data);

// One picture of the 1x set with its counterpart of the 2x set. Where a screen's scale or the
// editor's zoom gives more than one pixel per layout point, it draws the 2x picture (decoded the
// first time it is needed), so nothing is blown up from the 1x one. All positions and sizes are
// in the 1x picture's pixels, which are layout points.
class Picture
{
public:
    Picture() = default;
    // The data of a picture of the 1x set; its 2x counterpart is found by its file name.
    Picture(const void* data, int size);
    explicit Picture(Data data);

    bool isValid() const { return oneX.isValid(); }
    int getWidth() const { return oneX.getWidth(); }
    int getHeight() const { return oneX.getHeight(); }
    const juce::Image& image() const { return oneX; }

    // Draws the part source of the picture into destination, as juce::Graphics::drawImage would.
    void draw(juce::Graphics& g, juce::Rectangle<int> destination, juce::Rectangle<int> source) const;
    void drawAt(juce::Graphics& g, int x, int y) const;

private:
    juce::Image oneX;
    Data twoXData;
    mutable juce::Image twoX;
};

// Decoding the pictures is most of the first opening of an editor in a process, so the product's
// processors start it on a thread of their own when the plug-in is loaded, and an editor waits only
// for what is not done yet. Shared through juce::SharedResourcePointer: the processors and every
// editor hold it, and the pictures stay decoded while one of them lives. The about screen's picture
// is left to the first look at it.
class DecodedPictures : private juce::Thread
{
public:
    DecodedPictures();
    ~DecodedPictures() override;

    // Returns when every picture is in the image cache.
    void waitUntilDecoded();
    // The memory the decoded pictures take; call after waitUntilDecoded.
    size_t decodedBytes() const;

private:
    void run() override;

    // Filled by the thread only; read by nobody, it just keeps the pictures alive.
    juce::Array<juce::Image> pictures;
};

} // namespace veld::Artwork
