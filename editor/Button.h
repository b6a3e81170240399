#pragma once

#include "editor/Artwork.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace veld
{

// A button drawn from a strip of two or three equal frames: normal, under the pointer and, with
// three frames, pressed.
class Button : public juce::Button
{
public:
    Button(const void* imageData, int imageSize, int frameCount);

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The frame drawn for a state.
    int frameFor(bool isMouseOver, bool isButtonDown) const;

private:
    Artwork::Picture image;
    int frameCount;
};

} // namespace veld
