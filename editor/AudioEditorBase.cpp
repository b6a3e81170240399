#include "editor/AudioEditorBase.h"
#include "editor/Colours.h"
#include "editor/Font.h"

namespace veld
{

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

AudioEditorBase::AudioEditorBase(AudioProcessorBase& processorToUse)
    : juce::AudioProcessorEditor(processorToUse),
      ControlEditor(processorToUse.getDispatcher()),
      processor(&processorToUse),
      layout(std::make_unique<Layout>())
{
    pictures->waitUntilDecoded();
    backgroundPanel = new ImagePanel(this);
    addAndMakeVisible(backgroundPanel);

    infoLabel = new InfoLabel(this, juce::String("Click the Veldmark logo for additional information. Current version is ") + version);
    backgroundPanel->addAndMakeVisible(infoLabel);

    setSize(backgroundPanel->getWidth(), backgroundPanel->getHeight());
    setWantsKeyboardFocus(true);
}

AudioEditorBase::~AudioEditorBase()
{
    // A host may close the editor right after a click, with a control still holding the keyboard
    // focus. Deleting that control would make JUCE hand the focus on to the next control and at
    // last to this half-destroyed editor, for which it makes a new accessibility handler and gives
    // it JUCE's accessibility focus: the teardown would then rest on each of those handlers letting
    // go in time. Nothing of the editor holds the focus while it is taken apart.
    if (hasKeyboardFocus(true))
        giveAwayKeyboardFocus();
    setWantsKeyboardFocus(false);

    // Waits for a push under way on another thread; none starts afterwards.
    processor->disconnectEditor(&inbox);
    stopTimer();
    // The last added first; the background panel takes every control placed on it along.
    deleteAllChildren();
    controlsByParameter.clear();
    layout.reset();
}

void AudioEditorBase::finishConstruction() { startTimer(updatePeriodMs); }

void AudioEditorBase::queueParameterChange(int32_t parameterIndex, float value) { inbox.queueParameterChange(parameterIndex, value); }

void AudioEditorBase::parameterDelivered(int, float) {}

void AudioEditorBase::setParameterFromEditor(int parameterIndex, float value)
{
    // Sets the value and tells the host, which records it as automation.
    processor->setParameterNotifyingHost(parameterIndex, value);
}

void AudioEditorBase::beginParameterGesture(int parameterIndex) { processor->beginParameterChangeGesture(parameterIndex); }
void AudioEditorBase::endParameterGesture(int parameterIndex) { processor->endParameterChangeGesture(parameterIndex); }

void AudioEditorBase::registerControl(int parameterIndex, AudioControl* control)
{
    auto& controls = controlsByParameter[parameterIndex];
    if (std::find(controls.begin(), controls.end(), control) == controls.end())
        controls.push_back(control);
}

const std::vector<AudioControl*>& AudioEditorBase::getControls(int parameterIndex) const
{
    static const std::vector<AudioControl*> none;
    const auto found = controlsByParameter.find(parameterIndex);
    return found != controlsByParameter.end() ? found->second : none;
}

void AudioEditorBase::timerCallback()
{
    // At most one queue's worth per tick: threads that keep setting parameters faster than the
    // controls take them must not hold the message thread here for ever.
    QueuedParameter change;
    for (int delivered = 0; delivered < parameterQueueCapacity && parameterQueue.pop(change); ++delivered)
    {
        // The processor passes a host's value on as it came; an infinite one, which no control
        // could draw, arrives as the end it was stored as.
        if (std::isinf(change.value))
            change.value = change.value > 0.0f ? 1.0f : 0.0f;
        const auto found = controlsByParameter.find(change.index);
        if (found != controlsByParameter.end())
            for (auto* control : found->second)
                control->parameterChanged(change.index, change.value);

        parameterDelivered(change.index, change.value);
    }

    infoLabel->scrollStep();
}

//==================================================================================================
ParamDisplay* AudioEditorBase::addDisplay(const Parameter& parameter, juce::Rectangle<int> bounds,
                                          ParamDisplay::ValueToText valueToText, const juce::String& infoText)
{
    // Displays set the default value with CTRL-click, as knob units do.
    auto* display = new ParamDisplay(this, parameter.getIndex(), infoText, 0.5f);
    display->setValueToText(std::move(valueToText));
    backgroundPanel->addAndMakeVisible(display);
    display->setBounds(bounds);
    registerControl(parameter.getIndex(), display);
    return display;
}

ParamDisplay* AudioEditorBase::addValueDisplay(const Parameter& parameter, int x, int width,
                                               ParamDisplay::ValueToText valueToText, const juce::String& infoText)
{
    auto* display = addDisplay(parameter, { x, 447, width, 16 }, std::move(valueToText), infoText);
    display->setFont(Font(Font::standard, 0));
    display->setColours(Colours::displayText, Colours::displayHighlight);
    display->getLabel().setJustificationType(juce::Justification::bottomLeft);
    return display;
}

ParamDisplay* AudioEditorBase::addSmallValueDisplay(const Parameter& parameter, int x, int y,
                                                    ParamDisplay::ValueToText valueToText, const juce::String& infoText)
{
    auto* display = addDisplay(parameter, { x, y, 30, 11 }, std::move(valueToText), infoText);
    display->setColours(Colours::displayText, Colours::displayHighlight);
    display->getLabel().setJustificationType(juce::Justification::centredBottom);
    return display;
}

Menu* AudioEditorBase::addMenuControl(const Parameter& parameter, int x, int y, const void* imageData, int imageSize,
                                      int frameCount, const juce::String& infoText)
{
    auto* control = new MenuControl(this, parameter.getIndex(), imageData, imageSize, frameCount, infoText);
    auto& menu = control->getMenu();
    menu.setLookAndFeel(layout.get());
    // No items yet, so nothing shows until the first value arrives.
    menu.setSelectedId(1, juce::dontSendNotification);
    backgroundPanel->addAndMakeVisible(control);
    control->setTopLeftPosition(x, y);
    registerControl(parameter.getIndex(), control);
    return &menu;
}

KnobUnit* AudioEditorBase::addKnobUnit(const Parameter& parameter, const juce::String& caption, int x, int y,
                                       ParamDisplay::ValueToText valueToText, bool bipolar, const juce::String& infoText,
                                       float defaultValue)
{
    auto* unit = new KnobUnit(this, parameter.getIndex(), caption, std::move(valueToText), bipolar, infoText, defaultValue);
    addAndMakeVisible(unit);
    unit->setTopLeftPosition(x - 3, y);
    registerControl(parameter.getIndex(), unit);
    return unit;
}

ButtonControl* AudioEditorBase::addButtonControl(int x, int y, const void* imageData, int imageSize, int actionId,
                                                 int shiftActionId, const juce::String& infoText)
{
    auto* button = new ButtonControl(this, imageData, imageSize, actionId, shiftActionId, infoText);
    backgroundPanel->addAndMakeVisible(button);
    button->setTopLeftPosition(x, y);
    return button;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

} // namespace veld
