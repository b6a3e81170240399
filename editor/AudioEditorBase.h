#pragma once

#include "editor/ButtonControl.h"
#include "editor/ControlEditor.h"
#include "editor/ImagePanel.h"
#include "editor/InfoLabel.h"
#include "editor/KnobUnit.h"
#include "editor/Layout.h"
#include "editor/MenuControl.h"
#include "editor/ParamDisplay.h"
#include "editor/ParameterQueue.h"
#include "processor/AudioProcessorBase.h"
#include "processor/ParameterListener.h"
#include <map>
#include <memory>
#include <vector>

namespace veld
{

// The product-independent half of the editor window: the link to the event system, the
// background, the info line, the menus' look and feel, which controls show which parameter, and
// the one road by which every parameter change reaches them: the processor queues (index, value)
// on whatever thread set it, and a 50 ms timer on the message thread hands the changes to the
// controls in the order they were queued. A control's own edit is therefore drawn only when it
// comes back from the processor.
class AudioEditorBase : public juce::AudioProcessorEditor,
                        public ControlEditor,
                        private juce::Timer,
                        public ParameterListener
{
public:
    static constexpr const char* version = "2.2.4";
    static constexpr int updatePeriodMs = 50;

    explicit AudioEditorBase(AudioProcessorBase& processor);
    ~AudioEditorBase() override;

    // Any thread. Never waits, never allocates; a full queue drops the change. An override must
    // call this first, and must keep to the same rules: it may run on the audio thread.
    void queueParameterChange(int32_t parameterIndex, float value) override;
    // A control's edit: sets the parameter and tells the host, as setParameterNotifyingHost does.
    virtual void setParameterFromEditor(int parameterIndex, float value);
    virtual void beginParameterGesture(int parameterIndex);
    virtual void endParameterGesture(int parameterIndex);

    // The last step of the derived editor's constructor: the updates start.
    void finishConstruction();

    // Every control that shows a parameter is registered under its index, once per index.
    void registerControl(int parameterIndex, AudioControl* control);
    const std::vector<AudioControl*>& getControls(int parameterIndex) const;

    // Drains the queue into the controls, then scrolls the info line. Public so that tests can
    // tick without waiting for the timer.
    void timerCallback() override;

    AudioProcessorBase& getProcessor() const { return *processor; }
    ImagePanel& getBackgroundPanel() const { return *backgroundPanel; }
    InfoLabel& getInfoLabel() const { return *infoLabel; }
    Layout& getLayout() const { return *layout; }

    //==============================================================================================
    // Factories for the derived editor: each creates a control, adds it, places it and registers it
    // under its parameter's index.
    ParamDisplay* addValueDisplay(const Parameter& parameter, int x, int width, ParamDisplay::ValueToText valueToText,
                                  const juce::String& infoText);
    ParamDisplay* addSmallValueDisplay(const Parameter& parameter, int x, int y, ParamDisplay::ValueToText valueToText,
                                       const juce::String& infoText);
    // Returns the menu, for the caller to add the items to.
    Menu* addMenuControl(const Parameter& parameter, int x, int y, const void* imageData, int imageSize, int frameCount,
                         const juce::String& infoText);
    KnobUnit* addKnobUnit(const Parameter& parameter, const juce::String& caption, int x, int y,
                          ParamDisplay::ValueToText valueToText, bool bipolar, const juce::String& infoText,
                          float defaultValue);
    ButtonControl* addButtonControl(int x, int y, const void* imageData, int imageSize, int actionId, int shiftActionId,
                                    const juce::String& infoText);

protected:
    // Stops the processor's calls into queueParameterChange and waits for any under way. The
    // destructor does it first; a derived editor whose override of queueParameterChange touches
    // its own members calls it first in its own destructor.
    void disconnectFromProcessor();

private:
    ParamDisplay* addDisplay(const Parameter& parameter, juce::Rectangle<int> bounds, ParamDisplay::ValueToText valueToText,
                             const juce::String& infoText);

    AudioProcessorBase* processor;
    std::map<int, std::vector<AudioControl*>> controlsByParameter;
    ImagePanel* backgroundPanel = nullptr;
    InfoLabel* infoLabel = nullptr;
    std::unique_ptr<Layout> layout;
    ParameterQueue parameterQueue;

    JUCE_DECLARE_NON_COPYABLE(AudioEditorBase)
};

} // namespace veld
