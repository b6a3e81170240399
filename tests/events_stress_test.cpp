#include "events/EventDispatcher.h"
#include <gtest/gtest.h>
#include <array>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

using namespace veld;

namespace
{

// Every event carries its source and a sequence number, so each delivery can be counted per event.
enum Source
{
    audioThread,       // parameter events posted to the processor's dispatcher, forwarded
    hostThread,        // the same from a second thread, as a host's setParameter would
    hostInfoThread,    // info events with their number as text, from a third thread
    messageToEditor,   // the message thread posting to the editor's dispatcher
    messageToProcessor, // the message thread posting to the processor's dispatcher
    sourceCount
};

constexpr int32_t stressParameterCode = 900;
constexpr int32_t stressInfoCode = 901;
constexpr int32_t maxEventsPerSource = 1 << 22;
constexpr int maxCycles = 1000;
constexpr auto maxDuration = std::chrono::seconds(10);

struct DeliveryCounts
{
    DeliveryCounts()
    {
        for (auto& counts : perSource)
            counts = std::make_unique<std::atomic<uint8_t>[]>(maxEventsPerSource);
    }

    void count(int32_t source, int32_t sequence)
    {
        if (source >= 0 && source < sourceCount && sequence >= 0 && sequence < maxEventsPerSource)
            perSource[(size_t) source][sequence].fetch_add(1, std::memory_order_relaxed);
        else
            outOfRange.fetch_add(1, std::memory_order_relaxed);
    }

    int get(int source, int32_t sequence) const
    {
        return perSource[(size_t) source][sequence].load(std::memory_order_relaxed);
    }

    std::array<std::unique_ptr<std::atomic<uint8_t>[]>, sourceCount> perSource;
    std::atomic<int> outOfRange { 0 };
};

class CountingResponder : public EventResponder
{
public:
    CountingResponder(EventDispatcher* dispatcherToUse, DeliveryCounts& countsToUse)
        : EventResponder(dispatcherToUse), counts(countsToUse)
    {
        subscribe(parameterCategory, stressParameterCode);
        subscribe(infoCategory, stressInfoCode);
    }

    void respond(const Event& event) override
    {
        if (!isAlive())
            deadDeliveries.fetch_add(1, std::memory_order_relaxed);

        if (auto* parameter = dynamic_cast<const ParameterEvent*>(&event))
            counts.count(parameter->index, parameter->value);
        else if (auto* info = dynamic_cast<const InfoEvent*>(&event))
            counts.count(hostInfoThread, info->text.getIntValue());
    }

    virtual bool isAlive() const { return true; }

    DeliveryCounts& counts;
    static inline std::atomic<int> deadDeliveries { 0 };
};

// One editor's worth of event traffic: its dispatcher and a responder that complains when called
// after the editor was marked as gone.
struct Editor
{
    struct Responder : CountingResponder
    {
        Responder(EventDispatcher* dispatcherToUse, DeliveryCounts& countsToUse, std::atomic<bool>& aliveToUse)
            : CountingResponder(dispatcherToUse, countsToUse), alive(aliveToUse)
        {
        }
        bool isAlive() const override { return alive.load(); }
        std::atomic<bool>& alive;
    };

    Editor(DeliveryCounts& counts, std::atomic<bool>& alive) : responder(&dispatcher, counts, alive) {}

    EventDispatcher dispatcher { EventDispatcher::queued };
    Responder responder;
};

// Posts numbered events to the processor's dispatcher in bursts, like a thread that runs blocks.
class Producer
{
public:
    Producer(EventDispatcher& processorToUse, Source sourceToUse, int burstToUse,
             std::chrono::microseconds pauseToUse)
        : processor(processorToUse), source(sourceToUse), burst(burstToUse), pause(pauseToUse),
          thread([this] { run(); })
    {
    }

    void stopAndJoin()
    {
        stop.store(true);
        thread.join();
    }

    int32_t getPosted() const { return posted; } // after stopAndJoin

private:
    void run()
    {
        while (!stop.load(std::memory_order_relaxed) && posted < maxEventsPerSource - burst)
        {
            for (int i = 0; i < burst; ++i, ++posted)
            {
                if (source == hostInfoThread)
                    processor.post(InfoEvent(stressInfoCode, juce::String(posted)), true);
                else
                    processor.post(ParameterEvent(stressParameterCode, source, posted), true);
            }
            std::this_thread::sleep_for(pause);
        }
    }

