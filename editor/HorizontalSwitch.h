#pragma once

#include "editor/Artwork.h"
#include "editor/AudioControl.h"

namespace veld
{

// A column of numbers, one highlighted: the picture holds one frame per position side by side.
// Releasing or dragging over a number chooses it, as one gesture per change, and announces the
// new step at once so that whoever shows it need not wait for the processor.
class HorizontalSwitch : public AudioControl
{
public:
    HorizontalSwitch(AudioEditorBase* editor, int parameterIndex, const juce::String& infoText);
    HorizontalSwitch(AudioEditorBase* editor, int parameterIndex, const juce::String& infoText, const void* imageData,
                     int imageSize, int stepCount);

    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void setValue(float value) override;

    int getStep() const { return stepOf(value); }
    // The step of a value: 0 ... stepCount - 1.
    int stepOf(float value) const;

private:
    void choose(juce::Point<int> position);

    Artwork::Picture strip;
    int stepCount;
    float value = 0.0f;
    int frameSize;
    int eventCode;
};

} // namespace veld
