#pragma once

#include "editor/Control.h"
#include <functional>

namespace veld
{

// The editor's size: "100%", "150%" and "200%" side by side in a well of the bottom bar. A click
// on one picks it; the editor then scales itself and tells the host its new size.
class ZoomControl : public Control
{
public:
    ZoomControl(ControlEditor* editor, std::function<void(int percent)> onPick);

    // Shows which size is in use.
    void setZoom(int percent);
    int getZoom() const { return zoom; }

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    static constexpr int segmentWidth = 34;

private:
    int segmentAt(juce::Point<int> position) const;
    void setHovered(int segment);

    std::function<void(int)> onPick;
    int zoom = 100;
    int hovered = -1;
};

} // namespace veld
