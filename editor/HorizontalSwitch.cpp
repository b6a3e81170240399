/*
 * A switch drawn from a horizontal strip of stepCount equal frames, showing the frame of the
 * current step; clicks and drags map the pointer's height to a value in 0 ... 1, and a new step is
 * sent with sendParameterValue inside a gesture and posted as a ShowWave event.
 */
#include "editor/HorizontalSwitch.h"
#include "editor/Artwork.h"
#include "events/Event.h"

namespace veld
{

HorizontalSwitch::HorizontalSwitch(AudioEditorBase* editor, int parameterIndexToUse, const juce::String& infoTextToUse)
    : HorizontalSwitch(editor, parameterIndexToUse, infoTextToUse, Artwork::switchVisibleWave().data,
                       Artwork::switchVisibleWave().size, 10)
{
}

HorizontalSwitch::HorizontalSwitch(AudioEditorBase* editor, int parameterIndexToUse, const juce::String& infoTextToUse,
                                   const void* imageData, int imageSize, int stepCountToUse)
    : AudioControl(editor, parameterIndexToUse, infoTextToUse),
      strip(imageData, imageSize),
      stepCount(stepCountToUse),
      frameSize(strip.getWidth() / stepCount),
      eventCode(ParameterCode::ShowWave)
{
    setSize(frameSize, strip.getHeight());
}

int HorizontalSwitch::stepOf(float v) const
{
    // The small offset keeps a value stored for a step from landing just below it, and the clamp
    // maps 1.0 to the last step; e.g. with 10 steps, 0.3 gives 3 and 1.0 gives 9.
    return juce::jmin((int) ((v + 0.00001f) * (float) stepCount), stepCount - 1);
}

void HorizontalSwitch::mouseUp(const juce::MouseEvent& e) { choose(e.getPosition()); }
void HorizontalSwitch::mouseDrag(const juce::MouseEvent& e) { choose(e.getPosition()); }

void HorizontalSwitch::choose(juce::Point<int> position)
{
    // The two rightmost columns belong to the gap beside the numbers.
    if (position.x >= frameSize - 2 || strip.getHeight() <= 0)
        return;

    const float chosen = juce::jlimit(0.0f, 1.0f, (float) position.y / (float) strip.getHeight());
    const int step = stepOf(chosen);
    // Moving within the current step sends nothing, so a drag posts only when it crosses into
    // another step.
    if (step == stepOf(value))
        return;

    beginParameterGesture();
    sendParameterValue(chosen);
    postParameter(eventCode, parameterIndex, step);
    endParameterGesture();
}

void HorizontalSwitch::setValue(float newValue)
{
    const bool stepChanged = stepOf(newValue) != stepOf(value);
    value = newValue;
    if (stepChanged)
        repaint();
}

void HorizontalSwitch::paint(juce::Graphics& g)
{
    strip.draw(g, { 0, 0, frameSize, strip.getHeight() }, { getStep() * frameSize, 0, frameSize, strip.getHeight() });
}

} // namespace veld
