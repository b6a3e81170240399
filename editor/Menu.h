#pragma once

#include "editor/Artwork.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace veld
{

// A menu drawn from a strip of equal frames: normal and under the pointer, and for four-frame
// strips the same two greyed out. Layout draws the frame this menu chooses.
class Menu : public juce::ComboBox
{
public:
    Menu(const void* imageData, int imageSize, int frameCount);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    void setActive(bool active);
    bool isActive() const { return active; }

    const Artwork::Picture& getImage() const { return image; }
    int getFrameCount() const { return frameCount; }
    int getFrameOffset() const { return frameOffset; }
    // The frame drawn: 0 normal, 1 under the pointer, 2 and 3 the same greyed out.
    int getFrameIndex() const;

private:
    void updateFrame();

    Artwork::Picture image;
    int frameCount;
    int frameOffset = 0;
    bool mouseOver = false;
    bool active = true;
};

} // namespace veld
