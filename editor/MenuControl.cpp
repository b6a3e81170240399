#include "editor/MenuControl.h"

namespace veld
{

MenuControl::MenuControl(AudioEditorBase* editor, int parameterIndexToUse, const void* imageData, int imageSize,
                         int frameCount, const juce::String& infoTextToUse)
    : AudioControl(editor, parameterIndexToUse, infoTextToUse), menu(std::make_unique<Menu>(imageData, imageSize, frameCount))
{
    // Nested children too: the help text also shows while the pointer is over the menu's text.
    menu->addMouseListener(this, true);
    menu->addListener(this);
    setSize(menu->getWidth(), menu->getHeight());
    addAndMakeVisible(*menu);
    menu->setTopLeftPosition(0, 0);
}

MenuControl::~MenuControl()
{
    menu->removeListener(this);
    menu->removeMouseListener(this);
}

void MenuControl::setActive(bool active) { menu->setActive(active); }

int MenuControl::itemForValue(float value, int itemCount)
{
    // The small addend lets a value computed as (k - 1) / N that came out just below select item k.
    return juce::jmin((int) ((float) itemCount * (value + 0.00001f)) + 1, itemCount);
}

float MenuControl::valueForItem(int itemId, int itemCount) { return (float) (itemId - 1) / (float) itemCount; }

void MenuControl::setValue(float value)
{
    menu->setSelectedId(itemForValue(value, menu->getNumItems()), juce::dontSendNotification);
}

void MenuControl::comboBoxChanged(juce::ComboBox*)
{
    const int itemCount = menu->getNumItems();
    if (itemCount > 0)
        sendParameterValue(valueForItem(menu->getSelectedId(), itemCount));
}

} // namespace veld
