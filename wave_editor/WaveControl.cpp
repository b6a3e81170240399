/*
 * Connects the wave view to the editor's events. The constructor stacks the play-position overlay
 * on the view, subscribes to the toolbar's wave actions, the processing state, state loads and the
 * shown-wave parameter, then asks the processor which wave to show. respond turns each received
 * code into one call on the view. parameterChanged forwards point values to the view. followLfos
 * gives the overlay functions that read the processor's LFOs.
 */
#include "wave_editor/WaveControl.h"
#include "dsp/Osc.h"
#include "events/Event.h"
#include "processor/AudioProcessor.h"

namespace veld
{

WaveControl::WaveControl(AudioEditorBase* editorToUse, int firstWavePointIndex, float readoutMin, float readoutMax,
                         const juce::String& infoTextToUse)
    : AudioControl(editorToUse, firstWavePointIndex, infoTextToUse),
      waveComponent(std::make_unique<WaveComponent>(this, firstWavePointIndex, readoutMin, readoutMax)),
      playheads(std::make_unique<LfoPlayheads>(*waveComponent))
{
    setBounds(x, y, waveComponent->getWidth(), waveComponent->getHeight());
    addAndMakeVisible(*waveComponent);
    // The play positions move many times a second over a view that changes seldom: the view keeps
    // its picture, so that repainting a moved position costs a copy of its strip.
    waveComponent->setBufferedToImage(true);
    // Added after the view and given the same bounds, the overlay lies on top of the view and
    // shares its coordinates.
    playheads->setBounds(waveComponent->getBounds());
    addAndMakeVisible(*playheads);
    // The help text follows the pointer over the view as well.
    waveComponent->addMouseListener(this, false);

    using namespace ActionCode;
    // Subscribes to every code from WaveZoom to WavePaste except the three skipped offsets;
    // respond only ever receives subscribed codes.
    for (int code = WaveZoom; code <= WavePaste; ++code)
        if (code != WaveGrid + 1 && code != WaveShrinkToBottom + 2 && code != WaveShrinkToBottom + 3)
            subscribe(actionCategory, code);
    for (int code : { ProcessingStopped, ProcessingPrepared })
        subscribe(actionCategory, code);
    subscribe(infoCategory, InfoCode::StateLoaded);
    subscribe(parameterCategory, ParameterCode::ShowWave);

    // Wave 0 until the processor answers with the visible wave.
    postAction(VisibleWaveRequest);
}

WaveControl::~WaveControl()
{
    // Detaches the listener and both children while they still exist; the unique_ptr members
    // delete them only after this body ends.
    waveComponent->removeMouseListener(this);
    removeChildComponent(playheads.get());
    removeChildComponent(waveComponent.get());
}

void WaveControl::followLfos(const AudioProcessor& processor)
{
    // Both functions capture the processor by reference, so it must outlive the overlay's
    // following. A wave choice of Off comes back as -1.
    playheads->follow({ [&processor](int lfo) { return processor.getOscillator(lfo).getPosition().load(); },
                        [&processor](int lfo) {
                            // Choice 0 is "Off", choice k the wave k - 1.
                            return processor.getParameterObject(ParameterIndex::lfoWave(lfo))->stepIndex() - 1;
                        } });
}

// Every point value goes to the view, which ignores indices that are not its own.
void WaveControl::parameterChanged(int parameterIndex, float value) { waveComponent->applyParameterValue(parameterIndex, value); }

void WaveControl::respond(const Event& event)
{
    using namespace ActionCode;
    auto& view = *waveComponent;

    // By code alone: every code the control subscribed to means one thing.
    switch (event.code)
    {
        case WaveZoom: view.zoomCycle(); break;
        case WaveGrid: view.toggleTripletGrid(); break;
        case WaveInvertY: view.invertY(); break;
        case WaveInvertX: view.invertX(); break;
        // Each coarse/fine pair uses two adjacent codes: the base code gives a coarse step and
        // base + 1 a fine one. For example, WaveMoveLeft + 1 calls moveLeft(true).
        case WaveShrinkToCenter:
        case WaveShrinkToCenter + 1: view.shrinkToCenter(event.code != WaveShrinkToCenter); break;
        case WaveGrowFromCenter:
        case WaveGrowFromCenter + 1: view.growFromCenter(event.code != WaveGrowFromCenter); break;
        case WaveShrinkToBottom:
        case WaveShrinkToBottom + 1: view.shrinkToBottom(event.code != WaveShrinkToBottom); break;
        case WaveGrowFromBottom:
        case WaveGrowFromBottom + 1: view.growFromBottom(event.code != WaveGrowFromBottom); break;
        case WaveMoveLeft:
        case WaveMoveLeft + 1: view.moveLeft(event.code != WaveMoveLeft); break;
        case WaveMoveRight:
        case WaveMoveRight + 1: view.moveRight(event.code != WaveMoveRight); break;
        case WaveFlatBottom: view.applyPreset(WavePreset::flatBottom); break;
        case WaveFlatCenter: view.applyPreset(WavePreset::noPoints); break;
        case WaveSine: view.applyPreset(WavePreset::sine); break;
        case WaveSaw: view.applyPreset(WavePreset::saw); break;
        case WaveSquare: view.applyPreset(WavePreset::square); break;
        case WavePulse: view.applyPreset(WavePreset::pulse); break;
        case WaveTriangle: view.applyPreset(WavePreset::triangle); break;
        case WaveRandomize: view.randomize(); break;
        case WaveUndo: view.undo(); break;
        case WaveRedo: view.redo(); break;
        case WaveCopy: view.copy(); break;
        case WavePaste: view.paste(); break;
        case ParameterCode::ShowWave:
            // Only a ParameterEvent carries the wave number; any other event with this code
            // changes nothing.
            if (auto* parameterEvent = dynamic_cast<const ParameterEvent*>(&event))
                view.setVisibleWave(parameterEvent->value);
            break;
        case ProcessingStopped: view.setProcessingStopped(true); break;
        case ProcessingPrepared: view.setProcessingStopped(false); break;
        // After a state load the view's histories are cleared, so undo does not step back to waves
        // from before the load.
        case InfoCode::StateLoaded: view.clearHistories(); break;
        default: break;
    }
}

} // namespace veld
