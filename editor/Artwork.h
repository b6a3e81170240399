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