    EventDispatcher& processor;
    const Source source;
    const int burst;
    const std::chrono::microseconds pause;
    std::atomic<bool> stop { false };
    int32_t posted = 0;
    std::thread thread;
};

} // namespace

// The editor comes and goes many times while other threads keep posting to the processor's
// dispatcher: no event may arrive twice, none may reach a deleted editor, and (under
// ThreadSanitizer) no access may race.
TEST(EventsStress, EditorsComeAndGoWhileThreadsPost)
{
    DeliveryCounts processorCounts, editorCounts;
    EventDispatcher processor(EventDispatcher::direct);
    CountingResponder processorResponder(&processor, processorCounts);

    std::vector<std::atomic<bool>> alive(maxCycles);

    Producer audio(processor, audioThread, 32, std::chrono::microseconds(200));
    Producer host(processor, hostThread, 4, std::chrono::microseconds(150));
    Producer hostInfo(processor, hostInfoThread, 4, std::chrono::microseconds(300));

    int32_t postedToEditor = 0, postedToProcessor = 0;
    const auto start = std::chrono::steady_clock::now();
    int cycles = 0;

    for (; cycles < maxCycles && std::chrono::steady_clock::now() - start < maxDuration; ++cycles)
    {
        alive[(size_t) cycles] = true;
        auto editor = std::make_unique<Editor>(editorCounts, alive[(size_t) cycles]);
        editor->dispatcher.setLink(&processor);
        processor.setLink(&editor->dispatcher);

        for (int drain = 0; drain < 5; ++drain)
        {
            for (int i = 0; i < 4; ++i)
            {
                editor->dispatcher.post(ParameterEvent(stressParameterCode, messageToEditor, postedToEditor++), true);
                processor.post(ParameterEvent(stressParameterCode, messageToProcessor, postedToProcessor++), true);
            }
            editor->dispatcher.timerCallback();
        }

        // Now and then let the editor's own timer do a drain.
        if (cycles % 20 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(60);

        // Closing the editor: unlink, deliver what is already queued, and delete it at once.
        processor.setLink(nullptr);
        editor->dispatcher.timerCallback();
        editor->dispatcher.setLink(nullptr);
        alive[(size_t) cycles] = false;
        editor.reset();
    }

    // Deleted editors' timers must be silent too.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(60);

    audio.stopAndJoin();
    host.stopAndJoin();
    hostInfo.stopAndJoin();

    const std::array<int32_t, sourceCount> posted { audio.getPosted(), host.getPosted(), hostInfo.getPosted(),
                                                    postedToEditor, postedToProcessor };

    EXPECT_EQ(CountingResponder::deadDeliveries.load(), 0);
    EXPECT_EQ(processorCounts.outOfRange.load(), 0);
    EXPECT_EQ(editorCounts.outOfRange.load(), 0);

    int64_t reachedEditorFromOtherThreads = 0;
    for (int source = 0; source < sourceCount; ++source)
    {
        int wrongOnProcessor = 0, twiceOnEditor = 0, missingOnEditor = 0;
        for (int32_t sequence = 0; sequence < maxEventsPerSource; ++sequence)
        {
            const bool wasPosted = sequence < posted[(size_t) source];
            // The processor's dispatcher delivers everything once, at once or forwarded.
            if (processorCounts.get(source, sequence) != (wasPosted ? 1 : 0))
                ++wrongOnProcessor;

            const int onEditor = editorCounts.get(source, sequence);
            if (onEditor > 1 || (!wasPosted && onEditor != 0))
                ++twiceOnEditor;
            // The editor's own events are drained before it goes; others may find no editor.
            if (source == messageToEditor && wasPosted && onEditor != 1)
                ++missingOnEditor;
            if (source <= hostInfoThread)
                reachedEditorFromOtherThreads += onEditor;
        }
        EXPECT_EQ(wrongOnProcessor, 0) << "source " << source;
        EXPECT_EQ(twiceOnEditor, 0) << "source " << source;
        EXPECT_EQ(missingOnEditor, 0) << "source " << source;
    }

    // Otherwise the run proved nothing about forwarding across threads.
    EXPECT_GT(reachedEditorFromOtherThreads, 0);

    std::cout << "cycles " << cycles << ", posted by audio " << posted[audioThread] << ", host "
              << posted[hostThread] << ", host info " << posted[hostInfoThread]
              << ", forwarded from other threads to editors " << reachedEditorFromOtherThreads << "\n";
}
