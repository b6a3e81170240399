/*
 * Base of the editor's elements: each posts and receives events on the editor's own dispatcher and
 * shows its help text as a hint while the pointer is over it.
 */
#include "editor/Control.h"
#include "events/Event.h"

namespace veld
{

Control::Control(ControlEditor* editor, const juce::String& infoTextToUse)
    : EventPoster(editor->getEditorDispatcher()), EventResponder(editor->getEditorDispatcher()), infoText(infoTextToUse)
{
}

void Control::mouseEnter(const juce::MouseEvent&)
{
    if (infoText.isNotEmpty())
        postInfo(InfoCode::hint, infoText);
}

void Control::mouseExit(const juce::MouseEvent&)
{
    if (infoText.isNotEmpty())
        postInfo(InfoCode::hintEnd, {});
}

void Control::setActive(bool) {}

} // namespace veld
