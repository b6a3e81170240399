#pragma once

// The editor's colours. The first group is fixed by the code that draws on top of the pictures
// (text, menu text, the about screen, the wave view); the rest is the warm grey hardware look
// chosen to sit calmly under that dark text.

#include <juce_graphics/juce_graphics.h>

namespace veld::artwork::palette
{
// Drawn by the editor itself; the pictures must agree with them.
const juce::Colour text { 0xFF141414 };
const juce::Colour highlight { 0xFF5A1414 };
const juce::Colour menuTextInactive { 0xFFA0A0A0 };
const juce::Colour aboutBackground { 0xFFF4F4F4 };
const juce::Colour waveBackground { 0xFFFFFFFF };
const juce::Colour waveCoarseGrid { 0xFFCDCDCD };
const juce::Colour wavePeriodBorder { 0xFF787878 };
const juce::Colour waveLine { 0xFF647A9B };
const juce::Colour waveSoftPoint { 0xFFD17B7B };
const juce::Colour waveMediumPoint { 0xFF9C2C2C };
const juce::Colour waveSharpPoint { 0xFF800000 };

// Chassis and section plates.
const juce::Colour chassisTop { 0xFFCFCAC1 };
const juce::Colour chassisBottom { 0xFFC2BCB1 };
const juce::Colour plateTop { 0xFFE9E6E0 };
const juce::Colour plateBottom { 0xFFDFDBD3 };
const juce::Colour plateEdge { 0xFFA59F93 };
const juce::Colour plateShine { 0xC0FFFFFF };
const juce::Colour wellFill { 0xFFD6D1C8 };
const juce::Colour wellEdge { 0xFF9F998D };
const juce::Colour wellShade { 0x24000000 };
const juce::Colour divider { 0xFFC4BEB3 };
const juce::Colour engraving { 0xFFF7F5F1 };

// Captions printed on the panel.
const juce::Colour sectionCaption { 0xFF5A1414 };
const juce::Colour caption { 0xFF3B3732 };
const juce::Colour captionQuiet { 0xFF6E685F };

// Controls.
const juce::Colour accent { 0xFFA2322A };
const juce::Colour accentInactive { 0xFF9D978D };
const juce::Colour knobTrack { 0xFFC0BAAF };
const juce::Colour knobTrackInactive { 0xFFD3CEC6 };
const juce::Colour knobCapTop { 0xFF4C4844 };
const juce::Colour knobCapBottom { 0xFF23201D };
const juce::Colour knobCapInactiveTop { 0xFFB3AEA6 };
const juce::Colour knobCapInactiveBottom { 0xFF948F87 };
const juce::Colour knobPointer { 0xFFF3EFE7 };
const juce::Colour knobPointerInactive { 0xFFEDEAE5 };
const juce::Colour buttonTop { 0xFFF8F6F3 };
const juce::Colour buttonBottom { 0xFFE1DDD5 };
const juce::Colour buttonEdge { 0xFF9E978B };
const juce::Colour icon { 0xFF3A3632 };
const juce::Colour iconInactive { 0xFFA8A299 };

// The maker's mark.
const juce::Colour logoInk { 0xFF3A3632 };
const juce::Colour logoAccent { 0xFF5A1414 };
const juce::Colour logoHighlightAccent { 0xFFB23A2E };
} // namespace veld::artwork::palette
