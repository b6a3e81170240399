#pragma once

#include "editor/Label.h"
#include "editor/MouseMovable.h"
#include <functional>
#include <memory>

namespace veld
{

// A parameter's value as text, dragged like a knob, highlighted while the pointer is over it.
class ParamDisplay : public MouseMovable
{
public:
    using ValueToText = std::function<juce::String(float)>;

    ParamDisplay(AudioEditorBase* editor, int parameterIndex, const juce::String& infoText, float defaultValue);
    ~ParamDisplay() override;

    void setValueToText(ValueToText function) { valueToText = std::move(function); }
    // Stores both colours and shows the one for the pointer's current place.
    void setColours(juce::Colour normal, juce::Colour highlight);
    void setFont(const juce::Font& font);
    void resized() override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void setValue(float value) override;

    Label& getLabel() { return *label; }
    juce::Colour getTextColour() const { return label->findColour(juce::Label::textColourId); }

private:
    void applyColour();

    std::unique_ptr<Label> label;
    juce::Colour normalColour { 0xFF00FA00 };
    juce::Colour highlightColour { 0xFF0000FA };
    ValueToText valueToText;
    bool hovered = false;
};

} // namespace veld
