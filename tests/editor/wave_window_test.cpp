// The wave view in a real window, drawn on with the real pointer (xdotool) on the display that
// run_under_xvfb.sh provides.

#include "RealPointer.h"
#include "WaveTestSupport.h"

using namespace veld;
using namespace veld::test;

namespace
{
juce::String at(juce::Point<int> p) { return juce::String(p.x) + " " + juce::String(p.y); }

// The row of column's pixel nearest to the line's colour.
int lineRow(const juce::Image& image, int column)
{
    const juce::Colour line(0xFF647A9B);
    int best = -1, bestDistance = 1 << 30;
    for (int row = 0; row < image.getHeight(); ++row)
    {
        const auto p = image.getPixelAt(column, row);
        const int d = std::abs(p.getRed() - line.getRed()) + std::abs(p.getGreen() - line.getGreen())
                    + std::abs(p.getBlue() - line.getBlue());
        if (d < bestDistance)
            bestDistance = d, best = row;
    }
    return best;
}
} // namespace

TEST(RealWindow, APointDrawnDraggedAndUndoneWithTheRealPointer)
{
    ASSERT_TRUE(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty()) << "run under run_under_xvfb.sh";

    WaveEditorProcessor processor;
    WaveEditorSetup setup(processor, false);
    auto& view = *setup.view;
    setup.editor->finishConstruction();
    setup.editor->addToDesktop(0);
    setup.editor->setTopLeftPosition(40, 40);
    setup.editor->setVisible(true);
    setup.renderBlocks(4);
    runMessageLoop(500);
    ASSERT_NE(view.getPeer(), nullptr);

    // Press on empty space, drag 60 pixels right and 30 down, release.
    const auto origin = view.getScreenPosition();
    const juce::Point<int> pressed { 300, 50 }, released { 360, 80 };
    xdotool("mousemove " + at(origin + pressed));
    xdotool("mousedown 1");
    EXPECT_TRUE(view.isDragging());
    EXPECT_EQ(view.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor)) << "hidden while dragged";
    xdotool("mousemove " + at(origin + released));
    xdotool("mouseup 1");
    EXPECT_FALSE(view.isDragging());

    const auto drawn = setup.processorWave(0);
    ASSERT_EQ(pointCount(drawn), 1);
    const float x = pointValue(drawn, 0, ParameterIndex::pointX), y = pointValue(drawn, 0, ParameterIndex::pointY);
    EXPECT_NEAR(x, (360.0f - 72.0f) / 773.0f, 1.0e-6f);
    EXPECT_NEAR(y, (7.0f - 80.0f) / 173.0f + 1.0f, 1.0e-6f);
    EXPECT_EQ(pointTypeCode(pointValue(drawn, 0, ParameterIndex::pointType)), 1);
    const juce::Point<int> onPoint { (int) (773.0f * x + 72.0f), (int) ((1.0f - y) * 173.0f + 7.0f) };
    EXPECT_EQ(pointerPosition(), origin + onPoint) << "the pointer is put onto the point";
    EXPECT_NE(view.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor));

    // The processor renders the wave, the editor's dispatcher repaints the view: a lone point is a
    // flat line at its level.
    setup.renderBlocks(4);
    runMessageLoop(200);
    auto image = view.createComponentSnapshot(view.getLocalBounds());
    EXPECT_NEAR(lineRow(image, 200), 93.0f - 86.0f * (2.0f * y - 1.0f), 2.0f);

    setup.editor->getEditorDispatcher()->post(ActionEvent(ActionCode::WaveUndo), false);
    runMessageLoop(200);
    EXPECT_EQ(pointCount(setup.processorWave(0)), 0) << "undone";
    setup.renderBlocks(4);
    runMessageLoop(200);
    image = view.createComponentSnapshot(view.getLocalBounds());
    EXPECT_NEAR(lineRow(image, 200), 93, 2) << "no points: the centre line";

    setup.editor->removeFromDesktop();
}
