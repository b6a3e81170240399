#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veld
{

// The editor's one typeface in its five sizes. The typeface is embedded in the program, so that
// every machine draws the same text with the same metrics. JUCE's Font cannot be derived from, so
// this one converts to it wherever a JUCE font is asked for.
class Font
{
public:
    enum Size
    {
        smallest = 0, // 10
        standard = 1, // 11.4: knob captions, value displays, menu texts
        info = 2,     // 13.8: the info line and pop-up menus
        link = 3,     // 14.8
        largest = 4   // 15.8
    };

    Font(int size, int style);
    virtual ~Font() = default;

    operator const juce::Font&() const { return font; }
    float getHeight() const { return font.getHeight(); }

    // The height of a size 0 ... 4 (sizes outside are clamped into that range).
    static float heightOf(int size);

private:
    juce::Font font;
};

} // namespace veld
