#pragma once

#include <juce_core/juce_core.h>

// The texts the knobs and value displays show for a normalised value v in 0 ... 1. Numbers are
// rounded half up to a fixed number of decimals; all arithmetic is single precision, so the texts
// are the same on every machine.
namespace veld::ValueTexts
{

// A frequency in Hz, with fewer decimals the larger it is, and kHz from 1000 Hz on.
juce::String frequencyText(float hz);

// 50 Hz at 0 to about 18.1 kHz at 1, eight and a half octaves.
juce::String cutoffText(float v);
// 0.02 Hz at 0 to about 5.24 kHz at 1, eighteen octaves.
juce::String speedText(float v);
juce::String percentText(float v);
// "L", "C" or "R" at the ends and the centre; otherwise the distance from the centre in percent.
juce::String panText(float v);
// dB with 0 dB at 0.5 and +6 dB at 1; "Off" at 0.
juce::String volumeText(float v);
// A modulation depth of -100 ... 100, empty at its centre.
juce::String bipolarDepthText(float v);
// A modulation depth of 0 ... 100, empty at 0.
juce::String depthText(float v);

// x with exactly `decimals` digits after the point, rounded half up.
juce::String fixed(float x, int decimals);
// x truncated toward zero, once the last float's worth of error is taken off.
juce::String integerPart(float x);

} // namespace veld::ValueTexts
