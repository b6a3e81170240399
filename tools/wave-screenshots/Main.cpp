// Draws the wave editor on the editor's background to PNG files: a drawn wave with soft, medium
// and sharp points while a point is dragged (crosshair, and the readout on the info line of the
// whole window), the same wave with processing stopped, and two zoom steps, one with the triplet
// grid, and the play positions of three LFOs. Usage: veld-wave-screenshots [folder]
// (default docs/wave-editor).

#include "dsp/Choices.h"
#include "dsp/Wave.h"
#include "editor/AudioEditorBase.h"
#include "processor/AudioProcessor.h"
#include "tests/HostStandIns.h"
#include "wave_editor/WaveControl.h"
#include "tools/SavePng.h"
#include <iostream>

using namespace veld;
using veld::tools::savePng;

namespace
{

void render(AudioProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        processor.processBlock(buffer, midi);
    }
}
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argc > 1 ? argv[1] : "docs/wave-editor");
    folder.createDirectory();

    AudioProcessor processor;
    processor.prepareToPlay(44100.0, 512);

    // Wave 1: a phrase of every point type.
    struct Point
    {
        float x, y;
        PointType type;
    };
    const Point points[] = { { 0.0f, 0.5f, PointType::sharp },   { 0.12f, 0.92f, PointType::soft },
                             { 0.25f, 0.78f, PointType::medium }, { 0.37f, 0.15f, PointType::soft },
                             { 0.5f, 0.5f, PointType::sharp },   { 0.56f, 0.95f, PointType::sharp },
                             { 0.69f, 0.08f, PointType::medium }, { 0.82f, 0.35f, PointType::soft },
                             { 0.93f, 0.62f, PointType::medium } };
    for (int slot = 0; slot < ParameterIndex::pointsPerWave; ++slot)
        processor.setParameter(ParameterIndex::wavePoint(0, slot, ParameterIndex::pointType), 0.0f);
    for (int slot = 0; slot < (int) std::size(points); ++slot)
    {
        processor.setParameter(ParameterIndex::wavePoint(0, slot, ParameterIndex::pointX), points[slot].x);
        processor.setParameter(ParameterIndex::wavePoint(0, slot, ParameterIndex::pointY), points[slot].y);
        processor.setParameter(ParameterIndex::wavePoint(0, slot, ParameterIndex::pointType), pointTypeValue(points[slot].type));
    }
    processor.setParameter(ParameterIndex::visibleWave, 0.0f);
    render(processor, 4);

    AudioEditorBase editor(processor);
    editor.getInfoLabel().setBounds(598, 373, 283, 46); // where the main editor puts it
    auto* control = new WaveControl(&editor, ParameterIndex::firstWavePoint, 0.0f, 2.0f, {});
    editor.getBackgroundPanel().addAndMakeVisible(control);
    auto& view = *control->getWaveComponent();
    for (int index = ParameterIndex::firstWavePoint; index < ParameterIndex::parameterCount; ++index)
    {
        control->parameterChanged(index, processor.getParameter(index));
        editor.registerControl(index, control);
    }

    // Drag the medium point at 0.25 up and to the right, as far as the processor has rendered.
    const auto at = [&](juce::Point<int> p, juce::ModifierKeys mods) {
        const auto f = p.toFloat();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), f, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                &view, &view, now, f, now, 1, false);
    };
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const juce::Point<int> pressed { (int) (773.0f * 0.25f + 72.0f), (int) ((1.0f - 0.78f) * 173.0f + 7.0f) };
    view.mouseDown(at(pressed, left));
    view.mouseDrag(at(pressed + juce::Point<int>(14, -12), left));
    render(processor, 4);

    const juce::Rectangle<int> area { WaveControl::x, WaveControl::y, view.getWidth(), view.getHeight() };
    bool ok = savePng(editor.createComponentSnapshot(area, true, 1.0f), folder.getChildFile("wave-editor-drag.png"));
    // The whole window: the readout reaches the info line with the dispatcher's next tick.
    editor.getEditorDispatcher()->timerCallback();
    ok = savePng(editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f), folder.getChildFile("wave-editor-in-window.png")) && ok;
    view.mouseUp(at(pressed, left));
    render(processor, 4);

    view.setProcessingStopped(true);
    ok = savePng(editor.createComponentSnapshot(area, true, 1.0f), folder.getChildFile("wave-editor-stopped.png")) && ok;
    view.setProcessingStopped(false);

    view.zoomCycle(); // the whole width
    view.toggleTripletGrid();
    ok = savePng(editor.createComponentSnapshot(area, true, 1.0f), folder.getChildFile("wave-editor-wide-triplets.png")) && ok;
    view.zoomCycle(); // a third of the width
    ok = savePng(editor.createComponentSnapshot(area, true, 1.0f), folder.getChildFile("wave-editor-narrow.png")) && ok;

    // Three LFOs playing wave 1 at different lengths, the host's transport running: their play
    // positions, each in its LFO's colour.
    while (view.getMarginX() != 72)
        view.zoomCycle();
    view.toggleTripletGrid();
    const std::pair<int, LoopLength> playing[] = { { 0, LoopLength::bar1 }, { 1, LoopLength::bars2 }, { 3, LoopLength::bars4 } };
    for (const auto& [lfo, length] : playing)
    {
        processor.setParameter(ParameterIndex::lfoWave(lfo), choiceValue(LfoWave::wave1));
        processor.setParameter(ParameterIndex::lfoLoopLength(lfo), choiceValue(length));
    }
    test::ScriptedPlayHead transport(120.0, 4.6);
    processor.setPlayHead(&transport);
    render(processor, 2);
    control->followLfos(processor);
    control->getPlayheads()->update();
    ok = savePng(editor.createComponentSnapshot(area, true, 1.0f), folder.getChildFile("wave-editor-playheads.png")) && ok;
    processor.setPlayHead(nullptr);
    return ok ? 0 : 1;
}
