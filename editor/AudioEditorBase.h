#pragma once

#include "editor/Artwork.h"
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
//
// The processor's calls arrive at a listener the editor owns, not at the editor itself: the
// destructor disconnects it before any member is gone, whereas a call into the editor object
// could meet destructors of derived classes that have already begun.
class AudioEditorBase : public juce::AudioProcessorEditor,
                        public ControlEditor,
                        private juce::Timer,
                        public ParameterListenerOwner
{
public:
    static constexpr const char* version = "2.2.4";
    static constexpr int updatePeriodMs = 50;

    explicit AudioEditorBase(AudioProcessorBase& processor);
    ~AudioEditorBase() override;

    // Any thread. Never waits, never allocates; a full queue drops the change. This is what the
    // processor's calls do; they reach no code of a derived editor on their thread.
    void queueParameterChange(int32_t parameterIndex, float value);
    ParameterListener* getParameterListener() override { return &inbox; }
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
    // Called on the message thread for every change the timer delivers, after the controls have
    // shown it: where a derived editor reacts to values (greying out controls that have no effect),
    // whichever thread set them.
    virtual void parameterDelivered(int parameterIndex, float value);

private:
    // Pushes the processor's changes into the queue; lives until the destructor has disconnected it.
    class Inbox final : public ParameterListener
    {
    public:
        explicit Inbox(ParameterQueue& queueToUse) : queue(queueToUse) {}
        void queueParameterChange(int32_t index, float value) override { queue.push({ index, value }); }

    private:
        ParameterQueue& queue;
    };

    ParamDisplay* addDisplay(const Parameter& parameter, juce::Rectangle<int> bounds, ParamDisplay::ValueToText valueToText,
                             const juce::String& infoText);

    AudioProcessorBase* processor;
    juce::SharedResourcePointer<Artwork::DecodedPictures> pictures;
    std::map<int, std::vector<AudioControl*>> controlsByParameter;
    ImagePanel* backgroundPanel = nullptr;
    InfoLabel* infoLabel = nullptr;
    std::unique_ptr<Layout> layout;
    ParameterQueue parameterQueue;
    Inbox inbox { parameterQueue };

    JUCE_DECLARE_NON_COPYABLE(AudioEditorBase)
};

} // namespace veld
