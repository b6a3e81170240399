/*
 * Tests the event layer in three parts: the CircularFifo ring, which holds 500 elements; the
 * default state and numbering of the queued event wrappers; and EventDispatcher in its direct and
 * queued modes. Recorder responders append an Entry tagged with their own number to a shared log,
 * and whoWasCalled reduces that log to the order of calls, which most tests compare. The
 * LinkedDispatchers fixture links a direct processor dispatcher and a queued editor dispatcher
 * both ways. Tests drain the editor by calling timerCallback themselves, or by running the message
 * loop so that its own timer fires. Links are cleared in both directions before an editor
 * dispatcher is destroyed.
 */
#include "events/CircularFifo.h"
#include "events/EventDispatcher.h"
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace veld;

namespace
{

using Ring = CircularFifo<int, queueCapacity>;

// Records every event it is called with, tagged with its own name, into a shared log.
struct Entry
{
    // The number of the recorder that logged this entry; whoWasCalled keeps only this field.
    int who;
    int32_t category;
    int32_t code;
    // Stays 0 unless the event is a ParameterEvent.
    int32_t index;
    // Stays empty unless the event is an InfoEvent.
    juce::String text;
};

class Recorder : public EventResponder
{
public:
    Recorder(EventDispatcher* dispatcherToUse, std::vector<Entry>& logToUse, int whoToUse)
        : EventResponder(dispatcherToUse), log(logToUse), who(whoToUse)
    {
    }

    // Logs one entry per call, so a responder subscribed twice to the same code appears twice.
    void respond(const Event& event) override
    {
        // Category and code come from the base Event; index and text are filled only when the
        // matching dynamic_cast succeeds.
        Entry entry { who, event.category, event.code, 0, {} };
        if (auto* parameter = dynamic_cast<const ParameterEvent*>(&event))
            entry.index = parameter->index;
        if (auto* info = dynamic_cast<const InfoEvent*>(&event))
            entry.text = info->text;
        log.push_back(entry);
    }

    // Held by reference and shared between recorders, so entries from both sides of a linked pair
    // interleave in delivery order.
    std::vector<Entry>& log;
    const int who;
};

// Reduces the log to its sequence of who tags, e.g. { 1, 2, 4, 4 }.
std::vector<int> whoWasCalled(const std::vector<Entry>& log)
{
    std::vector<int> who;
    for (const auto& entry : log)
        who.push_back(entry.who);
    return who;
}

} // namespace

// ---- CircularFifo

TEST(EventsCircularFifo, NewRingIsEmpty)
{
    Ring ring;
    int out = -1;
    EXPECT_TRUE(ring.isEmpty());
    // A pop from an empty ring returns false and leaves its argument untouched, hence the check
    // for -1.
    EXPECT_FALSE(ring.pop(out));
    EXPECT_EQ(out, -1);
}

TEST(EventsCircularFifo, HoldsFiveHundredAndRefusesTheNext)
{
    Ring ring;
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(ring.push(i)) << i;

    // The 501st push is refused while all 500 slots are taken.
    EXPECT_FALSE(ring.push(500));

    int out = -1;
    ASSERT_TRUE(ring.pop(out));
    EXPECT_EQ(out, 0);
    // One pop frees exactly one slot: 500 now fits and 501 is refused again.
    EXPECT_TRUE(ring.push(500));
    EXPECT_FALSE(ring.push(501));

    // The refused elements left no trace: 1 ... 500 come out, then nothing.
    for (int i = 1; i <= 500; ++i)
    {
        ASSERT_TRUE(ring.pop(out));
        ASSERT_EQ(out, i);
    }
    // After all 500 values come out the ring reports empty.
    EXPECT_FALSE(ring.pop(out));
}

TEST(EventsCircularFifo, KeepsOrderAcrossTheWrapFromLastEntryToFirst)
{
    Ring ring;
    int out = 0;

    // Fill and drain once: both positions now stand on the last entry, 500.
    for (int i = 0; i < 500; ++i)
        ring.push(i);
    // The empty body simply drains the ring.
    while (ring.pop(out))
    {
    }
    EXPECT_TRUE(ring.isEmpty());

    // A full ring's worth again must fit, wrapping from entry 500 to 0, and come out in order.
    for (int i = 1000; i < 1500; ++i)
        ASSERT_TRUE(ring.push(i)) << i;
    // 500 pushes across the wrap fill the ring again, so one more is refused.
    EXPECT_FALSE(ring.push(0));

    for (int i = 1000; i < 1500; ++i)
    {
        ASSERT_TRUE(ring.pop(out));
        ASSERT_EQ(out, i);
    }
    EXPECT_TRUE(ring.isEmpty());
}

