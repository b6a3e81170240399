#pragma once

// The real pointer on the display that run_under_xvfb.sh provides, driven with xdotool.

#include "EditorTestSupport.h"

namespace veld::test
{

// Runs an xdotool command while the message loop keeps the windows alive, then lets the last
// events reach the window and the editor's timers run; returns what xdotool printed.
inline juce::String xdotool(const juce::String& arguments)
{
    juce::ChildProcess process;
    if (! process.start("xdotool " + arguments))
        return {};
    while (process.isRunning())
        runMessageLoop(20);
    const auto output = process.readAllProcessOutput();
    runMessageLoop(200);
    return output;
}

// Where the pointer is on the screen ("x:123 y:456 screen:0 window:...").
inline juce::Point<int> pointerPosition()
{
    const auto words = juce::StringArray::fromTokens(xdotool("getmouselocation"), " ", {});
    return { words[0].fromFirstOccurrenceOf("x:", false, false).getIntValue(),
             words[1].fromFirstOccurrenceOf("y:", false, false).getIntValue() };
}

} // namespace veld::test
