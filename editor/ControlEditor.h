#pragma once

#include "events/EventDispatcher.h"
#include <memory>

namespace veld
{

// The editor's side of the event system: a queued dispatcher of its own, linked both ways with the
// processor's while the editor exists, so that editor events reach the processor on the message
// thread and processor events reach the editor without ever calling it from the audio thread.
// Created on the message thread.
class ControlEditor : public EventPoster, public EventResponder
{
public:
    explicit ControlEditor(EventDispatcher* processorDispatcher);
    // Unlinks first: once the processor's dispatcher has let go, nothing forwards into ours.
    ~ControlEditor() override;

    EventDispatcher* getEditorDispatcher() const { return ownDispatcher.get(); }
    EventDispatcher* getProcessorDispatcher() const { return processorDispatcher; }

private:
    std::unique_ptr<EventDispatcher> ownDispatcher;
    EventDispatcher* processorDispatcher;

    JUCE_DECLARE_NON_COPYABLE(ControlEditor)
};

} // namespace veld