TEST(EventsCircularFifo, QueuedInfoTextOutlivesThePostersCopy)
{
    CircularFifo<QueuedInfoEvent, queueCapacity> ring;
    {
        juce::String text = juce::String("Wave ") + juce::String(7) + " rejected";
        // The true becomes the forward flag checked below; the local text goes out of scope at the
        // closing brace, before the pop.
        ASSERT_TRUE(ring.push(QueuedInfoEvent(InfoEvent(InfoCode::message, text), true)));
    }

    QueuedInfoEvent out;
    ASSERT_TRUE(ring.pop(out));
    EXPECT_EQ(out.event.text, "Wave 7 rejected");
    EXPECT_EQ(out.event.code, InfoCode::message);
    EXPECT_TRUE(out.forward);
}

TEST(EventsCircularFifo, QueuedParameterIsAPlainPair)
{
    CircularFifo<QueuedParameter, queueCapacity> ring;
    // QueuedParameter is aggregate-initialized as an index and a value.
    ASSERT_TRUE(ring.push({ 1283, 0.25f }));

    QueuedParameter out;
    ASSERT_TRUE(ring.pop(out));
    EXPECT_EQ(out.index, 1283);
    EXPECT_EQ(out.value, 0.25f);
}

// ---- Queued events

TEST(EventsQueuedEvent, QueueTypeAndCategoryAreNumberedDifferently)
{
    // Default-constructed wrappers are expected to have forward false and event code 0.
    const QueuedActionEvent action;
    const QueuedInfoEvent info;
    const QueuedParameterEvent parameter;

    struct Case
    {
        const QueuedEvent& queued;
        const Event& event;
        int32_t queueType;
        int32_t category;
    };
    // Queue types run 1, 2, 3 for action, info and parameter, while infoCategory is 3 and
    // parameterCategory is 2, so the two numberings differ for info and parameter.
    const Case cases[] = {
        { action, action.event, 1, actionCategory },
        { info, info.event, 2, infoCategory },
        { parameter, parameter.event, 3, parameterCategory },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ(c.queued.queueType, c.queueType);
        EXPECT_EQ(c.event.category, c.category);
        EXPECT_FALSE(c.queued.forward);
        EXPECT_EQ(c.event.code, 0);
    }
    EXPECT_EQ(infoCategory, 3);
    EXPECT_EQ(parameterCategory, 2);
    EXPECT_TRUE(info.event.text.isEmpty());
    EXPECT_EQ(parameter.event.index, 0);
    EXPECT_EQ(parameter.event.value, 0);
}

// ---- Dispatching

TEST(EventsDispatcher, RespondersRunInSubscriptionOrderForTheirCategoryOnly)
{
    EventDispatcher dispatcher(EventDispatcher::direct);
    std::vector<Entry> log;
    Recorder first(&dispatcher, log, 1), second(&dispatcher, log, 2), actionOnly(&dispatcher, log, 3),
        twice(&dispatcher, log, 4);

    first.subscribe(parameterCategory, ParameterCode::WavePointChanged);
    // actionOnly subscribes the same code in the action category, so it must not hear parameter
    // events.
    actionOnly.subscribe(actionCategory, ParameterCode::WavePointChanged);
    second.subscribe(parameterCategory, ParameterCode::WavePointChanged);
    twice.subscribe(parameterCategory, ParameterCode::WavePointChanged);
    // A duplicate subscription is kept, not merged: twice is called twice, giving 4, 4.
    twice.subscribe(parameterCategory, ParameterCode::WavePointChanged);

    EventPoster poster(&dispatcher);
    poster.postParameter(ParameterCode::WavePointChanged, 300, 0);
    poster.postParameter(ParameterCode::ShowWave, 300, 0); // nobody listens

    // Subscription order within the parameter category gives 1, 2, 4, 4, with 3 absent; ShowWave
    // adds nothing.
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { 1, 2, 4, 4 }));
    EXPECT_EQ(log[0].index, 300);
}

