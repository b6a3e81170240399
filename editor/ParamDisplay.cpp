/*
 * Shows a parameter's value as text in a child label that fills the display, while the inherited
 * dragging changes the value. The label's colour follows hovered, normalColour and
 * highlightColour, and is applied again whenever any of them changes.
 */
#include "editor/ParamDisplay.h"
#include "editor/Font.h"

namespace veld
{

ParamDisplay::ParamDisplay(AudioEditorBase* editor, int parameterIndexToUse, const juce::String& infoTextToUse,
                           float defaultValueToUse)
    : MouseMovable(editor, parameterIndexToUse, infoTextToUse, defaultValueToUse), label(std::make_unique<Label>(0, juce::String()))
{
    label->setJustificationType(juce::Justification::centredBottom);
    // The label only shows the text: the pointer's events over it go to the display itself.
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*label);
    // The label shows the normal colour until the pointer enters.
    applyColour();
}

ParamDisplay::~ParamDisplay() = default;

void ParamDisplay::setColours(juce::Colour normal, juce::Colour highlight)
{
    normalColour = normal;
    highlightColour = highlight;
    applyColour();
}

void ParamDisplay::setFont(const juce::Font& font) { label->setFont(font); }

void ParamDisplay::resized() { label->setBounds(getLocalBounds()); }

void ParamDisplay::mouseEnter(const juce::MouseEvent& e)
{
    Control::mouseEnter(e);
    hovered = true;
    applyColour();
}

void ParamDisplay::mouseExit(const juce::MouseEvent& e)
{
    Control::mouseExit(e);
    hovered = false;
    applyColour();
}

void ParamDisplay::setValue(float newValue)
{
    // Equal values are skipped, so formatting runs only on a change.
    if (newValue == value)
        return;

    value = newValue;
    // Without a valueToText function the value is stored but the text stays as it was.
    if (valueToText)
        label->setText(valueToText(newValue), juce::dontSendNotification);
}

void ParamDisplay::applyColour() { label->setColour(juce::Label::textColourId, hovered ? highlightColour : normalColour); }

} // namespace veld
