#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test runs with JUCE initialised on the main thread, which acts as the message thread.
int main(int argc, char** argv)
{
    // Tests that need a display are given one of their own (tests/editor/run_under_xvfb.sh). The
    // others must find none: without DISPLAY, JUCE connects to ":0.0", which may be the Xvfb of a
    // window test running beside them, and would end the test process when that display goes.
#ifndef _WIN32
    if (std::getenv("DISPLAY") == nullptr)
        setenv("DISPLAY", ":none", 1);
#endif

    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
