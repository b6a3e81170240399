#include "editor/MouseMovable.h"

namespace veld
{

MouseMovable::MouseMovable(AudioEditorBase* editor, int parameterIndexToUse, const juce::String& infoTextToUse,
                           float defaultValueToUse)
    : AudioControl(editor, parameterIndexToUse, infoTextToUse),
      defaultValue(defaultValueToUse),
      cursorHelper(std::make_unique<Mouse>(this))
{
}

void MouseMovable::mouseDown(const juce::MouseEvent& e)
{
    beginParameterGesture();
    cursorHelper->hideCursor();

    if (e.mods.isCtrlDown())
        sendParameterValue(defaultValue);

    const auto start = e.getScreenPosition();
    dragStartX = start.x;
    dragStartY = start.y;
    dragStartLocalY = e.position.y;
}

void MouseMovable::mouseDrag(const juce::MouseEvent& e)
{
    // The state of the keys and buttons now, not when the event was made.
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    const bool left = mods.isLeftButtonDown();
    const bool right = mods.isRightButtonDown();
    if (! left && ! right)
        return;

    cursorHelper->hideCursor();

    // In layout points, so that a zoomed editor moves values as far for the same movement on its
    // layout. The pointer is put back to the start after every move, so the start stays put.
    const float distance = dragStartLocalY - e.position.y; // upwards is positive
    if (distance == 0.0f)
        return;

    // Holding the pointer in place makes the drag endless.
    cursorHelper->movePointerTo({ dragStartX, dragStartY });

    const float step = mods.isShiftDown() || (left && right) ? fineStep : coarseStep;
    sendParameterValue(juce::jlimit(0.0f, 1.0f, value + distance * step));
}

void MouseMovable::mouseUp(const juce::MouseEvent&)
{
    cursorHelper->movePointerTo({ dragStartX, dragStartY });
    cursorHelper->showCursor();
    endParameterGesture();
}

} // namespace veld
