// The whole effect under the threads a host runs it on: an audio thread rendering blocks of 1 ...
// 4096 samples, an automation thread setting parameters (LFO wave choices, "Visible Wave" and wave
// points among them, so that oscillators are rewired and waves rebuilt), and the message thread
// switching programs, saving, loading and refusing states, renaming programs and opening and closing
// the product's editor, whose timers deliver the processor's parameter changes and events and which
// paints now and then (the wave view reads the rendered waves). Built with ThreadSanitizer,
// nothing may be reported; in every build every output sample must be finite.

#include "HostStandIns.h"
#include "editor/AudioEditor.h"
#include "dsp/Osc.h"
#include "dsp/Wave.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

using namespace veld;
using namespace veld::test;
namespace P = veld::ParameterIndex;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
// Long enough for thousands of editor cycles and program switches even under ThreadSanitizer;
// VELD_STRESS_SECONDS asks for a longer run.
std::chrono::milliseconds runTime()
{
    if (const char* seconds = std::getenv("VELD_STRESS_SECONDS"))
        return std::chrono::milliseconds((long) (std::atof(seconds) * 1000.0));
    return std::chrono::seconds(20);
}

class StressedProcessor : public AudioProcessor
{
public:
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createProductEditor() override { return new AudioEditor(*this); }
};

// A parameter a host or the editor would touch, weighted towards those that make the audio thread
// rewire or rebuild something.
int32_t pickParameter(juce::Random& random)
{
    switch (random.nextInt(10))
    {
        case 0:
        case 1: return P::lfoWave(random.nextInt(4));
        case 2: return P::visibleWave;
        case 3:
        case 4:
        case 5: return ParameterIndex::firstWavePoint + random.nextInt(P::parameterCount - ParameterIndex::firstWavePoint);
        default: return random.nextInt(ParameterIndex::firstWavePoint);
    }
}

// Renders blocks until told to stop, now and then setting a parameter itself as a host's
// sample-accurate automation does.
class AudioThread
{
public:
    explicit AudioThread(AudioProcessor& processorToUse) : processor(processorToUse), thread([this] { run(); }) {}

    void stopAndJoin()
    {
        stop.store(true);
        thread.join();
    }

    int64_t blocks = 0, samples = 0, nonFiniteBlocks = 0; // read after stopAndJoin

private:
    void run()
    {
        juce::Random random(1);
        juce::AudioBuffer<float> buffer(2, 4096);
        juce::MidiBuffer midi;
        ScriptedPlayHead playHead;
        processor.setPlayHead(&playHead);

        while (! stop.load(std::memory_order_relaxed))
        {
            const int length = juce::jlimit(1, 4096, (int) std::exp(random.nextDouble() * std::log(4097.0)));
            buffer.setSize(2, length, false, false, true);
            fill(buffer, (Signal) random.nextInt((int) Signal::count), random);
            if (random.nextInt(4) == 0)
                processor.setParameter(pickParameter(random), random.nextFloat());
            if (random.nextInt(50) == 0)
                playHead.tempo = 60.0 + random.nextInt(140);

            {
                // As the plug-in wrappers do around every block.
                const juce::ScopedLock lock(processor.getCallbackLock());
                processor.processBlock(buffer, midi);
            }

            if (! allFinite(buffer))
                ++nonFiniteBlocks;
            ++blocks;
            samples += length;
            playHead.position += length * playHead.tempo / (44100.0 * 60.0);
            playHead.seconds += length / 44100.0;
        }

        processor.setPlayHead(nullptr);
    }

    AudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread thread;
};

// A host's automation thread: a parameter change every few tens of microseconds.
class AutomationThread
{
public:
    explicit AutomationThread(AudioProcessor& processorToUse) : processor(processorToUse), thread([this] { run(); }) {}

    void stopAndJoin()
    {
        stop.store(true);
        thread.join();
    }

