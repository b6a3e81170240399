#pragma once

// Every picture the editor embeds: its file name, frame size, number of frames and how to draw one
// frame. Frames are drawn in 1x pixels; rendering at a scale gives the larger sets.

#include "Typefaces.h"

#include <functional>
#include <vector>

namespace veld::artwork
{
struct Picture
{
    juce::String name; // file name without ".png"
    int frameWidth = 0, frameHeight = 0, frameCount = 1;
    bool framesSideBySide = false; // the visible-wave switch; every other strip stacks its frames
    std::function<void(juce::Graphics&, int frame)> paintFrame;

    int width() const { return framesSideBySide ? frameWidth * frameCount : frameWidth; }
    int height() const { return framesSideBySide ? frameHeight : frameHeight * frameCount; }
};

std::vector<Picture> editorPictures(const Typefaces& fonts);

juce::Image render(const Picture& picture, int scale);
} // namespace veld::artwork
