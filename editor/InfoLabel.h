#pragma once

#include "editor/Control.h"

namespace veld
{

// The editor's status and help line. It shows messages, the help text of whatever the pointer is
// over (and what it showed before once the pointer leaves), and scrolls a text that does not fit
// slowly upwards, pausing at both ends.
class InfoLabel : public Control
{
public:
    InfoLabel(ControlEditor* editor, const juce::String& initialText);

    void setText(const juce::String& text);
    // One step of the scrolling; the editor's 50 ms timer calls it.
    void scrollStep();

    void respond(const Event& event) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    const juce::String& getText() const { return currentText; }
    int getTextHeight() const { return textHeight; }
    bool isScrolling() const { return scrolling; }
    // Where the text's top is drawn, 0 or above the label's top.
    int getScrollOffset() const;

    static constexpr float scrollStart = 20.0f;   // 50 ticks at the top before it moves
    static constexpr float scrollSpeed = 0.4f;    // pixels per tick
    static constexpr float pauseAtBottom = 30.0f; // 75 ticks at the bottom before it starts again

private:
    juce::String currentText;
    juce::String savedText;
    juce::TextLayout textLayout;
    int textHeight = 0;
    float scrollPosition = scrollStart;
    bool scrolling = false;
};

} // namespace veld
