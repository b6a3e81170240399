/*
 * Wraps a three-frame Button in a Control that posts action ids on release; the control listens to
 * the button's mouse events, so a release on the button reaches mouseUp here.
 */
#include "editor/ButtonControl.h"

namespace veld
{

ButtonControl::ButtonControl(ControlEditor* editor, const void* imageData, int imageSize, int actionIdToUse,
                             int shiftActionIdToUse, const juce::String& infoTextToUse)
    : Control(editor, infoTextToUse),
      actionId(actionIdToUse),
      shiftActionId(shiftActionIdToUse),
      button(std::make_unique<Button>(imageData, imageSize, 3))
{
    button->addMouseListener(this, false);
    addAndMakeVisible(*button);
    button->setTopLeftPosition(0, 0);
    setSize(button->getWidth(), button->getHeight());
}

// Detaches the listener so that the button, destroyed after this body runs, no longer calls into
// this control.
ButtonControl::~ButtonControl() { button->removeMouseListener(this); }

void ButtonControl::mouseUp(const juce::MouseEvent& e)
{
    // Releasing outside the button cancels the click, as with any push button.
    if (! getLocalBounds().contains(e.getEventRelativeTo(this).getPosition()))
        return;

    // An actionId of 0 leaves a plain click without any action.
    if (e.mods.isShiftDown() && shiftActionId != 0)
        postAction(shiftActionId);
    else if (actionId != 0)
        postAction(actionId);
}

} // namespace veld
