#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veld
{

// The look and feel of the image menus and their pop-up lists. Given to each menu explicitly;
// everything else keeps JUCE's classic look, so pop-up items are drawn in JUCE's own colours.
class Layout : public juce::LookAndFeel_V2
{
public:
    Layout() = default;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
};

} // namespace veld
