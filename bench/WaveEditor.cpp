#include "WaveEditor.h"
#include "Stopwatch.h"
#include "Table.h"

#include "dsp/Choices.h"
#include "dsp/Wave.h"
#include "editor/AudioEditorBase.h"
#include "processor/AudioProcessor.h"
#include "tests/HostStandIns.h"
#include "wave_editor/WaveControl.h"

#include <random>

namespace veld::bench
{
namespace
{

constexpr int32_t paintRuns = 301;
constexpr int32_t operationRuns = 101;
constexpr int32_t historySteps = 10000;
constexpr double goalPaintMilliseconds = 1.0;
constexpr double goalOperationMilliseconds = 5.0;

double milliseconds(double seconds) { return seconds * 1.0e3; }

// The product's processor with an editor that holds only the wave control, set up as the main
// editor sets it up, showing a wave of 40 points that the processor has rendered.
struct WaveEditorScene
{
    WaveEditorScene()
    {
        processor.prepareToPlay(44100.0, 512);
        std::mt19937 generator(2024);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int32_t slot = 0; slot < ParameterIndex::pointsPerWave; ++slot)
        {
            processor.setParameter(ParameterIndex::wavePoint(0, slot, ParameterIndex::pointX), unit(generator) * WaveGeometry::maxX);
            processor.setParameter(ParameterIndex::wavePoint(0, slot, ParameterIndex::pointY), unit(generator));
            processor.setParameter(ParameterIndex::wavePoint(0, slot, ParameterIndex::pointType),
                                   pointTypeValue((PointType) (1 + slot % 3)));
        }
        processor.setParameter(ParameterIndex::visibleWave, 0.0f);
        render();

        control = new WaveControl(&editor, ParameterIndex::firstWavePoint, 0.0f, 2.0f, {});
        editor.getBackgroundPanel().addAndMakeVisible(control);
        view = control->getWaveComponent();
        for (int32_t index = ParameterIndex::firstWavePoint; index < ParameterIndex::parameterCount; ++index)
        {
            control->parameterChanged(index, processor.getParameter(index));
            editor.registerControl(index, control);
        }
        editor.timerCallback();
        editor.getEditorDispatcher()->timerCallback();
    }

    // Two host blocks: the wave renders in the first and publishes its table in the second.
    void render()
    {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 3; ++block)
        {
            buffer.clear();
            processor.processBlock(buffer, midi);
        }
    }

    double paintSeconds()
    {
        juce::Graphics g(image);
        const auto start = Clock::now();
        view->paint(g);
        return secondsSince(start);
    }

    AudioProcessor processor;
    AudioEditorBase editor { processor };
    WaveControl* control = nullptr;
    WaveComponent* view = nullptr;
    juce::Image image { juce::Image::ARGB, 917, 187, true };
};

struct OperationTimes
{
    double toProcessor, updateTick, repaint;
    double total() const { return toProcessor + updateTick + repaint; }
};

// From the action event's delivery to the processor holding every value; the editor's update
// tick that brings the values back; the repaint after the processor's wave notice. The render in
// between runs on the audio thread and is not counted.
OperationTimes timeOperation(WaveEditorScene& scene, int32_t code)
{
    std::vector<double> toProcessor, updateTick, repaint;
    auto* dispatcher = scene.editor.getEditorDispatcher();
    for (int32_t run = 0; run < operationRuns; ++run)
    {
        dispatcher->post(ActionEvent(code), false);
        auto start = Clock::now();
        dispatcher->timerCallback();
        toProcessor.push_back(secondsSince(start));

        start = Clock::now();
        scene.editor.timerCallback();
        updateTick.push_back(secondsSince(start));

        scene.render();
        repaint.push_back(scene.paintSeconds());
        dispatcher->timerCallback(); // the wave notices
    }
    return { median(toProcessor), median(updateTick), median(repaint) };
}

