// A knob unit in a real window, dragged with a real pointer (xdotool) on the display that
// run_under_xvfb.sh provides.

#include "RealPointer.h"

using namespace veld;
using namespace veld::test;

TEST(RealWindow, AKnobDraggedWithTheRealPointer)
{
    // xdotool and the window's peer need an X display; without DISPLAY the test stops here with a
    // hint.
    ASSERT_TRUE(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty()) << "run under run_under_xvfb.sh";

    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor(processor);
    editor->setSize(300, 200); // the bare editor has no background picture of its own
    const auto strip = makeStrip(33, 33, 101);
    const auto pair = KnobUnit::Strips { strip.data, strip.size, strip.data, strip.size };
    auto* unit = new KnobUnit(&*editor, TestProcessor::cutoff, "Cutoff", [](float v) { return juce::String(v, 2); }, pair, {}, 0.5f);
    editor->addAndMakeVisible(unit);
    unit->setTopLeftPosition(100, 60);
    editor->registerControl(TestProcessor::cutoff, unit);
    processor.setParameter(TestProcessor::cutoff, 0.5f);
    editor->finishConstruction();

    editor->addToDesktop(0);
    editor->setTopLeftPosition(40, 40);
    editor->setVisible(true);
    // Gives the window time to get its peer and the knob time to show the initial value 0.5 as
    // frame 50.
    runMessageLoop(500);
    ASSERT_NE(editor->getPeer(), nullptr);
    ASSERT_EQ(unit->getKnob().getFrameIndex(), 50);

    const auto press = unit->getKnob().getScreenBounds().getCentre();
    // Drops requests made during construction, so front and back below belong to this drag alone.
    editor->requests.clear();
    xdotool("mousemove " + juce::String(press.x) + " " + juce::String(press.y));
    xdotool("mousedown 1");
    EXPECT_EQ(unit->getKnob().getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor)) << "hidden while pressed";
    // A 10-pixel move upwards raises the value from 0.5 to 0.55, frame 50 to 55, while the pointer
    // is expected to stay at the press point.
    xdotool("mousemove " + juce::String(press.x) + " " + juce::String(press.y - 10));
    EXPECT_EQ(pointerPosition(), press) << "held in place during the drag";
    xdotool("mouseup 1");

    const auto sent = editor->sentValues();
    ASSERT_FALSE(sent.empty());
    EXPECT_FLOAT_EQ(sent.front(), 0.55f);
    EXPECT_EQ(editor->requests.front().kind, BareEditor::Request::begin);
    EXPECT_EQ(editor->requests.back().kind, BareEditor::Request::end);
    EXPECT_EQ(pointerPosition(), press) << "back where it was pressed";
    EXPECT_NE(unit->getKnob().getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor));

    // The value is sent at once, but the frame and the label change only after the message loop
    // has run.
    runMessageLoop(200); // the value comes back through the editor's queue
    EXPECT_EQ(unit->getKnob().getFrameIndex(), 55);
    EXPECT_EQ(unit->getDisplay().getLabel().getText(), "0.55");

    editor->removeFromDesktop();
}
