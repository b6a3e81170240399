#pragma once

#include "editor/Button.h"
#include "editor/Control.h"
#include <memory>

namespace veld
{

// A picture button that posts an action event when it is released over itself, another one when
// SHIFT is held.
class ButtonControl : public Control
{
public:
    ButtonControl(ControlEditor* editor, const void* imageData, int imageSize, int actionId, int shiftActionId,
                  const juce::String& infoText);
    ~ButtonControl() override;

    void mouseUp(const juce::MouseEvent& e) override;

    Button& getButton() { return *button; }

private:
    int actionId;
    int shiftActionId; // 0: SHIFT-click posts actionId
    std::unique_ptr<Button> button;
};

} // namespace veld
