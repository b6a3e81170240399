#pragma once

#include "editor/AudioEditorBase.h"
#include "editor/Splash.h"
#include "editor/ZoomControl.h"
#include <array>

namespace veld
{

class AudioProcessor;
class HorizontalSwitch;
class WaveControl;
struct ChoiceList;

// The product's editor: every control of the effect at its place on the 959 x 471 background, the
// menus with their items, the texts the values are shown with, the greying of controls that have
// no effect in the current configuration, and the "Show wave" buttons that bring an LFO's wave
// into the wave editor.
class AudioEditor : public AudioEditorBase
{
public:
    explicit AudioEditor(AudioProcessor& processor);
    ~AudioEditor() override;

    // Greys out (false) or restores every control registered under the index.
    void setParameterActive(int parameterIndex, bool active);
    // Shows the wave LFO `lfo` (1 ... 4) plays in the wave editor; nothing when the LFO is off.
    void showLfoWave(int lfo);

    void respond(const Event& event) override;

    // The host's scale for its screen; the editor draws at that times its own zoom, so that every
    // position of the layout still holds in layout points.
    void setScaleFactor(float newScale) override;
    // Picks a zoom of AudioProcessorBase::editorZooms, keeps it in the processor and applies it.
    void setZoom(int percent);

    ButtonControl* getShowWaveButton(int lfo) const { return showWaveButtons[(size_t) lfo - 1]; }
    Splash* getSplash() const { return splash; }
    SplashClickArea* getLogo() const { return logo; }
    ZoomControl* getZoomControl() const { return zoomControl; }
    WaveControl* getWaveControl() const { return waveControl; }

protected:
    // Applies the dependency rules once the change has reached the controls, on the message
    // thread, from the parameters' steps as they are now.
    void parameterDelivered(int parameterIndex, float value) override;

private:
    void addFilterKnobs();
    void addLfoControls();
    void addVisibleWaveSwitch();
    void addModulationMatrix();
    void addMasterDisplays();
    void addWaveControl();
    void addWaveToolbar();
    void addAboutScreen();
    void applyZoom();

    Menu* addMenu(int32_t parameterIndex, int x, int y, const void* imageData, int imageSize, int frameCount,
                  const ChoiceList& items);
    const Parameter& parameter(int32_t index) const;
    int32_t stepOf(int32_t index) const;

    AudioProcessor& product;
    std::array<ButtonControl*, 4> showWaveButtons {};
    HorizontalSwitch* visibleWaveSwitch = nullptr;
    WaveControl* waveControl = nullptr;
    Splash* splash = nullptr;
    SplashClickArea* logo = nullptr;
    ZoomControl* zoomControl = nullptr;
    float hostScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE(AudioEditor)
};

} // namespace veld
