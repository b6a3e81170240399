/*
 * Draws a button from a vertical strip of equal frames: the component is one frame tall, and each
 * paint copies in the frame that the pointer and press state select.
 */
#include "editor/Button.h"
#include "editor/Artwork.h"

namespace veld
{

Button::Button(const void* imageData, int imageSize, int frameCountToUse)
    : juce::Button("veld::Button"), image(imageData, imageSize), frameCount(frameCountToUse)
{
    setClickingTogglesState(false);
    setSize(image.getWidth(), image.getHeight() / frameCount);
}

int Button::frameFor(bool isMouseOver, bool isButtonDown) const
{
    if (! isMouseOver)
        return 0;
    // Without a third frame a pressed button keeps the hover frame; a press with the pointer
    // outside draws frame 0.
    return isButtonDown && frameCount == 3 ? 2 : 1;
}

void Button::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const int frameHeight = image.getHeight() / frameCount;
    image.draw(g, { 0, 0, image.getWidth(), frameHeight },
               { 0, frameFor(isMouseOver, isButtonDown) * frameHeight, image.getWidth(), frameHeight });
}

} // namespace veld
