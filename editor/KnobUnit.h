#pragma once

#include "editor/Knob.h"
#include "editor/ParamDisplay.h"

namespace veld
{

// A knob with its caption below and its value below that, 39 x 54 pixels, all for one parameter.
class KnobUnit : public AudioControl
{
public:
    // The knob's strips: the product's unipolar or bipolar pair.
    KnobUnit(AudioEditorBase* editor, int parameterIndex, const juce::String& caption,
             ParamDisplay::ValueToText valueToText, bool bipolar, const juce::String& infoText, float defaultValue);

    struct Strips
    {
        const void* activeData;
        int activeSize;
        const void* inactiveData;
        int inactiveSize;
    };
    KnobUnit(AudioEditorBase* editor, int parameterIndex, const juce::String& caption,
             ParamDisplay::ValueToText valueToText, Strips strips, const juce::String& infoText, float defaultValue);
    ~KnobUnit() override;

    void setActive(bool active) override;
    void setValue(float value) override;

    Knob& getKnob() { return *knob; }
    Label& getCaption() { return *caption; }
    ParamDisplay& getDisplay() { return *display; }

    static constexpr int width = 39;
    static constexpr int height = 54;

private:
    std::unique_ptr<Knob> knob;
    std::unique_ptr<Label> caption;
    std::unique_ptr<ParamDisplay> display;
};

} // namespace veld
