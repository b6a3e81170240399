#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veld
{

// A JUCE label set up the way the editor's texts are: the editor's typeface at one of its sizes,
// bottom-left, never squeezed, no border.
class Label : public juce::Label
{
public:
    Label(int size, const juce::String& text);
};

} // namespace veld
