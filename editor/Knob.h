#pragma once

#include "editor/Artwork.h"
#include "editor/MouseMovable.h"

namespace veld
{

// A rotary knob drawn from a filmstrip of square frames (101 for the product's knobs), with a
// second strip for its greyed-out look.
class Knob : public MouseMovable
{
public:
    Knob(AudioEditorBase* editor, int parameterIndex, const void* activeData, int activeSize, const void* inactiveData,
         int inactiveSize, const juce::String& infoText, float defaultValue);

    void paint(juce::Graphics& g) override;
    void setActive(bool active) override;
    void setValue(float value) override;

    bool isActive() const { return active; }
    int getFrameIndex() const { return frameOffset / frameSize; }
    int getFrameCount() const { return frameCount; }

    static constexpr int defaultFrameSize = 33;

private:
    bool active = true;
    int frameSize = defaultFrameSize;
    Artwork::Picture activeStrip;
    Artwork::Picture inactiveStrip;
    int frameCount;
    int frameOffset = 0;
};

} // namespace veld
