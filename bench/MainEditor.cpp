#include "MainEditor.h"
#include "Stopwatch.h"
#include "Table.h"

#include "editor/Artwork.h"
#include "editor/AudioEditor.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <atomic>
#include <fstream>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace veld::bench
{
namespace
{

constexpr int32_t openingRuns = 21;
constexpr double measuredSeconds = 10.0;
constexpr int32_t cycles = 100;
constexpr double goalOpeningMilliseconds = 50.0;
constexpr double goalIdlePercent = 1.0;
constexpr double goalAutomatedPercent = 5.0;
constexpr double goalMemoryBytes = 20.0e6;

class ProductWithItsEditor : public AudioProcessor
{
public:
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createProductEditor() override { return new AudioEditor(*this); }

    // As the plug-in's processors do.
    juce::SharedResourcePointer<Artwork::DecodedPictures> pictures;
};

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return (double) resident * (double) sysconf(_SC_PAGESIZE);
}

// A host's audio thread: a block of 512 samples every 11.6 ms, setting the 40 modulation depths
// and both cutoffs before each block when automating.
class HostAudio
{
public:
    HostAudio(AudioProcessor& processorToUse, bool automateToUse) : processor(processorToUse), automate(automateToUse)
    {
        processor.prepareToPlay(44100.0, 512);
        thread = std::thread([this] { run(); });
    }

    ~HostAudio()
    {
        stop = true;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        auto next = Clock::now();
        for (int block = 0; ! stop; ++block)
        {
            if (automate)
            {
                const float value = 0.5f + 0.5f * std::sin((float) block * 0.05f);
                for (int32_t lfo = 0; lfo < ParameterIndex::lfoCount; ++lfo)
                {
                    for (int32_t filter = 0; filter < ParameterIndex::filterCount; ++filter)
                    {
                        processor.setParameter(ParameterIndex::lfoToCut(filter, lfo), value);
                        processor.setParameter(ParameterIndex::lfoToRes(filter, lfo), value);
                        processor.setParameter(ParameterIndex::lfoToFilterPan(filter, lfo), value);
                        processor.setParameter(ParameterIndex::lfoToFilterVol(filter, lfo), value);
                    }
                    processor.setParameter(ParameterIndex::lfoToPan(lfo), value);
                    processor.setParameter(ParameterIndex::lfoToVolume(lfo), value);
                }
                processor.setParameter(ParameterIndex::filter1Cutoff, value);
                processor.setParameter(ParameterIndex::filter2Cutoff, 1.0f - value);
            }
            buffer.clear();
            processor.processBlock(buffer, midi);
            next += std::chrono::microseconds(11610);
            std::this_thread::sleep_until(next);
        }
    }

    AudioProcessor& processor;
    bool automate;
    std::atomic<bool> stop { false };
    std::thread thread;
};

// The editor in a window of its own on the display, closed with the object.
struct OpenWindow
{
    explicit OpenWindow(AudioProcessor& processorToUse) : processor(processorToUse)
    {
        editor.reset(processor.createEditorIfNeeded());
        editor->addToDesktop(0);
        editor->setVisible(true);
    }

    ~OpenWindow()
    {
        editor->removeFromDesktop();
        processor.editorBeingDeleted(editor.get());
    }

    AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The message thread's CPU time over wall time while a host's audio thread plays, with the editor
// open in a window or without an editor: the difference is the editor's timer ticks and paints and
// JUCE's work for its window. (The loop that runs the message thread here polls, which costs the
// same with or without the editor.)
double messageThreadPercent(bool withEditor, bool automate)
{
    ProductWithItsEditor processor;
    HostAudio audio(processor, automate);
    std::unique_ptr<OpenWindow> window;
    if (withEditor)
        window = std::make_unique<OpenWindow>(processor);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500); // opened and painted

    const double cpu = threadCpuSeconds();
    const auto start = Clock::now();
    juce::MessageManager::getInstance()->runDispatchLoopUntil((int) (measuredSeconds * 1000.0));
    return 100.0 * (threadCpuSeconds() - cpu) / secondsSince(start);
}

} // namespace

