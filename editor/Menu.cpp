#include "editor/Menu.h"
#include "editor/Artwork.h"
#include "editor/Colours.h"

namespace veld
{

Menu::Menu(const void* imageData, int imageSize, int frameCountToUse)
    : juce::ComboBox("Menu"), image(imageData, imageSize), frameCount(frameCountToUse)
{
    setSize(image.getWidth(), image.getHeight() / frameCount);
    setColour(juce::ComboBox::textColourId, Colours::menuText);
}

void Menu::mouseEnter(const juce::MouseEvent& e)
{
    juce::ComboBox::mouseEnter(e);
    mouseOver = true;
    updateFrame();
}

void Menu::mouseExit(const juce::MouseEvent& e)
{
    juce::ComboBox::mouseExit(e);
    mouseOver = false;
    updateFrame();
}

void Menu::setActive(bool shouldBeActive)
{
    active = shouldBeActive;

    // Set here rather than while the menu is drawn: JUCE rebuilds a combo box's text label when
    // its colours change, which must not happen in the middle of painting.
    const auto colour = active ? Colours::menuText : Colours::menuTextInactive;
    if (findColour(juce::ComboBox::textColourId) != colour)
        setColour(juce::ComboBox::textColourId, colour);

    updateFrame();
}

int Menu::getFrameIndex() const
{
    const int frameHeight = image.getHeight() / frameCount;
    return frameHeight > 0 ? frameOffset / frameHeight : 0;
}

void Menu::updateFrame()
{
    frameOffset = mouseOver ? image.getHeight() / frameCount : 0;
    if (! active && frameCount == 4)
        frameOffset += image.getHeight() / 2;
    repaint();
}

} // namespace veld
