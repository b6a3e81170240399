/*
 * Only the constructor adds anything to the JUCE label.
 */
#include "editor/Label.h"
#include "editor/Font.h"

namespace veld
{

Label::Label(int size, const juce::String& text) : juce::Label({}, text)
{
    setFont(Font(size, 0));
    setJustificationType(juce::Justification::bottomLeft);
    // A minimum horizontal scale of 1 stops JUCE from squeezing text that is too wide.
    setMinimumHorizontalScale(1.0f);
    setBorderSize(juce::BorderSize<int>(0));
}

} // namespace veld