void addMainEditorSection(Table& table)
{
    table.addSection("8 Main editor (959 x 471)");
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
    {
        table.addNote("Main editor: no display; run under tests/editor/run_under_xvfb.sh for its figures.");
        return;
    }

    // JUCE connects to the display once per process, before its first window, whatever the window
    // is; timed apart so that the editor's own first opening shows.
    const auto connecting = Clock::now();
    juce::ignoreUnused(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay());
    const double connectingMs = secondsSince(connecting) * 1.0e3;

    // Decoding the pictures starts with the plug-in; an editor opened at that same moment would wait
    // this long for them.
    const auto loading = Clock::now();
    ProductWithItsEditor processor;
    processor.pictures->waitUntilDecoded();
    const double decodingMs = secondsSince(loading) * 1.0e3;

    // Opening: construction, the first tick (every value of the program) and a complete paint, at
    // the processor's zoom; at 200 % the 2x pictures are decoded on the first paint that needs them.
    processor.setCurrentProgram(0);
    const auto openingAt = [&processor](int zoom) {
        processor.setEditorZoom(zoom);
        const auto start = Clock::now();
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
        dynamic_cast<AudioEditor&>(*editor).timerCallback();
        juce::ignoreUnused(editor->createComponentSnapshot(editor->getLocalBounds(), true, (float) zoom / 100.0f));
        const double ms = secondsSince(start) * 1.0e3;
        processor.editorBeingDeleted(editor.get());
        return ms;
    };
    const double firstOpeningMs = openingAt(100);
    std::vector<double> openings;
    for (int run = 1; run < openingRuns; ++run)
        openings.push_back(openingAt(100));
    const double openingMs = median(openings);
    const double firstZoomedMs = openingAt(200);
    const double zoomedMs = openingAt(200);
    processor.setEditorZoom(100);

    const double baseline = messageThreadPercent(false, true);
    const double idle = messageThreadPercent(true, false) - baseline;
    const double automated = messageThreadPercent(true, true) - baseline;

    // Memory: what one open editor adds, pictures decoded and a window on the display, and what a
    // hundred openings and closings leave behind.
    double addedBytes = 0.0, cycleGrowth = 0.0;
    {
        ProductWithItsEditor memoryProcessor;
        const double before = residentBytes();
        {
            OpenWindow window(memoryProcessor);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
            addedBytes = residentBytes() - before;
        }
        const double afterFirst = residentBytes();
        for (int cycle = 0; cycle < cycles; ++cycle)
        {
            OpenWindow window(memoryProcessor);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
        cycleGrowth = residentBytes() - afterFirst;
    }

    table.addRow("  opening: construction, first tick and complete paint", format("%.2f ms", openingMs),
                 format("< %.0f ms", goalOpeningMilliseconds), openingMs < goalOpeningMilliseconds);
    table.addRow("    the first opening in a process", format("%.2f ms", firstOpeningMs),
                 format("< %.0f ms", goalOpeningMilliseconds), firstOpeningMs < goalOpeningMilliseconds);
    table.addRow("    at 200 %: the first opening (2x pictures decoded)", format("%.2f ms", firstZoomedMs), "", true);
    table.addRow("    at 200 %: a later opening", format("%.2f ms", zoomedMs), format("< %.0f ms", goalOpeningMilliseconds),
                 zoomedMs < goalOpeningMilliseconds);
    table.addRow("    pictures decoded while the plug-in loads (background)", format("%.2f ms", decodingMs), "", true);
    table.addRow("    decoded pictures, kept while the plug-in is loaded", format("%.2f MB", (double) processor.pictures->decodedBytes() / 1.0e6), "", true);
    table.addRow("    JUCE's connection to the display, once per process", format("%.2f ms", connectingMs), "", true);
    table.addRow("  message thread, open and idle", format("%.2f %%", idle), format("< %.0f %%", goalIdlePercent),
                 idle < goalIdlePercent);
    table.addRow("  message thread, 40 depths and 2 cutoffs automated", format("%.2f %%", automated),
                 format("< %.0f %%", goalAutomatedPercent), automated < goalAutomatedPercent);
    table.addRow("    (the message loop alone, no editor)", format("%.2f %%", baseline), "", true);
    table.addRow("  memory added by an open editor", format("%.2f MB", addedBytes / 1.0e6),
                 format("< %.0f MB", goalMemoryBytes / 1.0e6), addedBytes < goalMemoryBytes);
    table.addRow(format("  growth over %d further openings and closings", cycles), format("%.2f MB", cycleGrowth / 1.0e6),
                 "none", cycleGrowth < 1.0e6);
    table.addNote(format("Main editor: opening is the median of %d after the first; message thread: its CPU time over %.0f s",
                         openingRuns - 1, measuredSeconds));
    table.addNote("  of wall time with the editor in a window under Xvfb, less the same without an editor, while a host's");
    table.addNote("  audio thread plays 512-sample blocks (automated: each block sets the 40 depths and both cutoffs).");
    table.addNote("  Memory: resident size (/proc/self/statm); the pictures are decoded by then, as the processor keeps them.");
}

} // namespace veld::bench
