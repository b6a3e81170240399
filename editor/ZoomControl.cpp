/*
 * ZoomControl draws one segment per entry of AudioProcessorBase::editorZooms and tracks which
 * segment is under the pointer. On a click it maps the x position to a segment and passes that
 * entry's percent to onPick. A click does not change the picked size by itself; the bold segment
 * changes only when setZoom is called with the new percent.
 */
#include "editor/ZoomControl.h"
#include "editor/Colours.h"
#include "editor/Font.h"
#include "processor/AudioProcessorBase.h"

namespace veld
{

namespace
{
// The count follows the array, so each extra entry widens the control by one segment.
constexpr int segmentCount = (int) std::size(AudioProcessorBase::editorZooms);
}

ZoomControl::ZoomControl(ControlEditor* editor, std::function<void(int)> onPickToUse)
    : Control(editor, "Size of the editor: 100 %, 150 % or 200 %. Click one to pick it."), onPick(std::move(onPickToUse))
{
    // With three entries the control is 102 px wide.
    setSize(segmentWidth * segmentCount, 16);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void ZoomControl::setZoom(int percent)
{
    if (percent != zoom)
    {
        zoom = percent;
        repaint();
    }
}

void ZoomControl::paint(juce::Graphics& g)
{
    const juce::Font plain = Font(Font::standard, 0);
    const juce::Font bold = Font(Font::standard, juce::Font::bold);
    for (int i = 0; i < segmentCount; ++i)
    {
        const int percent = AudioProcessorBase::editorZooms[i];
        const auto area = juce::Rectangle<int>(i * segmentWidth, 0, segmentWidth, getHeight());
        // A zoom that matches no entry leaves every segment plain.
        const bool picked = percent == zoom;
        g.setFont(picked ? bold : plain);
        // The sizes not picked stay dark, as every usable text does; grey would read as unavailable.
        g.setColour(picked || i == hovered ? Colours::displayHighlight : Colours::displayText);
        g.drawText(juce::String(percent) + "%", area, juce::Justification::centred, false);
        // A divider goes before each segment except the first, inset 3 px at the top and bottom.
        if (i > 0)
        {
            g.setColour(juce::Colour(0x28000000));
            g.drawVerticalLine(area.getX(), 3.0f, (float) getHeight() - 3.0f);
        }
    }
}

int ZoomControl::segmentAt(juce::Point<int> position) const
{
    if (! getLocalBounds().contains(position))
        return -1;
    // Example: x = 40 falls in segment 1, since 40 / 34 = 1.
    return juce::jlimit(0, segmentCount - 1, position.x / segmentWidth);
}

void ZoomControl::setHovered(int segment)
{
    if (segment != hovered)
    {
        hovered = segment;
        repaint();
    }
}

void ZoomControl::mouseMove(const juce::MouseEvent& e) { setHovered(segmentAt(e.getPosition())); }

void ZoomControl::mouseExit(const juce::MouseEvent& e)
{
    Control::mouseExit(e);
    setHovered(-1);
}

void ZoomControl::mouseUp(const juce::MouseEvent& e)
{
    // A button released outside the control gives -1, and then nothing is picked.
    const int segment = segmentAt(e.getPosition());
    if (segment >= 0 && onPick)
        onPick(AudioProcessorBase::editorZooms[segment]);
}

} // namespace veld