TEST(EventsDispatcher, NothingIsKeptForAnEditorThatDoesNotExistYet)
{
    EventDispatcher processor(EventDispatcher::direct);
    std::vector<Entry> log;
    Recorder processorSide(&processor, log, 1);
    processorSide.subscribe(actionCategory, ActionCode::ProcessingPrepared);

    // The direct dispatcher delivers at once, before any editor exists.
    EventPoster(&processor).postAction(ActionCode::ProcessingPrepared);
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { 1 }));

    // The editor opens afterwards: its first drain finds nothing.
    EventDispatcher editor(EventDispatcher::queued);
    Recorder editorSide(&editor, log, 2);
    editorSide.subscribe(actionCategory, ActionCode::ProcessingPrepared);
    editor.setLink(&processor);
    processor.setLink(&editor);
    // Draining right after linking finds nothing, so the earlier action was not stored for a later
    // editor.
    editor.timerCallback();
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { 1 }));

    // The next one reaches it through its own timer on the message thread.
    EventPoster(&processor).postAction(ActionCode::ProcessingPrepared);
    // Runs the loop in 10 ms steps, at most 200 times, until three entries arrive: two from the
    // processor side and one from the editor's own timer.
    for (int attempt = 0; attempt < 200 && log.size() < 3; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { 1, 1, 2 }));

    // The editor dispatcher, declared later, is destroyed first, so the processor's link to it is
    // cleared before the scope ends.
    processor.setLink(nullptr);
}

// A processor (direct) and an editor (queued) dispatcher linked both ways, with a recorder on
// each side subscribed to the same events.
class LinkedDispatchers : public ::testing::Test
{
protected:
    LinkedDispatchers()
    {
        // Both recorders subscribe to the same four codes, so an event that crosses shows up once
        // on each side.
        for (auto* recorder : { &processorSide, &editorSide })
        {
            recorder->subscribe(actionCategory, ActionCode::ProcessingPrepared);
            recorder->subscribe(actionCategory, ActionCode::WaveUpdated);
            recorder->subscribe(infoCategory, InfoCode::hint);
            recorder->subscribe(parameterCategory, ParameterCode::ShowWave);
        }
        editor->setLink(&processor);
        processor.setLink(editor.get());
    }

    // A test may already have reset the editor, hence the null check before clearing its link.
    ~LinkedDispatchers() override
    {
        processor.setLink(nullptr);
        if (editor != nullptr)
            editor->setLink(nullptr);
    }

    enum
    {
        onProcessor = 1,
        onEditor = 2
    };

    // The dispatchers are declared before the recorders, so they exist when the recorders get
    // pointers to them and are destroyed after the recorders.
    EventDispatcher processor { EventDispatcher::direct };
    std::unique_ptr<EventDispatcher> editor = std::make_unique<EventDispatcher>(EventDispatcher::queued);
    std::vector<Entry> log;
    Recorder processorSide { &processor, log, onProcessor };
    Recorder editorSide { editor.get(), log, onEditor };
};

TEST_F(LinkedDispatchers, ProcessorEventCrossesOnceAndIsNotSentBack)
{
    // The direct processor delivers at once; the editor side waits for a drain.
    EventPoster(&processor).postAction(ActionCode::WaveUpdated);
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { onProcessor }));

    editor->timerCallback();
    // The second drain adds nothing, so the event was delivered to the editor once and not sent
    // back to the processor.
    editor->timerCallback();
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { onProcessor, onEditor }));
}

TEST_F(LinkedDispatchers, EditorEventReachesTheProcessorFirstAndCrossesOnce)
{
    // Nothing is delivered while the event sits in the queued editor; on a drain the processor
    // hears it before the editor does.
    EventPoster(editor.get()).postParameter(ParameterCode::ShowWave, 9, 4);
    EXPECT_TRUE(log.empty());

    editor->timerCallback();
    editor->timerCallback();
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { onProcessor, onEditor }));
    EXPECT_EQ(log[0].index, 9);
    EXPECT_EQ(log[1].index, 9);
}

TEST_F(LinkedDispatchers, DrainDeliversActionsThenInfosThenParameters)
{
    // Posted as parameter, info, then two actions; the drain goes queue by queue, with actions in
    // their posting order first.
    EventPoster poster(editor.get());
    poster.postParameter(ParameterCode::ShowWave, 1, 0);
    poster.postInfo(InfoCode::hint, "Cutoff");
    poster.postAction(ActionCode::WaveUpdated);
    poster.postAction(ActionCode::ProcessingPrepared);

    editor->timerCallback();

    std::vector<int32_t> editorCodes;
    for (const auto& entry : log)
        if (entry.who == onEditor)
            editorCodes.push_back(entry.code);
    EXPECT_EQ(editorCodes,
              (std::vector<int32_t> { ActionCode::WaveUpdated, ActionCode::ProcessingPrepared, InfoCode::hint,
                                      ParameterCode::ShowWave }));
}

