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

// The embedded typeface, so that every machine draws the same text.
Data font();
Data boldFont();

// Decoded once and kept by JUCE's image cache; an empty image for data that does not decode.
juce::Image load(const void* data, int size);
juce::Image load(Data data);

} // namespace veld::Artwork
