#pragma once

#include "events/Event.h"
#include <atomic>
#include <juce_events/juce_events.h>
#include <map>
#include <memory>
#include <vector>

namespace veld
{

class EventResponder;

// Delivers events to the responders subscribed to their (category, code): at once on the posting
// thread (direct mode, the processor's side) or from a 50 ms timer on the message thread (queued
// mode, the editor's side). Two dispatchers can be linked so that each event crosses once.
// Any thread may post to either kind. A queued dispatcher is created on the message thread: that
// thread's posts take no lock, other threads' posts share a spin lock held for one element copy.
class EventDispatcher : private juce::Timer
{
public:
    enum Mode : int32_t
    {
        direct = 0,
        queued = 1
    };

    explicit EventDispatcher(int32_t mode);
    ~EventDispatcher() override;

    int32_t getMode() const { return mode; }

    void post(const Event& event, bool forward);
    void dispatch(const Event& event, bool forward);
    void addResponder(EventResponder* responder, int32_t category, int32_t code);

    // Sets the dispatcher that forwarded events go to (null: none). When setLink returns, no
    // forward to the previous link is still running, so the caller may delete it. Forwarders never
    // wait; setLink may wait for the forwards already under way (a push into a queue each), so it
    // belongs on the message thread and must not be called from a responder that this
    // dispatcher's own forward is running.
    void setLink(EventDispatcher* other);
    EventDispatcher* getLink() const;

    // The queued-mode drain; public so that tests can drive it without waiting for the timer.
    void timerCallback() override;

private:
    struct Queues;

    void forward(const Event& event);

    // category -> code -> responders in subscription order; built while the owner is constructed
    // and only read afterwards, so lookups need no lock.
    std::map<int32_t, std::map<int32_t, std::vector<EventResponder*>>> responders;
    std::atomic<EventDispatcher*> link { nullptr };
    std::atomic<int32_t> forwardsInFlight { 0 };
    const int32_t mode;
    std::unique_ptr<Queues> queues; // queued mode only

    JUCE_DECLARE_NON_COPYABLE(EventDispatcher)
};

// Knows a dispatcher and posts to it; every post is made with forward = true.
class EventPoster
{
public:
    explicit EventPoster(EventDispatcher* dispatcherToUse = nullptr) : dispatcher(dispatcherToUse) {}
    virtual ~EventPoster() = default;

    void postAction(int32_t code);
    void postInfo(int32_t code, const juce::String& text);
    void postParameter(int32_t code, int32_t index, int32_t value);

    EventDispatcher* dispatcher;
};

// Knows a dispatcher, subscribes to (category, code) pairs and is called back for them.
class EventResponder
{
public:
    explicit EventResponder(EventDispatcher* dispatcherToUse = nullptr) : dispatcher(dispatcherToUse) {}
    virtual ~EventResponder() = default;

    void subscribe(int32_t category, int32_t code);
    virtual void respond(const Event&) {}

    EventDispatcher* dispatcher;
};

} // namespace veld
