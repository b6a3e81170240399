/*
 * Picks one frame of a vertical filmstrip from a value between 0 and 1 and draws it from the
 * active or the inactive strip.
 */
#include "editor/Knob.h"
#include "editor/Artwork.h"

namespace veld
{

Knob::Knob(AudioEditorBase* editor, int parameterIndexToUse, const void* activeData, int activeSize,
           const void* inactiveData, int inactiveSize, const juce::String& infoTextToUse, float defaultValueToUse)
    : MouseMovable(editor, parameterIndexToUse, infoTextToUse, defaultValueToUse),
      activeStrip(activeData, activeSize),
      inactiveStrip(inactiveData, inactiveSize),
      frameCount(activeStrip.getHeight() / frameSize)
{
    setSize(activeStrip.getWidth(), frameSize);
}

void Knob::setValue(float newValue)
{
    if (newValue == value)
        return;

    const bool firstValue = value < 0.0f; // drawn even when it keeps frame 0
    value = newValue;
    // The frame index is truncated, not rounded: with 101 frames a value of 0.505 gives frame 50,
    // which is offset 1650 at 33 pixels per frame.
    const int offset = (int) ((float) (frameCount - 1) * newValue) * frameSize;
    if (offset != frameOffset || firstValue)
    {
        frameOffset = offset;
        repaint();
    }
}

void Knob::setActive(bool shouldBeActive)
{
    active = shouldBeActive;
    repaint();
}

void Knob::paint(juce::Graphics& g)
{
    const auto& strip = active ? activeStrip : inactiveStrip;
    // A picture that is not valid leaves the knob undrawn.
    if (strip.isValid())
        strip.draw(g, { 0, 0, strip.getWidth(), frameSize }, { 0, frameOffset, strip.getWidth(), frameSize });
}

} // namespace veld
