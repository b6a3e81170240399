#pragma once

// The wave editor's tests share a product processor with a bare editor, and a wave control set
// up on it as the main editor sets it up.

#include "EditorTestSupport.h"
#include "dsp/Choices.h"
#include "dsp/Wave.h"
#include "processor/AudioProcessor.h"
#include "wave_editor/WaveControl.h"

namespace veld::test
{

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

// The product's processor, opening a BareEditor; its waves start without points, not with the
// first program's.
class WaveEditorProcessor : public AudioProcessor
{
public:
    WaveEditorProcessor()
    {
        for (int index = ParameterIndex::firstWavePoint; index < ParameterIndex::parameterCount; ++index)
            setParameter(index, 0.0f);
    }

    juce::AudioProcessorEditor* createProductEditor() override { return new BareEditor(*this); }
};

// Records where the pointer is sent instead of moving it.
class PointerRecorder : public Mouse
{
public:
    using Mouse::Mouse;
    void movePointerTo(juce::Point<int> position) override { moves.push_back(position); }
    std::vector<juce::Point<int>> moves;
};

struct WaveEditorSetup
{
    explicit WaveEditorSetup(WaveEditorProcessor& processorToUse, bool recordPointer = true)
        : processor(processorToUse), editor(processorToUse)
    {
        control = new WaveControl(&*editor, ParameterIndex::firstWavePoint, 0.0f, 2.0f, {});
        editor->getBackgroundPanel().addAndMakeVisible(control);
        view = control->getWaveComponent();
        if (recordPointer)
        {
            auto recorder = std::make_unique<PointerRecorder>(view);
            pointer = recorder.get();
            view->setCursorHelper(std::move(recorder));
        }

        // What the main editor does right after creating the control.
        for (int wave = 0; wave < ParameterIndex::waveCount; ++wave)
            for (int slot = 0; slot < ParameterIndex::pointsPerWave; ++slot)
                for (int coordinate : { ParameterIndex::pointX, ParameterIndex::pointY, ParameterIndex::pointType })
                {
                    const int index = ParameterIndex::wavePoint(wave, slot, coordinate);
                    control->parameterChanged(index, processor.getParameter(index));
                    editor->registerControl(index, control);
                }
        editor->timerCallback(); // the values queued when the editor opened
        editor->deliverEvents(); // the answer to the visible wave request
        editor->requests.clear();
    }

    // Renders host blocks, so that changed waves are rebuilt and their display tables published.
    void renderBlocks(int count)
    {
        if (! prepared)
            processor.prepareToPlay(44100.0, 512);
        prepared = true;
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < count; ++block)
        {
            buffer.clear();
            processor.processBlock(buffer, midi);
        }
    }

    // The parameter values of one wave as the processor holds them.
    WaveSnapshot processorWave(int wave)
    {
        WaveSnapshot values {};
        for (int slot = 0; slot < ParameterIndex::pointsPerWave; ++slot)
            for (int coordinate : { ParameterIndex::pointX, ParameterIndex::pointY, ParameterIndex::pointType })
                pointValue(values, slot, coordinate) = processor.getParameter(ParameterIndex::wavePoint(wave, slot, coordinate));
        return values;
    }

    // Sets a point's three parameters as host automation would.
    void setPointFromHost(int wave, int slot, float x, float y, PointType type)
    {
        processor.setParameter(ParameterIndex::wavePoint(wave, slot, ParameterIndex::pointX), x);
        processor.setParameter(ParameterIndex::wavePoint(wave, slot, ParameterIndex::pointY), y);
        processor.setParameter(ParameterIndex::wavePoint(wave, slot, ParameterIndex::pointType), pointTypeValue(type));
    }

    WaveEditorProcessor& processor;
    OpenEditor<BareEditor> editor;
    WaveControl* control = nullptr;
    WaveComponent* view = nullptr;
    PointerRecorder* pointer = nullptr;
    bool prepared = false;
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

} // namespace veld::test
