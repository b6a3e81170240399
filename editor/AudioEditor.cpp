/*
 * Builds the product's editor. It places menus, knobs, value displays, the modulation matrix, the
 * wave view with its toolbar, a zoom control and the about screen at fixed pixel positions, each
 * bound to a parameter index or action code. Delivered parameter values go first through the base
 * class and then through the dependency rules. Those rules enable or disable dependent controls
 * and show or hide an LFO's show-wave button. Show-wave clicks and loaded states arrive as
 * subscribed events in respond. Zoom multiplies the host's scale by a percentage stored in the
 * processor.
 */
#include "editor/AudioEditor.h"
#include "editor/DependencyRules.h"
#include "editor/HorizontalSwitch.h"
#include "editor/ValueTexts.h"
#include "dsp/Wave.h"
#include "wave_editor/WaveControl.h"
#include "events/Event.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <VeldResources.h>

// Expands to the two arguments an image parameter pair takes: the PNG's bytes and its size.
#define VELD_IMAGE(name) VeldResources::name##_png, VeldResources::name##_pngSize

namespace veld
{

namespace
{
using namespace ParameterIndex;
using namespace ValueTexts;

const char* const zeroCpuInfo = "CTRL-click to set this to exactly 0. This will also save CPU.";
const char* const zeroInfo = "CTRL-click to set this to exactly 0.";
const char* const showWaveInfo = "Show current wave in waveform editor.";

// The modulation matrix: a row per LFO, a column per destination.
constexpr int matrixRowY[lfoCount] = { 273, 288, 303, 318 };

// One destination column of the matrix: its x position, the parameter index for a given LFO, the
// value text formatter and the info text.
struct MatrixColumn
{
    int x;
    // Takes the LFO number from 0 and returns that LFO's parameter index for this column; the
    // filter columns pass filter 0 or 1 first.
    int32_t (*index)(int32_t lfo);
    juce::String (*text)(float);
    const char* info;
};

// Within a group, columns step 25 pixels apart; groups are 34 apart, with filter 1, filter 2 and
// then the master pan and volume. The volume columns use unipolar depth text and carry no
// CTRL-click info.
const MatrixColumn matrixColumns[] = {
    { 632, [](int32_t lfo) { return lfoToCut(0, lfo); }, bipolarDepthText, zeroCpuInfo },
    { 657, [](int32_t lfo) { return lfoToRes(0, lfo); }, bipolarDepthText, zeroCpuInfo },
    { 682, [](int32_t lfo) { return lfoToFilterPan(0, lfo); }, bipolarDepthText, zeroInfo },
    { 707, [](int32_t lfo) { return lfoToFilterVol(0, lfo); }, depthText, "" },
    { 741, [](int32_t lfo) { return lfoToCut(1, lfo); }, bipolarDepthText, zeroCpuInfo },
    { 766, [](int32_t lfo) { return lfoToRes(1, lfo); }, bipolarDepthText, zeroCpuInfo },
    { 791, [](int32_t lfo) { return lfoToFilterPan(1, lfo); }, bipolarDepthText, zeroInfo },
    { 816, [](int32_t lfo) { return lfoToFilterVol(1, lfo); }, depthText, "" },
    { 850, lfoToPan, bipolarDepthText, zeroInfo },
    { 875, lfoToVolume, depthText, "" },
};

// The wave editor's toolbar below the wave, left to right; the wave view answers the actions.
struct ToolbarButton
{
    int x;
    int32_t action;
    // Every button with a fine variant uses the next action code, action + 1, for it.
    int32_t shiftAction; // 0: SHIFT-click does the same
    // The image bytes and size, filled in by VELD_IMAGE.
    const char* image;
    int imageSize;
    const char* info;
};

namespace A = ActionCode;

// Every button sits at y 209 (see addWaveToolbar); a gap of 33 pixels instead of 21 separates the
// groups.
const ToolbarButton toolbar[] = {
    { 425, A::WaveZoom, 0, VELD_IMAGE(button_wave_zoom), "Scale displayed width of waveform." },
    { 446, A::WaveGrid, 0, VELD_IMAGE(button_wave_grid), "Change displayed grid of waveform." },
    { 479, A::WaveInvertY, 0, VELD_IMAGE(button_wave_invert_y), "Invert y-values of all points." },
    { 500, A::WaveInvertX, 0, VELD_IMAGE(button_wave_invert_x), "Invert x-values of all points." },
    { 533, A::WaveShrinkToCenter, A::WaveShrinkToCenter + 1, VELD_IMAGE(button_wave_shrink_to_center),
      "Decrease waveform's amplitude towards center line.\nSHIFT-click for more precise adjustments." },
    { 554, A::WaveGrowFromCenter, A::WaveGrowFromCenter + 1, VELD_IMAGE(button_wave_grow_from_center),
      "Increase waveform's amplitude from center line.\nSHIFT-click for more precise adjustments." },
    { 575, A::WaveShrinkToBottom, A::WaveShrinkToBottom + 1, VELD_IMAGE(button_wave_shrink_to_bottom),
      "Decrease waveform's amplitude towards bottom line.\nSHIFT-click for more precise adjustments." },
    { 596, A::WaveGrowFromBottom, A::WaveGrowFromBottom + 1, VELD_IMAGE(button_wave_grow_from_bottom),
      "Increase waveform's amplitude from bottom line.\nSHIFT-click for more precise adjustments." },
    { 617, A::WaveMoveLeft, A::WaveMoveLeft + 1, VELD_IMAGE(button_wave_move_left),
      "Move waveform left.\nSHIFT-click for more precise adjustments." },
    { 638, A::WaveMoveRight, A::WaveMoveRight + 1, VELD_IMAGE(button_wave_move_right),
      "Move waveform right.\nSHIFT-click for more precise adjustments." },
    { 671, A::WaveFlatBottom, 0, VELD_IMAGE(button_wave_flat_bottom), "Select flat waveform." },
    { 692, A::WaveFlatCenter, 0, VELD_IMAGE(button_wave_flat_center), "Select flat waveform." },
    { 713, A::WaveSine, 0, VELD_IMAGE(button_wave_sine), "Select classic analog waveform: Sine" },
    { 734, A::WaveSaw, 0, VELD_IMAGE(button_wave_saw), "Select classic analog waveform: Saw" },
    { 755, A::WaveSquare, 0, VELD_IMAGE(button_wave_square), "Select classic analog waveform: Square" },
    { 776, A::WavePulse, 0, VELD_IMAGE(button_wave_pulse), "Select classic analog waveform: Pulse" },
    { 797, A::WaveTriangle, 0, VELD_IMAGE(button_wave_triangle), "Select classic analog waveform: Triangle" },
    { 818, A::WaveRandomize, 0, VELD_IMAGE(button_wave_randomize),
      "Generate random waveform. It will have the same number of points as the current waveform." },
    { 851, A::WaveUndo, 0, VELD_IMAGE(button_wave_undo), "Undo waveform changes." },
    { 872, A::WaveRedo, 0, VELD_IMAGE(button_wave_redo), "Redo waveform changes." },
    { 893, A::WaveCopy, 0, VELD_IMAGE(button_wave_copy), "Take snapshot of current waveform." },
    { 914, A::WavePaste, 0, VELD_IMAGE(button_wave_paste), "Recall last snapshot." },
};
} // namespace

//==================================================================================================
AudioEditor::AudioEditor(AudioProcessor& processorToUse) : AudioEditorBase(processorToUse), product(processorToUse)
{
    // In this order, later controls above earlier ones.
    addMenu(interpolation, 47, 449, VELD_IMAGE(menu_interpolation), 2, ParameterChoices::interpolation);
    addMenu(filter1Type, 170, 249, VELD_IMAGE(menu_filter_type), 2, ParameterChoices::filterType);
    addMenu(filter2Type, 170, 336, VELD_IMAGE(menu_filter_type), 2, ParameterChoices::filterType);
    addFilterKnobs();
    addMenu(filterRouting, 185, 416, VELD_IMAGE(menu_routing), 2, ParameterChoices::routing);
    addLfoControls();
    addVisibleWaveSwitch();
    addModulationMatrix();
    addMasterDisplays();
    addWaveControl();
    addWaveToolbar();
    // The zoom control calls setZoom, which stores the percentage in the processor and reapplies
    // the scale.
    zoomControl = new ZoomControl(this, [this](int percent) { setZoom(percent); });
    zoomControl->setTopLeftPosition(262, 449);
    getBackgroundPanel().addAndMakeVisible(zoomControl);
    addAboutScreen();

    getInfoLabel().setBounds(598, 373, 283, 46);

    // Subscribes one action code per LFO; respond maps each code back to its LFO.
    for (int lfo = 0; lfo < lfoCount; ++lfo)
        subscribe(actionCategory, ActionCode::showLfo1Wave + lfo);
    // A loaded state brings its own zoom.
    subscribe(infoCategory, InfoCode::StateLoaded);

    finishConstruction();
    // Comes after the zoom control exists, because applyZoom reads and updates it.
    applyZoom();
}

AudioEditor::~AudioEditor() = default;

//==================================================================================================
void AudioEditor::addFilterKnobs()
{
    // Filter 2's knobs sit 87 pixels below filter 1's.
    for (int f = 0; f < filterCount; ++f)
        addKnobUnit(parameter(filterCutoff(f)), "Cutoff", 27, 270 + 87 * f, cutoffText, false, {}, 0.5f);
    for (int f = 0; f < filterCount; ++f)
        addKnobUnit(parameter(filterRes(f)), "Res.", 86, 270 + 87 * f, percentText, false, {}, 0.5f);
    for (int f = 0; f < filterCount; ++f)
        addKnobUnit(parameter(filterPan(f)), "Pan", 145, 270 + 87 * f, panText, true, {}, 0.5f);
    for (int f = 0; f < filterCount; ++f)
        addKnobUnit(parameter(filterVol(f)), "Volume", 204, 270 + 87 * f, volumeText, true, {}, 0.5f);
}

void AudioEditor::addLfoControls()
{
    // LFOs 1 and 2 side by side, 3 and 4 below them.
    struct LfoPlaces
    {
        juce::Point<int> speedType, loopLength, wave, showWave, speed;
    };
    static constexpr LfoPlaces places[lfoCount] = {
        { { 293, 279 }, { 293, 304 }, { 293, 254 }, { 357, 253 }, { 379, 250 } },
        { { 439, 279 }, { 439, 304 }, { 439, 254 }, { 503, 253 }, { 525, 250 } },
        { { 293, 372 }, { 293, 397 }, { 293, 347 }, { 357, 346 }, { 379, 343 } },
        { { 439, 372 }, { 439, 397 }, { 439, 347 }, { 503, 346 }, { 525, 343 } },
    };

    for (int n = 0; n < lfoCount; ++n)
        addMenu(lfoSpeedType(n), places[n].speedType.x, places[n].speedType.y, VELD_IMAGE(menu_speed_type), 4,
                ParameterChoices::speedType);
    for (int n = 0; n < lfoCount; ++n)
        addMenu(lfoLoopLength(n), places[n].loopLength.x, places[n].loopLength.y, VELD_IMAGE(menu_loop_length), 4,
                ParameterChoices::loopLength);
    for (int n = 0; n < lfoCount; ++n)
        addMenu(lfoWave(n), places[n].wave.x, places[n].wave.y, VELD_IMAGE(menu_lfo_wave), 2, ParameterChoices::lfoWave);
    for (int n = 0; n < lfoCount; ++n)
        showWaveButtons[(size_t) n] = addButtonControl(places[n].showWave.x, places[n].showWave.y,
                                                       VELD_IMAGE(button_show_wave), ActionCode::showLfo1Wave + n, 0,
                                                       showWaveInfo);
    for (int n = 0; n < lfoCount; ++n)
        addKnobUnit(parameter(lfoSpeed(n)), "Speed", places[n].speed.x, places[n].speed.y, speedText, false, {}, 0.5f);
}

void AudioEditor::addVisibleWaveSwitch()
{
    visibleWaveSwitch = new HorizontalSwitch(this, visibleWave, {});
    getBackgroundPanel().addAndMakeVisible(visibleWaveSwitch);
    visibleWaveSwitch->setTopLeftPosition(11, 26);
    // Registered so that delivered visibleWave values, including those set by showLfoWave, reach
    // the switch.
    registerControl(visibleWave, visibleWaveSwitch);
}

void AudioEditor::addModulationMatrix()
{
    // One small display per LFO and column, rows outermost, so the displays are added row by row.
    for (int lfo = 0; lfo < lfoCount; ++lfo)
        for (const auto& column : matrixColumns)
            addSmallValueDisplay(parameter(column.index(lfo)), column.x, matrixRowY[lfo], column.text, column.info);
}

void AudioEditor::addMasterDisplays()
{
    addValueDisplay(parameter(masterPan), 795, 25, panText, {});
    addValueDisplay(parameter(masterVolume), 907, 40, volumeText, {});
}

void AudioEditor::addWaveControl()
{
    waveControl = new WaveControl(this, firstWavePoint, 0.0f, 2.0f, {});
    getBackgroundPanel().addAndMakeVisible(waveControl);

    waveControl->followLfos(product);
    // The view starts from the points as they are; later changes come through the queue.
    for (int32_t index = firstWavePoint; index < parameterCount; ++index)
    {
        waveControl->parameterChanged(index, getProcessor().getParameter(index));
        registerControl(index, waveControl);
    }
}

void AudioEditor::addWaveToolbar()
{
    for (const auto& button : toolbar)
        addButtonControl(button.x, 209, button.image, button.imageSize, button.action, button.shiftAction, button.info);
}

void AudioEditor::addAboutScreen()
{
    splash = new Splash(this, &getBackgroundPanel(), VELD_IMAGE(about));
    splash->addUpdateLink(juce::String("Your current version is ") + version + " | Check for updates",
                          Splash::updatePage(version), 340);
    // addChildComponent leaves the about screen hidden until the logo's click area shows it.
    addChildComponent(splash);

    // Over the logo printed on the background.
    logo = new SplashClickArea(this, splash, {});
    getBackgroundPanel().addAndMakeVisible(logo);
}

//==================================================================================================
Menu* AudioEditor::addMenu(int32_t parameterIndex, int x, int y, const void* imageData, int imageSize, int frameCount,
                           const ChoiceList& items)
{
    auto* menu = addMenuControl(parameter(parameterIndex), x, y, imageData, imageSize, frameCount, {});
    for (int32_t choice = 0; choice < items.count; ++choice)
    {
        if (items.separatorBefore(choice))
            menu->addSeparator();
        // Item IDs start at 1: choice 0 becomes item 1.
        menu->addItem(items.names[choice], choice + 1);
    }
    return menu;
}

// The index must name an existing parameter, since the returned pointer is dereferenced.
const Parameter& AudioEditor::parameter(int32_t index) const { return *getProcessor().getParameterObject(index); }

// The parameter's current value as a step index, which the dependency rules and showLfoWave
// compare.
int32_t AudioEditor::stepOf(int32_t index) const { return getProcessor().getParameterObject(index)->stepIndex(); }

//==================================================================================================
void AudioEditor::setParameterActive(int parameterIndex, bool active)
{
    // Applies to every control registered under the index, so a parameter shown in several places
    // is dimmed everywhere.
    for (auto* control : getControls(parameterIndex))
        control->setActive(active);
}

void AudioEditor::parameterDelivered(int parameterIndex, float value)
{
    // The base class hands the value to the registered controls first; then the rules derived from
    // it update the dependent controls.
    AudioEditorBase::parameterDelivered(parameterIndex, value);

    // The rules receive a lookup, so they can read the current step of any other parameter they
    // depend on.
    const auto states = dependentStates(parameterIndex, [this](int32_t index) { return stepOf(index); });
    for (int i = 0; i < states.count; ++i)
        setParameterActive(states.activity[i].parameterIndex, states.activity[i].active);
    // A negative showWaveLfo means this parameter affects no show-wave button.
    if (states.showWaveLfo >= 0)
        showWaveButtons[(size_t) states.showWaveLfo]->setVisible(states.showWaveVisible);
}

void AudioEditor::showLfoWave(int lfo)
{
    // lfo counts from 1 here, hence the - 1; step 0 selects no wave to show, so nothing happens.
    const int32_t wave = stepOf(lfoWave(lfo - 1));
    if (wave == 0)
        return;

    // Maps wave step w to (w - 1) / 10; for example, step 3 sets visibleWave to 0.2.
    setParameterFromEditor(visibleWave, (float) (wave - 1) / 10.0f);
    postInfo(InfoCode::message, "Show wave " + juce::String(wave) + ".");
    postParameter(ParameterCode::ShowWave, visibleWave, wave - 1);
}

void AudioEditor::setScaleFactor(float newScale)
{
    hostScale = newScale;
    applyZoom();
}

void AudioEditor::setZoom(int percent)
{
    product.setEditorZoom(percent);
    applyZoom();
}

void AudioEditor::applyZoom()
{
    const int zoom = product.getEditorZoom();
    zoomControl->setZoom(zoom);
    // For example, a host scale of 1.5 with a zoom of 150 percent gives 2.25.
    const float scale = hostScale * (float) zoom / 100.0f;
    // Returns early when the transform already has this scale, so repeated calls cause no layout
    // work and no LV2 resize.
    if (getTransform() == juce::AffineTransform::scale(scale))
        return;
    AudioEditorBase::setScaleFactor(scale);

    // JUCE's LV2 wrapper asks the host for a new window size only when the editor's size changes,
    // not its scale; a size changed and restored makes it ask for the scaled size.
    if (getAudioProcessor()->wrapperType == juce::AudioProcessor::wrapperType_LV2)
    {
        // The extra pixel is taken off at once, so the final size is unchanged.
        setSize(getWidth() + 1, getHeight());
        setSize(getWidth() - 1, getHeight());
    }
}

void AudioEditor::respond(const Event& event)
{
    if (event.category == infoCategory && event.code == InfoCode::StateLoaded)
        applyZoom();
    // Codes from showLfo1Wave up to showLfo1Wave + lfoCount - 1 map to LFOs from 1; for example,
    // showLfo1Wave + 2 shows LFO 3's wave.
    if (event.category == actionCategory && event.code >= ActionCode::showLfo1Wave
        && event.code < ActionCode::showLfo1Wave + lfoCount)
        showLfoWave(event.code - ActionCode::showLfo1Wave + 1);
}

} // namespace veld
