#pragma once

#include <iostream>
#include <juce_graphics/juce_graphics.h>

namespace veld::tools
{

// Writes a picture as PNG over whatever the file held, and says so on standard output.
inline bool savePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    const bool written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream(image, stream);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << std::endl;
    return written;
}

} // namespace veld::tools
