#include "editor/ControlEditor.h"

namespace veld
{

ControlEditor::ControlEditor(EventDispatcher* processorDispatcherToUse)
    : ownDispatcher(std::make_unique<EventDispatcher>(EventDispatcher::queued)),
      processorDispatcher(processorDispatcherToUse)
{
    EventPoster::dispatcher = ownDispatcher.get();
    EventResponder::dispatcher = ownDispatcher.get();

    ownDispatcher->setLink(processorDispatcher);
    if (processorDispatcher != nullptr)
        processorDispatcher->setLink(ownDispatcher.get());
}

ControlEditor::~ControlEditor()
{
    // setLink waits for a forward that the audio thread may be running into our queues.
    if (processorDispatcher != nullptr)
        processorDispatcher->setLink(nullptr);
    ownDispatcher->setLink(nullptr);
}

} // namespace veld
