/*
 * Lays out a text at the label's width, measures the bottom of its visible lines and scrolls the
 * text upward when it is taller than the label. setText rebuilds the layout and restarts the
 * scroll, scrollStep moves the text on each tick, and paint draws it at the clamped offset.
 */
#include "editor/InfoLabel.h"
#include "editor/Font.h"
#include "events/Event.h"
#include <cmath>

namespace veld
{

InfoLabel::InfoLabel(ControlEditor* editor, const juce::String& initialText) : Control(editor, {}), currentText(initialText)
{
    subscribe(infoCategory, InfoCode::message);
    subscribe(infoCategory, InfoCode::hint);
    subscribe(infoCategory, InfoCode::hintEnd);
    setText(initialText);
}

void InfoLabel::setText(const juce::String& text)
{
    currentText = text;

    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::left);
    attributed.append(text, Font(Font::info, 0), juce::Colours::black);
    textLayout.createLayout(attributed, (float) getWidth());

    // The bottom of the last line that shows anything; lines of white space alone do not count.
    float bottom = 0.0f;
    for (const auto& line : textLayout)
    {
        const auto lineText = text.substring(line.stringRange.getStart(), line.stringRange.getEnd());
        if (lineText.trim().isNotEmpty())
            bottom = juce::jmax(bottom, line.lineOrigin.y + line.descent);
    }
    // Rounded up, so a bottom of 27.3 gives 28 and no descent is cut off.
    textHeight = (int) std::ceil(bottom);

    // Each new text starts again at the pause at the top.
    scrolling = textHeight > getHeight();
    scrollPosition = scrollStart;
    repaint();
}

void InfoLabel::scrollStep()
{
    if (! scrolling)
        return;

    scrollPosition -= scrollSpeed;
    // Wraps once the position passes -(textHeight - height) - pauseAtBottom: a 100-pixel text in a
    // 40-pixel label wraps below -90, 275 ticks after starting at 20.
    if (-scrollPosition > (float) (textHeight - getHeight()) + pauseAtBottom)
        scrollPosition = scrollStart;
    repaint();
}

int InfoLabel::getScrollOffset() const
{
    // Held between 0 and height - textHeight, so the offset stays at 0 while the position is above
    // 0, and at -60 in that example while the bottom pause runs.
    return juce::jmax(juce::jmin((int) scrollPosition, 0), juce::jmin(getHeight() - textHeight, 0));
}

void InfoLabel::respond(const Event& event)
{
    const auto* info = dynamic_cast<const InfoEvent*>(&event);
    const juce::String text = info != nullptr ? info->text : juce::String();

    switch (event.code)
    {
        case InfoCode::message:
            // A hover under way is abandoned: the message stays when the pointer leaves.
            savedText.clear();
            setText(text);
            break;

        case InfoCode::hint:
            // Moving straight from one control onto another keeps the text from before both.
            if (savedText.isEmpty())
                savedText = currentText;
            setText(text);
            break;

        case InfoCode::hintEnd:
            if (savedText.isNotEmpty())
            {
                setText(savedText);
                savedText.clear();
            }
            break;

        default:
            break;
    }
}

// A click blanks the label; a lone space measures as zero height.
void InfoLabel::mouseUp(const juce::MouseEvent&) { setText(" "); }

void InfoLabel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    textLayout.draw(g, juce::Rectangle<float>(0.0f, (float) getScrollOffset(), (float) getWidth(), (float) juce::jmax(textHeight, getHeight())));
}

void InfoLabel::resized() { setText(currentText); }

} // namespace veld
