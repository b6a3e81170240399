#pragma once

#include "editor/AudioControl.h"
#include "wave_editor/LfoPlayheads.h"
#include "wave_editor/WaveComponent.h"
#include <memory>

namespace veld
{

class AudioProcessor;

// Carries the wave view in the editor: hands it the values of the 1200 wave point parameters,
// starts the toolbar's operations on it, and repaints, switches or greys it when the processor
// says a wave was rendered, another wave is to be shown, or processing stopped or resumed.
class WaveControl : public AudioControl
{
public:
    static constexpr int x = 29;
    static constexpr int y = 21;

    // firstWavePointIndex is the x of the first point of the first wave; the readout shows a
    // point's level in readoutMin ... readoutMax. Asks the processor which wave is visible.
    WaveControl(AudioEditorBase* editor, int firstWavePointIndex, float readoutMin, float readoutMax,
                const juce::String& infoText);
    ~WaveControl() override;

    WaveComponent* getWaveComponent() const { return waveComponent.get(); }
    LfoPlayheads* getPlayheads() const { return playheads.get(); }

    // Draws where each of the processor's LFOs is in the wave it plays, while it plays.
    void followLfos(const AudioProcessor& processor);

    void parameterChanged(int parameterIndex, float value) override;
    void respond(const Event& event) override;

private:
    std::unique_ptr<WaveComponent> waveComponent;
    std::unique_ptr<LfoPlayheads> playheads;

    JUCE_DECLARE_NON_COPYABLE(WaveControl)
};

} // namespace veld