// The message thread's processor time per second for the LFOs' play positions: all four LFOs playing the
// wave shown, 30 looks a second, each repainting the strips its marks left and reached (the view
// keeps its picture, so a strip is a copy of it and the marks on top). The audio in between is not
// counted.
double playheadCoreFraction()
{
    WaveEditorScene scene;
    for (int32_t lfo = 0; lfo < ParameterIndex::lfoCount; ++lfo)
    {
        scene.processor.setParameter(ParameterIndex::lfoWave(lfo), choiceValue(LfoWave::wave1));
        scene.processor.setParameter(ParameterIndex::lfoLoopLength(lfo), choiceValue(static_cast<LoopLength>(2 * lfo + 3)));
    }
    test::ScriptedPlayHead head(120.0, 0.0);
    scene.processor.setPlayHead(&head);
    scene.control->followLfos(scene.processor);
    auto& playheads = *scene.control->getPlayheads();
    juce::Image picture(juce::Image::ARGB, scene.control->getWidth(), scene.control->getHeight(), true);
    {
        // The view's picture is made once, as the first paint of an open editor does.
        juce::Graphics g(picture);
        scene.control->paintEntireComponent(g, false);
    }

    const int32_t framesPerSecond = LfoPlayheads::framesPerSecond;
    std::vector<double> seconds;
    for (int32_t second = 0; second < 10; ++second)
    {
        double spent = 0.0;
        for (int32_t frame = 0; frame < framesPerSecond; ++frame)
        {
            scene.render(); // three blocks: about a frame's time of audio
            head.advance(3 * 512, 44100.0);

            const double start = threadSeconds();
            // A window collects a frame's repaints into one paint of their region, as here.
            juce::RectangleList<int> strips;
            auto addStrips = [&] {
                for (int32_t lfo = 0; lfo < ParameterIndex::lfoCount; ++lfo)
                    if (const auto mark = playheads.markOf(lfo))
                        strips.add(juce::Rectangle<int>((int) mark->x - 6, 0, 13, scene.control->getHeight()));
            };
            addStrips();
            playheads.update();
            addStrips();
            juce::Graphics g(picture);
            if (g.reduceClipRegion(strips))
                scene.control->paintEntireComponent(g, false);
            spent += threadSeconds() - start;
        }
        seconds.push_back(spent);
    }
    scene.processor.setPlayHead(nullptr);
    return median(seconds);
}

} // namespace

void addWaveEditorSection(Table& table)
{
    WaveEditorScene scene;
    const double paintMs = milliseconds(medianOf(paintRuns, [&] { return scene.paintSeconds(); }));
    const auto invert = timeOperation(scene, ActionCode::WaveInvertX);
    const auto sine = timeOperation(scene, ActionCode::WaveSine);

    // A long session: as many undo steps as a day of drawing, one transform each.
    WaveEditorScene session;
    session.editor.getEditorDispatcher()->post(ActionEvent(ActionCode::WaveSquare), false);
    session.editor.getEditorDispatcher()->timerCallback();
    for (int32_t step = 0; step < historySteps; ++step)
        session.view->moveRight(true);
    const auto& history = session.view->getHistory(0);
    const double bytesPerStep = (double) history.bytesHeld() / (double) history.undoSteps();

    table.addSection("7 Wave editor on the message thread (40 points, view 917 x 187)");
    table.addRow("  one paint: grid, line of 920 vertices, 40 points", format("%.3f ms", paintMs),
                 format("< %.0f ms", goalPaintMilliseconds), paintMs < goalPaintMilliseconds);
    for (const auto& [name, times] : { std::pair { "invert x (120 values)", invert }, std::pair { "sine preset (52 values)", sine } })
    {
        table.addRow(format("  %s: action to processor", name), format("%.3f ms", milliseconds(times.toProcessor)), "", true);
        table.addRow("    + update tick + repaint", format("%.3f ms", milliseconds(times.updateTick + times.repaint)), "", true);
        table.addRow("    message-thread time per operation", format("%.3f ms", milliseconds(times.total())),
                     format("< %.0f ms", goalOperationMilliseconds), milliseconds(times.total()) < goalOperationMilliseconds);
    }
    table.addRow(format("  undo history after %d steps", (int) history.undoSteps()),
                 format("%.0f B per step", bytesPerStep), "", true);
    const double playheadPercent = 100.0 * playheadCoreFraction();
    table.addRow("  LFO play positions, 4 LFOs on the wave shown", format("%.3f %% of a core", playheadPercent), "< 1 %",
                 playheadPercent < 1.0);

    table.addNote("Wave editor: medians of " + std::to_string(paintRuns) + " paints into a 917 x 187 ARGB image and of "
                  + std::to_string(operationRuns) + " operations; every value is its own host gesture (begin, set,");
    table.addNote("  end), here with no host listening. A history step is one 480-byte snapshot; the figure includes the");
    table.addNote("  lists' spare capacity. The histories are never trimmed.");
}

} // namespace veld::bench
