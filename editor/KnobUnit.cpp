/*
 * Builds one control for a parameter from a knob, a caption and a value display stacked in a 39 by
 * 54 area. The knob and the display each get the parameter index and default value, so each drags
 * the parameter on its own. The unit listens to the mouse over all three parts so that its own
 * help text shows. setValue and setActive pass on to the parts, and setActive also recolours the
 * caption and the display.
 */
#include "editor/KnobUnit.h"
#include "editor/Artwork.h"
#include "editor/Colours.h"
#include "editor/Font.h"

namespace veld
{

namespace
{
    // Chooses the bipolar or the unipolar pair of product knob strips, active and inactive.
    KnobUnit::Strips productStrips(bool bipolar)
    {
        const auto active = bipolar ? Artwork::knobBipolar() : Artwork::knobUnipolar();
        const auto inactive = bipolar ? Artwork::knobBipolarInactive() : Artwork::knobUnipolarInactive();
        return { active.data, active.size, inactive.data, inactive.size };
    }
}

KnobUnit::KnobUnit(AudioEditorBase* editor, int parameterIndexToUse, const juce::String& captionText,
                   ParamDisplay::ValueToText valueToText, bool bipolar, const juce::String& infoTextToUse, float defaultValue)
    : KnobUnit(editor, parameterIndexToUse, captionText, std::move(valueToText), productStrips(bipolar), infoTextToUse, defaultValue)
{
}

KnobUnit::KnobUnit(AudioEditorBase* editor, int parameterIndexToUse, const juce::String& captionText,
                   ParamDisplay::ValueToText valueToText, Strips strips, const juce::String& infoTextToUse, float defaultValue)
    : AudioControl(editor, parameterIndexToUse, infoTextToUse)
{
    // The unit carries the help text; its parts tell it when the pointer is over them.
    knob = std::make_unique<Knob>(editor, parameterIndexToUse, strips.activeData, strips.activeSize, strips.inactiveData,
                                  strips.inactiveSize, juce::String(), defaultValue);
    knob->addMouseListener(this, false);
    addAndMakeVisible(*knob);
    // Offset by 3 to centre the 33-pixel knob frame in the 39-pixel width.
    knob->setTopLeftPosition(3, 0);

    caption = std::make_unique<Label>(Font::standard, captionText);
    caption->setJustificationType(juce::Justification::centredBottom);
    caption->addMouseListener(this, false);
    addAndMakeVisible(*caption);
    // The caption runs from 33 to 44, just under the knob frame, and the display from 44 to 54,
    // filling the unit's height.
    caption->setBounds(0, 33, width, 11);

    display = std::make_unique<ParamDisplay>(editor, parameterIndexToUse, juce::String(), defaultValue);
    display->setValueToText(std::move(valueToText));
    display->addMouseListener(this, false);
    addAndMakeVisible(*display);
    display->setBounds(0, 44, width, 10);

    setSize(width, height);
    knob->setActive(true);
    display->setActive(true);
    // Applies the active caption and display colours.
    setActive(true);
}

KnobUnit::~KnobUnit()
{
    // The parts are members, so they outlive this body; the unit stops listening before they go.
    display->removeMouseListener(this);
    caption->removeMouseListener(this);
    knob->removeMouseListener(this);
}

void KnobUnit::setValue(float value)
{
    knob->setValue(value);
    display->setValue(value);
}

void KnobUnit::setActive(bool active)
{
    knob->setActive(active);
    display->setActive(active);
    caption->setColour(juce::Label::textColourId, active ? Colours::caption : Colours::captionInactive);
    display->setColours(active ? Colours::displayText : Colours::displayTextInactive,
                        active ? Colours::displayHighlight : Colours::displayHighlightInactive);
}

} // namespace veld
