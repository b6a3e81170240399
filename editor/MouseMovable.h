#pragma once

#include "editor/AudioControl.h"
#include "editor/Mouse.h"
#include <memory>

namespace veld
{

// Vertical dragging with a hidden pointer that stays where it was pressed, so a drag never runs
// into the edge of the screen: each pixel moves the value by a step, a fine step with SHIFT or
// with both buttons down. CTRL-click sets the default value.
class MouseMovable : public AudioControl
{
public:
    MouseMovable(AudioEditorBase* editor, int parameterIndex, const juce::String& infoText, float defaultValue);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    float getValue() const { return value; }
    float getDefaultValue() const { return defaultValue; }
    void setCursorHelper(std::unique_ptr<Mouse> helper) { cursorHelper = std::move(helper); }

    static constexpr float coarseStep = 0.005f;
    static constexpr float fineStep = 0.00025f;

protected:
    float defaultValue;
    // The value last delivered; -1 so that the first delivery always counts as a change.
    float value = -1.0f;
    int dragStartX = 0;
    int dragStartY = 0;
    float dragStartLocalY = 0.0f;
    std::unique_ptr<Mouse> cursorHelper;
};

} // namespace veld
