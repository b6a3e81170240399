#include "events/EventDispatcher.h"
#include "events/EventQueue.h"
#include <thread>

namespace veld
{

namespace
{
    constexpr int drainPeriodMs = 50;
}

struct EventDispatcher::Queues
{
    EventQueue<QueuedActionEvent> actions;
    EventQueue<QueuedInfoEvent> infos;
    EventQueue<QueuedParameterEvent> parameters;
};

EventDispatcher::EventDispatcher(int32_t modeToUse) : mode(modeToUse)
{
    if (mode == queued)
    {
        // Only an editor's dispatcher needs the rings; it is created on the message thread, which
        // thereby becomes the owner of their lock-free side.
        jassert(juce::MessageManager::existsAndIsCurrentThread());
        queues = std::make_unique<Queues>();
        startTimer(drainPeriodMs);
    }
}

EventDispatcher::~EventDispatcher()
{
    // No drain may start while the queues and responders are being taken apart.
    if (mode == queued)
        stopTimer();
}

void EventDispatcher::post(const Event& event, bool forwardEvent)
{
    if (queues == nullptr)
    {
        dispatch(event, forwardEvent);
        return;
    }

    // A full queue drops the event: the poster may be the audio thread, which must not wait. An
    // event whose object is not of its category's class keeps its category and code only.
    switch (event.category)
    {
        case actionCategory:
            queues->actions.push(QueuedActionEvent(ActionEvent(event.code), forwardEvent));
            break;

        case infoCategory:
            if (auto* info = dynamic_cast<const InfoEvent*>(&event))
                queues->infos.push(QueuedInfoEvent(*info, forwardEvent));
            else
                queues->infos.push(QueuedInfoEvent(InfoEvent(event.code), forwardEvent));
            break;

        case parameterCategory:
            if (auto* parameter = dynamic_cast<const ParameterEvent*>(&event))
                queues->parameters.push(QueuedParameterEvent(*parameter, forwardEvent));
            else
                queues->parameters.push(QueuedParameterEvent(ParameterEvent(event.code), forwardEvent));
            break;

        default:
            break;
    }
}

void EventDispatcher::dispatch(const Event& event, bool forwardEvent)
{
    // Forwarding comes first, so the other side already has the event when our responders run.
    // The copy is posted without forward, so it never comes back.
    if (forwardEvent)
        forward(event);

    const auto category = responders.find(event.category);
    if (category == responders.end())
        return;

    const auto code = category->second.find(event.code);
    if (code == category->second.end())
        return;

    for (auto* responder : code->second)
        responder->respond(event);
}

void EventDispatcher::forward(const Event& event)
{
    // The count is raised before the link is read, both sequentially consistent: if this read
    // still sees a link that setLink has just replaced, the raised count precedes setLink's store,
    // so setLink sees it and waits for the post below to finish.
    forwardsInFlight.fetch_add(1, std::memory_order_seq_cst);

    if (auto* target = link.load(std::memory_order_seq_cst))
        target->post(event, false);

    forwardsInFlight.fetch_sub(1, std::memory_order_release);
}

void EventDispatcher::setLink(EventDispatcher* other)
{
    link.store(other, std::memory_order_seq_cst);

    // Forwards that started after the store use the new link; wait for any that may still hold
    // the old one. Each is a queue push, so this wait is short.
    while (forwardsInFlight.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

EventDispatcher* EventDispatcher::getLink() const
{
    return link.load(std::memory_order_acquire);
}

void EventDispatcher::addResponder(EventResponder* responder, int32_t category, int32_t code)
{
    responders[category][code].push_back(responder);
}

void EventDispatcher::timerCallback()
{
    if (queues == nullptr)
        return;

    // Events that responders post meanwhile are delivered in this drain if their queue has not
    // been finished yet, otherwise in the next one.
    QueuedActionEvent action;
    while (queues->actions.pop(action))
        dispatch(action.event, action.forward);

    QueuedInfoEvent info;
    while (queues->infos.pop(info))
        dispatch(info.event, info.forward);

    QueuedParameterEvent parameter;
    while (queues->parameters.pop(parameter))
        dispatch(parameter.event, parameter.forward);
}

void EventPoster::postAction(int32_t code)
{
    if (dispatcher != nullptr)
        dispatcher->post(ActionEvent(code), true);
}

void EventPoster::postInfo(int32_t code, const juce::String& text)
{
    if (dispatcher != nullptr)
        dispatcher->post(InfoEvent(code, text), true);
}

void EventPoster::postParameter(int32_t code, int32_t index, int32_t value)
{
    if (dispatcher != nullptr)
        dispatcher->post(ParameterEvent(code, index, value), true);
}

void EventResponder::subscribe(int32_t category, int32_t code)
{
    if (dispatcher != nullptr)
        dispatcher->addResponder(this, category, code);
}

} // namespace veld