    int64_t changes = 0; // read after stopAndJoin

private:
    void run()
    {
        juce::Random random(2);
        while (! stop.load(std::memory_order_relaxed))
        {
            for (int i = 0; i < 16; ++i, ++changes)
            {
                const int32_t index = pickParameter(random);
                // Mostly values in range, sometimes outside it (clamped) or back to what it was.
                const float value = random.nextInt(8) == 0 ? random.nextFloat() * 3.0f - 1.0f : random.nextFloat();
                processor.setParameter(index, value);
                juce::ignoreUnused(processor.getParameter(index));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    AudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread thread;
};

bool playsWave(AudioProcessor& processor, int32_t lfo, int32_t wave)
{
    auto& osc = processor.getOscillator(lfo);
    return osc.levels->sharesBuffersWith(*processor.getWave(wave).levels);
}

} // namespace

TEST(ProcessorStress, AudioAutomationAndMessageThreadsTogether)
{
    StressedProcessor processor;
    processor.prepareToPlay(44100.0, 4096);

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);

    AudioThread audio(processor);
    AutomationThread automation(processor);

    juce::Random random(3);
    int64_t programSwitches = 0, statesSaved = 0, statesLoaded = 0, statesRefused = 0, editorsOpened = 0;
    int64_t editorTicks = 0, editorPaints = 0;
    AudioEditor* editor = nullptr;

    auto closeEditor = [&] {
        processor.editorBeingDeleted(editor);
        delete editor;
        editor = nullptr;
    };

    const auto end = std::chrono::steady_clock::now() + runTime();
    while (std::chrono::steady_clock::now() < end)
    {
        switch (random.nextInt(8))
        {
            case 0:
                processor.setCurrentProgram(random.nextInt(AudioProcessor::programCount));
                ++programSwitches;
                break;
            case 1:
                processor.getStateInformation(saved);
                ++statesSaved;
                break;
            case 2:
                processor.setStateInformation(saved.getData(), (int) saved.getSize());
                ++statesLoaded;
                break;
            case 3:
            {
                // A newer version, or a block cut short: refused, nothing changes.
                juce::MemoryBlock refused(saved);
                if (random.nextBool())
                    static_cast<char*>(refused.getData())[0] = 7;
                else
                    refused.setSize(1 + (size_t) random.nextInt((int) saved.getSize() - 1));
                processor.setStateInformation(refused.getData(), (int) refused.getSize());
                ++statesRefused;
                break;
            }
            case 4:
                processor.changeProgramName(random.nextInt(AudioProcessor::programCount), "Stress " + juce::String(random.nextInt(1000)));
                juce::ignoreUnused(processor.getProgramName(random.nextInt(AudioProcessor::programCount)));
                break;
            case 5:
                if (editor == nullptr)
                {
                    editor = dynamic_cast<AudioEditor*>(processor.createEditorIfNeeded());
                    ASSERT_NE(editor, nullptr);
                    ++editorsOpened;
                }
                else
                {
                    closeEditor();
                }
                break;
            default:
                // The editor's timers and now and then a paint, and a change made in the editor.
                if (editor != nullptr)
                {
                    editor->timerCallback();
                    editor->getEditorDispatcher()->timerCallback();
                    ++editorTicks;
                    if (random.nextInt(16) == 0)
                    {
                        juce::ignoreUnused(editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f));
                        ++editorPaints;
                    }
                }
                processor.setParameter(pickParameter(random), random.nextFloat());
                break;
        }
    }

    automation.stopAndJoin();
    audio.stopAndJoin();
    if (editor != nullptr)
        closeEditor();

    EXPECT_EQ(audio.nonFiniteBlocks, 0);
    EXPECT_GT(audio.blocks, 0);
    EXPECT_GT(editorsOpened, 0);
    EXPECT_GT(editorTicks, 0);

    // Once the threads are gone, one block applies the last LFO wave choices: every oscillator
    // plays what its parameter names, however the threads' changes interleaved.
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    buffer.clear();
    processor.processBlock(buffer, midi);
    for (int32_t k = 0; k < AudioProcessor::lfoCount; ++k)
    {
        const int32_t choice = processor.getParameterObject(P::lfoWave(k))->stepIndex();
        EXPECT_EQ(processor.getOscillator(k).enable->getValue(), choice == 0 ? 0.0f : 1.0f) << "LFO " << k;
        if (choice > 0)
        {
            EXPECT_TRUE(playsWave(processor, k, choice - 1)) << "LFO " << k << " wave " << choice;
        }
    }

    std::cout << "audio blocks " << audio.blocks << " (" << audio.samples << " samples), automation changes "
              << automation.changes << ", program switches " << programSwitches << ", states saved " << statesSaved
              << ", loaded " << statesLoaded << ", refused " << statesRefused << ", editors " << editorsOpened
              << ", editor ticks " << editorTicks << ", paints " << editorPaints << "\n";
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
