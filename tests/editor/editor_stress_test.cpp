// Several threads feed a real editor while the message thread opens and closes it: the audio
// thread renders and automates, two host threads automate every kind of parameter, and the
// editor's controls edit too. Built with ThreadSanitizer nothing may be reported; in every build
// each control sees only values that were set, and each editor goes without a crash.

#include "EditorTestSupport.h"
#include "processor/AudioProcessor.h"
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

using namespace veld;
using namespace veld::test;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
std::chrono::milliseconds runTime()
{
    if (const char* seconds = std::getenv("VELD_STRESS_SECONDS"))
        return std::chrono::milliseconds((long) (std::atof(seconds) * 1000.0));
    return std::chrono::seconds(10);
}

// Every value set in this test lies in 0 ... 1; anything else reaching a control was torn.
class CheckingControl : public AudioControl
{
public:
    CheckingControl(AudioEditorBase* editor, int index) : AudioControl(editor, index, {}) {}

    void setValue(float value) override
    {
        ++delivered;
        if (! (value >= 0.0f && value <= 1.0f))
            ++bad;
    }

    int64_t delivered = 0, bad = 0;
};

class StressedEditor : public AudioEditorBase
{
public:
    explicit StressedEditor(AudioProcessorBase& processor)
        : AudioEditorBase(processor)
    {
        for (int i = 0; i < processor.getParameterCount(); ++i)
        {
            auto* control = new CheckingControl(this, i);
            getBackgroundPanel().addChildComponent(control);
            registerControl(i, control);
            controls.push_back(control);
        }
        subscribe(actionCategory, ActionCode::WaveUpdated);
        subscribe(parameterCategory, ParameterCode::WavePointChanged);
        subscribe(parameterCategory, ParameterCode::VisibleWaveChanged);
        finishConstruction();
    }

    void respond(const Event&) override { ++events; }

    int64_t delivered() const
    {
        int64_t sum = 0;
        for (auto* c : controls)
            sum += c->delivered;
        return sum;
    }
    int64_t bad() const
    {
        int64_t sum = 0;
        for (auto* c : controls)
            sum += c->bad;
        return sum;
    }

    std::vector<CheckingControl*> controls;
    int64_t events = 0;
};

class StressedProcessor : public AudioProcessor
{
public:
    juce::AudioProcessorEditor* createProductEditor() override { return new StressedEditor(*this); }
};

// A thread that repeats a step until told to stop.
class Worker
{
public:
    template <typename Step>
    explicit Worker(Step step) : thread([this, step]() mutable {
          while (! stopping.load(std::memory_order_relaxed))
              step();
      })
    {
    }

    void stopAndJoin()
    {
        stopping = true;
        thread.join();
    }

private:
    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace

TEST(EditorStress, ThreadsFeedAnEditorThatOpensAndCloses)
{
    StressedProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    const int count = processor.getParameterCount();

    std::atomic<int64_t> blocks { 0 };
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    juce::Random audioRandom(1);
    Worker audio([&] {
        buffer.clear();
        processor.processBlock(buffer, midi);
        // Host automation delivered on the audio thread, among the effect's parameters.
        processor.setParameter(audioRandom.nextInt(ParameterIndex::firstWavePoint), audioRandom.nextFloat());
        blocks.fetch_add(1, std::memory_order_relaxed);
    });

    juce::Random firstRandom(2), secondRandom(3);
    Worker firstHost([&] { processor.setParameter(firstRandom.nextInt(count), firstRandom.nextFloat()); });
    Worker secondHost([&] {
        processor.setParameter(secondRandom.nextInt(count), secondRandom.nextFloat());
        std::this_thread::yield();
    });

    juce::Random random(4);
    int64_t opened = 0, delivered = 0, bad = 0, events = 0;
    const auto end = std::chrono::steady_clock::now() + runTime();
    while (std::chrono::steady_clock::now() < end)
    {
        auto* editor = dynamic_cast<StressedEditor*>(processor.createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        ++opened;

        for (int round = random.nextInt(4); round >= 0; --round)
        {
            // The editor's two timers run, and a control makes an edit.
            runMessageLoop(random.nextInt(80));
            auto* control = editor->controls[(size_t) random.nextInt(count)];
            control->beginParameterGesture();
            control->sendParameterValue(random.nextFloat());
            control->endParameterGesture();
        }

        editor->timerCallback(); // at least one tick for every editor
        delivered += editor->delivered();
        bad += editor->bad();
        events += editor->events;
        processor.editorBeingDeleted(editor);
        delete editor;
        EXPECT_EQ(processor.getDispatcher()->getLink(), nullptr);
    }

    secondHost.stopAndJoin();
    firstHost.stopAndJoin();
    audio.stopAndJoin();

    std::cout << opened << " editors, " << delivered << " values delivered, " << events << " events, "
              << blocks.load() << " blocks" << std::endl;
    EXPECT_EQ(bad, 0);
    EXPECT_GT(opened, 10);
    EXPECT_GE(delivered, opened * count) << "at least the opening values";
    EXPECT_GT(blocks.load(), 0);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
