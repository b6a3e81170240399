// Saving and loading from any host thread: two threads save the state in a loop, one switches
// programs and renames them, one loads saved states (good and damaged ones), one automates
// parameters, and the audio thread renders and now and then switches programs itself, as a host
// that changes programs on its audio thread does. Every saved block must load back as it is and be one
// moment's set of programs: all of them from the same loaded state, each program's values those of
// that state but for the automated parameters (which hold one of the automation's values), each
// name the state's or one the renaming thread gave. Built with ThreadSanitizer, nothing may be
// reported.

#include "HostStandIns.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace veld;
using namespace veld::test;
namespace P = veld::ParameterIndex;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
constexpr int32_t generations = 4;

// A parameter that only the loaded state sets: it tells which state a program came from.
constexpr int32_t marker = P::lfo4Speed;
float markerOf(int32_t generation) { return 0.125f + 0.125f * (float) generation; }

// What the automation thread sets, and the values it sets them to.
constexpr std::array<int32_t, 4> automated { P::filter1Cutoff, P::filter2Cutoff, P::lfo1ToCut1, P::masterVolume };
constexpr std::array<float, 4> automationValues { 0.1f, 0.3f, 0.6f, 0.9f };

bool isAutomated(int32_t index)
{
    return std::find(automated.begin(), automated.end(), index) != automated.end();
}

// State `generation`: the factory programs, each with the generation's marker and name.
Document makeGeneration(int32_t generation)
{
    Document document;
    for (int32_t p = 0; p < Document::programCount; ++p)
    {
        document.setValue(p, marker, markerOf(generation));
        document.setProgramName(p, "G" + juce::String(generation) + " P" + juce::String(p));
    }
    return document;
}

// What a saved block must be, or why it is not.
juce::String checkSavedState(const juce::MemoryBlock& block, const std::vector<Document>& pool)
{
    Document loaded;
    if (! loaded.setState(block.getData(), block.getSize()))
        return "does not load";
    juce::MemoryBlock again;
    loaded.getState(again);
    if (block.getSize() != again.getSize() + 8 || std::memcmp(again.getData(), block.getData(), again.getSize()) != 0)
        return "does not load back as it was";
    // After the programs, the program that was selected.
    const auto* selected = static_cast<const char*>(block.getData()) + again.getSize();
    int32_t program = -1;
    std::memcpy(&program, selected + 4, 4);
    if (std::memcmp(selected, "Prog", 4) != 0 || program < 0 || program >= Document::programCount)
        return "does not end with the selected program";

    int32_t generation = -1;
    for (int32_t g = 0; g < generations; ++g)
        if (loaded.getValue(0, marker) == markerOf(g))
            generation = g;
    if (generation < 0)
        return "program 0 comes from no state that was loaded";
    const Document& source = pool[(size_t) generation];

    for (int32_t p = 0; p < Document::programCount; ++p)
    {
        const auto name = loaded.getProgramName(p);
        if (name != source.getProgramName(p) && ! name.startsWith("R"))
            return "program " + juce::String(p) + " is named " + name;

        for (int32_t i = 0; i < Document::valueCount; ++i)
        {
            const float value = loaded.getValue(p, i), expected = source.getValue(p, i);
            const bool fromAutomation = isAutomated(i)
                                     && std::find(automationValues.begin(), automationValues.end(), value) != automationValues.end();
            if (value != expected && ! fromAutomation)
                return "program " + juce::String(p) + " value " + juce::String(i) + " is " + juce::String(value)
                     + " in a state of generation " + juce::String(generation);
        }
    }
    return {};
}

// Runs `step` until told to stop.
class Worker
{
public:
    template <typename Step>
    explicit Worker(Step step) : thread([this, step]() mutable {
          while (! stop.load(std::memory_order_relaxed))
          {
              step();
              ++steps;
          }
      })
    {
    }

    void stopAndJoin()
    {
        stop.store(true);
        thread.join();
    }

    int64_t steps = 0; // read after stopAndJoin

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};
} // namespace

TEST(StateThreads, SavesAreWholeMomentsWhileEveryThreadWorks)
{
    std::vector<Document> pool;
    std::vector<juce::MemoryBlock> states;
    for (int32_t g = 0; g < generations; ++g)
    {
        pool.push_back(makeGeneration(g));
        states.emplace_back();
        pool.back().getState(states.back());
    }
    // Damaged blocks: cut short, and of a version to come.
    const juce::MemoryBlock cutShort(states[1].getData(), states[1].getSize() - 1);
    juce::MemoryBlock newer(states[2]);
    newer[0] = 99;

    AudioProcessor processor;
    processor.setStateInformation(states[0].getData(), (int) states[0].getSize());
    processor.prepareToPlay(44100.0, 512);

    std::mutex failuresLock;
    juce::StringArray failures;
    std::atomic<int64_t> checkedSaves { 0 };
    auto saver = [&] {
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        const auto problem = checkSavedState(block, pool);
        if (problem.isNotEmpty())
        {
            const std::lock_guard<std::mutex> lock(failuresLock);
            failures.add(problem);
        }
        ++checkedSaves;
    };

    ScriptedPlayHead playHead;
    processor.setPlayHead(&playHead);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    juce::Random audioRandom(1), automationRandom(2), programRandom(3), loadRandom(4), audioProgramRandom(5);
    int64_t renames = 0;

    Worker audio([&] {
        fill(buffer, Signal::noise, audioRandom);
        const juce::ScopedLock lock(processor.getCallbackLock());
        if (audioProgramRandom.nextInt(8) == 0)
            processor.setCurrentProgram(audioProgramRandom.nextInt(Document::programCount));
        processor.processBlock(buffer, midi);
    });
    Worker automation([&] {
        processor.setParameter(automated[(size_t) automationRandom.nextInt((int) automated.size())],
                               automationValues[(size_t) automationRandom.nextInt((int) automationValues.size())]);
    });
    Worker programs([&] {
        if (programRandom.nextBool())
            processor.setCurrentProgram(programRandom.nextInt(Document::programCount));
        else
            processor.changeProgramName(programRandom.nextInt(Document::programCount), "R" + juce::String(++renames));
    });
    Worker loader([&] {
        const int pick = loadRandom.nextInt(generations + 2);
        const auto& block = pick < generations ? states[(size_t) pick] : (pick == generations ? cutShort : newer);
        processor.setStateInformation(block.getData(), (int) block.getSize());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    Worker firstSaver(saver), secondSaver(saver);

    std::this_thread::sleep_for(std::chrono::seconds(4));
    for (auto* worker : { &firstSaver, &secondSaver, &loader, &programs, &automation, &audio })
        worker->stopAndJoin();
    processor.setPlayHead(nullptr);

    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " bad saves, the first: " << failures[0];
    EXPECT_GT(checkedSaves.load(), 20);
    EXPECT_GT(loader.steps, 20);
    EXPECT_GT(programs.steps, 20);
    EXPECT_GT(automation.steps, 20);
    EXPECT_GT(audio.steps, 20);
    EXPECT_TRUE(allFinite(buffer));
}
