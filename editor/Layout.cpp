/*
 * Overrides parts of JUCE's classic look: a double frame around pop-ups, item sizes taken from the
 * info font, and combo boxes drawn from a Menu's own picture frame.
 */
#include "editor/Layout.h"
#include "editor/Colours.h"
#include "editor/Font.h"
#include "editor/Menu.h"

namespace veld
{

void Layout::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(Colours::popupBackground);
    g.setColour(Colours::popupOuterFrame);
    g.drawRect(0, 0, width, height, 1);
    g.setColour(Colours::popupInnerFrame);
    g.drawRect(1, 1, width - 2, height - 2, 1);
}

juce::Font Layout::getPopupMenuFont() { return Font(Font::info, 0); } // converted to JUCE's font

void Layout::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                       int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Separators keep JUCE's own sizes.
        juce::LookAndFeel_V2::getIdealPopupMenuItemSize(text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
        return;
    }

    const auto font = getPopupMenuFont();
    // A 10-pixel font gives items 13 high, and 28 pixels are added to the text width around it.
    idealHeight = juce::roundToInt(font.getHeight() * 1.3f);
    idealWidth = juce::roundToInt(font.getStringWidthFloat(text)) + 28;
}

void Layout::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // Arrow and frame are part of the picture; the menu chooses the frame.
    if (auto* menu = dynamic_cast<Menu*>(&box))
        menu->getImage().draw(g, { 0, 0, width, height }, { 0, menu->getFrameOffset(), width, height });
}

void Layout::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // Shifted 1 right and 2 down, off the frame.
    label.setBounds(1, 2, box.getWidth(), box.getHeight() - 2);
    label.setFont(Font(Font::standard, 0));
    label.setMinimumHorizontalScale(1.0f);
}

} // namespace veld
