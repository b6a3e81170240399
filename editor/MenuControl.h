#pragma once

#include "editor/AudioControl.h"
#include "editor/Menu.h"
#include <memory>

namespace veld
{

// Binds a picture menu to a discrete parameter: item k of N stands for the value (k - 1) / N.
class MenuControl : public AudioControl, private juce::ComboBox::Listener
{
public:
    MenuControl(AudioEditorBase* editor, int parameterIndex, const void* imageData, int imageSize, int frameCount,
                const juce::String& infoText);
    ~MenuControl() override;

    void setActive(bool active) override;
    // Selects the value's item without telling the listener, so showing a value never sends it.
    void setValue(float value) override;

    Menu& getMenu() { return *menu; }

    // The item (1 ... itemCount) that shows a value, and the value an item stands for.
    static int itemForValue(float value, int itemCount);
    static float valueForItem(int itemId, int itemCount);

private:
    void comboBoxChanged(juce::ComboBox* box) override;

    std::unique_ptr<Menu> menu;
};

} // namespace veld