TEST_F(LinkedDispatchers, EventsPostedDuringADrainWaitOnlyIfTheirQueueIsFinished)
{
    // A responder that, on an info event, posts one action (whose queue is already done) and one
    // parameter event (whose queue is still to come).
    struct Reposter : EventResponder
    {
        using EventResponder::EventResponder;
        void respond(const Event&) override
        {
            // Posts through the responder's own dispatcher, the editor, while its drain is
            // running.
            EventPoster poster(dispatcher);
            poster.postAction(ActionCode::ProcessingPrepared);
            poster.postParameter(ParameterCode::ShowWave, 0, 0);
        }
    } reposter(editor.get());
    reposter.subscribe(infoCategory, InfoCode::hint);

    EventPoster(editor.get()).postInfo(InfoCode::hint, "Resonance");
    editor->timerCallback();

    std::vector<int32_t> editorCodes;
    for (const auto& entry : log)
        if (entry.who == onEditor)
            editorCodes.push_back(entry.code);
    // The parameter arrives in this drain because the parameter queue runs after the info queue,
    // while the action queue was already finished, so the action waits.
    EXPECT_EQ(editorCodes, (std::vector<int32_t> { InfoCode::hint, ParameterCode::ShowWave }));

    // The next drain delivers the action that waited.
    editor->timerCallback();
    EXPECT_EQ(log.back().who, onEditor);
    EXPECT_EQ(log.back().code, ActionCode::ProcessingPrepared);
}

TEST_F(LinkedDispatchers, SixHundredActionsInOnePeriodDeliverTheFirstFiveHundred)
{
    // Codes 1000 to 1599 are subscribed only on the editor side, so the log holds editor
    // deliveries alone.
    for (int32_t code = 1000; code < 1600; ++code)
        editorSide.subscribe(actionCategory, code);

    for (int32_t code = 1000; code < 1600; ++code)
        editor->post(ActionEvent(code), false);
    // A single drain after 600 posts delivers only the first 500, codes 1000 to 1499, in order.
    editor->timerCallback();

    ASSERT_EQ(log.size(), 500u);
    for (int32_t i = 0; i < 500; ++i)
        ASSERT_EQ(log[(size_t) i].code, 1000 + i);
}

TEST_F(LinkedDispatchers, AnotherThreadPostsIntoItsOwnRing)
{
    // A full ring of the message thread does not stop the audio thread's events, and each
    // thread's events keep their order.
    for (int i = 0; i < 500; ++i)
        editor->post(ParameterEvent(ParameterCode::ShowWave, i), false);

    // The processor delivers at once and forwards from this thread into a ring apart from the full
    // message-thread ring; 500 of the 501 are expected on the editor.
    std::thread audio([this] {
        for (int i = 0; i < 501; ++i)
            processor.post(ParameterEvent(ParameterCode::ShowWave, 1000 + i), true);
    });
    audio.join();
    log.clear(); // the processor side heard the audio thread's events at once

    editor->timerCallback();
    std::vector<int32_t> fromMessageThread, fromAudioThread;
    // Indexes below 1000 were posted on the message thread.
    for (const auto& entry : log)
        (entry.index < 1000 ? fromMessageThread : fromAudioThread).push_back(entry.index);

    ASSERT_EQ(fromMessageThread.size(), 500u);
    ASSERT_EQ(fromAudioThread.size(), 500u);
    for (int32_t i = 0; i < 500; ++i)
    {
        ASSERT_EQ(fromMessageThread[(size_t) i], i);
        ASSERT_EQ(fromAudioThread[(size_t) i], 1000 + i);
    }
}

TEST_F(LinkedDispatchers, AfterUnlinkingTheEditorCanGoAndTheProcessorCarriesOn)
{
    processor.setLink(nullptr);
    // Clearing one side's link leaves the other side's link in place.
    EXPECT_EQ(processor.getLink(), nullptr);
    EXPECT_EQ(editor->getLink(), &processor);

    editor->setLink(nullptr);
    // Both links are cleared before the editor is destroyed; afterwards the processor still
    // delivers to its own recorder.
    editor.reset();

    EventPoster(&processor).postAction(ActionCode::WaveUpdated);
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { onProcessor }));
}

TEST(EventsDispatcher, QueuedDispatcherIgnoresUnknownCategoriesDirectOneDeliversThem)
{
    std::vector<Entry> log;
    EventDispatcher direct(EventDispatcher::direct), queued(EventDispatcher::queued);
    Recorder onDirect(&direct, log, 1), onQueued(&queued, log, 2);
    // Category 7 has none of the three queues, so the queued dispatcher drops it at the drain
    // while the direct one delivers it.
    onDirect.subscribe(7, 1);
    onQueued.subscribe(7, 1);

    direct.post(Event(7, 1), false);
    queued.post(Event(7, 1), false);
    queued.timerCallback();
    // Only the direct side's recorder, 1, appears.
    EXPECT_EQ(whoWasCalled(log), (std::vector<int> { 1 }));
}
