#pragma once

#include <juce_graphics/juce_graphics.h>

namespace veld::Colours
{

// Menus: the pop-up list's background and frame, and the selected item's text.
inline const juce::Colour popupBackground { 0xFFDCDCDC };
inline const juce::Colour popupOuterFrame { 0xFF1E1E1E };
inline const juce::Colour popupInnerFrame { 0xFFFFFFFF };
inline const juce::Colour menuText { 0xFF000000 };
inline const juce::Colour menuTextInactive { 0xFFA0A0A0 };

// Knob units and value displays, active and greyed out.
inline const juce::Colour caption { 0xFF000000 };
inline const juce::Colour captionInactive { 0xFF787878 };
inline const juce::Colour displayText { 0xFF141414 };
inline const juce::Colour displayHighlight { 0xFF5A1414 };
inline const juce::Colour displayTextInactive { 0xFF787878 };
inline const juce::Colour displayHighlightInactive { 0xFFA07878 };

// Each LFO's colour: its play position in the wave view and the mark beside its section on the
// panel (drawn into the background picture by tools/artwork).
inline const juce::Colour lfo[] { juce::Colour(0xFFD9822B), juce::Colour(0xFF2A9D8F), juce::Colour(0xFF7B61C4),
                                  juce::Colour(0xFF5B9A32) };

// The about screen.
inline const juce::Colour aboutBackground { 0xFFF4F4F4 };
inline const juce::Colour updateLink { 0xFF780000 };

} // namespace veld::Colours
