// The product's editor in a real window, used with a real pointer (xdotool) on the display that
// run_under_xvfb.sh provides, as a producer uses it: help on the info line, a knob dragged, a
// filter type picked from its menu, a wave shown, a point drawn and undone, the about screen; and
// the opened editor compared with the approved picture.

#include "EditorTestSupport.h"
#include "RealPointer.h"
#include "ProductEditorSupport.h"
#include "editor/Splash.h"
#include "processor/ParameterTable.h"
#include "wave_editor/WaveControl.h"
#include <optional>

using namespace veld;
using namespace veld::test;
using namespace veld::ParameterIndex;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{

void moveTo(juce::Point<int> screen) { xdotool("mousemove " + juce::String(screen.x) + " " + juce::String(screen.y)); }
void click(juce::Point<int> screen)
{
    moveTo(screen);
    xdotool("click 1");
}

juce::Point<int> centreOf(juce::Component& component) { return component.getScreenBounds().getCentre(); }

// Compares what the window shows with the approved picture of that name beside VELD_EDITOR_REFERENCE,
// and writes it to `actualName` in the working folder, for a look and to approve when a change of
// look is meant (see the README).
void expectApprovedPicture(const juce::Image& shown, const char* referenceName, const char* actualName)
{
    const auto referenceFile = juce::File(VELD_EDITOR_REFERENCE).getSiblingFile(referenceName);
    const auto reference = juce::ImageFileFormat::loadFrom(referenceFile);

    const auto actual = juce::File::getCurrentWorkingDirectory().getChildFile(actualName);
    actual.deleteFile();
    juce::FileOutputStream stream(actual);
    juce::PNGImageFormat().writeImageToStream(shown, stream);

    ASSERT_TRUE(reference.isValid()) << referenceFile.getFullPathName();
    ASSERT_EQ(shown.getBounds(), reference.getBounds());
    EXPECT_LT(differingShare(shown, reference), 0.002) << "compare " << actual.getFullPathName() << " with "
                                                       << referenceFile.getFullPathName();
}

std::vector<float> waveValues(juce::AudioProcessor& processor, int wave)
{
    std::vector<float> values;
    for (int point = 0; point < pointsPerWave; ++point)
        for (int coordinate : { pointX, pointY, pointType })
            values.push_back(processor.getParameter(wavePoint(wave, point, coordinate)));
    return values;
}

struct ProductWindow : ::testing::Test
{
    explicit ProductWindow(bool played = true)
    {
        processor.setCurrentProgram(0);
        if (played)
            processor.playBlocks(4);
        editor.emplace(processor);
        (*editor)->addToDesktop(juce::ComponentPeer::windowHasTitleBar * 0);
        (*editor)->setTopLeftPosition(20, 20);
        (*editor)->setVisible(true);
        runMessageLoop(600);
    }

    ~ProductWindow() override
    {
        if (editor)
            (*editor)->removeFromDesktop();
    }

    AudioEditor& ed() { return **editor; }
    template <typename T>
    T& control(int32_t index)
    {
        return *dynamic_cast<T*>(ed().getControls(index).front());
    }

    ProductWithItsEditor processor;
    std::optional<OpenEditor<AudioEditor>> editor;
};
} // namespace

TEST_F(ProductWindow, OpensAsTheApprovedPicture)
{
    ASSERT_TRUE(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty()) << "run under run_under_xvfb.sh";
    ASSERT_NE(ed().getPeer(), nullptr);

    expectApprovedPicture(ed().createComponentSnapshot(ed().getLocalBounds(), true, 1.0f), "editor.png", "editor-actual.png");
}

// A host that has not run the plug-in yet (just inserted, transport stopped, an effect dialog)
// shows the same window, drawn waves included.
struct ProductWindowNeverRun : ProductWindow
{
    ProductWindowNeverRun() : ProductWindow(false) {}
};

TEST_F(ProductWindowNeverRun, OpensAsTheApprovedPicture)
{
    ASSERT_NE(ed().getPeer(), nullptr);
    expectApprovedPicture(ed().createComponentSnapshot(ed().getLocalBounds(), true, 1.0f), "editor.png", "editor-never-run.png");
}

TEST_F(ProductWindow, AProducersFirstMinutes)
{
    ASSERT_NE(ed().getPeer(), nullptr);
    auto& line = ed().getInfoLabel();

    // Help on the info line under the pointer; a knob has none, and the line goes back.
    const auto opening = line.getText();
    moveTo(centreOf(control<Control>(lfo1ToCut1)));
    EXPECT_EQ(line.getText(), "CTRL-click to set this to exactly 0. This will also save CPU.");
    auto& knob = control<KnobUnit>(filter1Cutoff).getKnob();
    moveTo(centreOf(knob));
    EXPECT_EQ(line.getText(), opening);

    // Filter 1's cutoff knob, dragged up.
    const float cutoff = processor.getParameter(filter1Cutoff);
    const auto press = centreOf(knob);
    xdotool("mousedown 1");
    moveTo(press.translated(0, -20));
    xdotool("mouseup 1");
    EXPECT_GT(processor.getParameter(filter1Cutoff), cutoff + 0.05f);

    // Filter 2 is off: resonance grey until "12dB Peak" is picked from the type menu.
    ASSERT_EQ(processor.getParameterObject(filter2Type)->stepIndex(), 0);
    EXPECT_FALSE(control<KnobUnit>(filter2Res).getKnob().isActive());
    click(centreOf(control<MenuControl>(filter2Type)));
    runMessageLoop(300);
    for (int i = 0; i < 6; ++i) // from "Off", six items down
        xdotool("key Down");
    xdotool("key Return");
    runMessageLoop(200);
    EXPECT_EQ(processor.getParameterObject(filter2Type)->stepIndex(), 6);
    EXPECT_TRUE(control<KnobUnit>(filter2Res).getKnob().isActive());

    // LFO 2's "Show wave".
    processor.setParameter(lfo2Wave, 3.0f / 11.0f);
    runMessageLoop(200);
    click(centreOf(*ed().getShowWaveButton(2)));
    runMessageLoop(200);
    EXPECT_EQ(line.getText(), "Show wave 3.");
    EXPECT_EQ(ed().getWaveControl()->getWaveComponent()->getVisibleWave(), 2);

    // A point drawn into a free area of the wave, and undone with the toolbar.
    const auto before = waveValues(processor, 2);
    auto& wave = *ed().getWaveControl();
    click(wave.getScreenPosition() + juce::Point<int>(wave.getWidth() / 4, wave.getHeight() - 30));
    runMessageLoop(200);
    EXPECT_NE(waveValues(processor, 2), before);
    ButtonControl* undo = nullptr;
    for (auto* child : ed().getBackgroundPanel().getChildren())
        if (auto* button = dynamic_cast<ButtonControl*>(child); button != nullptr && button->getX() == 851)
            undo = button;
    ASSERT_NE(undo, nullptr);
    click(centreOf(*undo));
    runMessageLoop(200);
    EXPECT_EQ(waveValues(processor, 2), before);

    // The logo opens the about screen; a click on it brings the controls back.
    click(centreOf(*ed().getLogo()));
    EXPECT_TRUE(ed().getSplash()->isVisible());
    EXPECT_FALSE(ed().getBackgroundPanel().isVisible());
    click(ed().getSplash()->getScreenPosition() + juce::Point<int>(60, 60));
    EXPECT_FALSE(ed().getSplash()->isVisible());
    EXPECT_TRUE(ed().getBackgroundPanel().isVisible());
}

//==================================================================================================
// Zoomed windows

namespace
{
// The editor at a zoom in a host's window at (20, 20) on the screen.
struct ZoomedWindow
{
    explicit ZoomedWindow(int zoom) : scale((float) zoom / 100.0f)
    {
        processor.setCurrentProgram(0);
        processor.playBlocks(4);
        processor.setEditorZoom(zoom);
        editor.emplace(processor);
        (*editor)->timerCallback();
        window = std::make_unique<HostWindow>(**editor);
        window->addToDesktop(0);
        window->setTopLeftPosition(20, 20);
        window->setVisible(true);
        runMessageLoop(600);
    }

    ~ZoomedWindow()
    {
        window->removeFromDesktop();
        window.reset();
    }

    // Where a point of the layout is on the screen; points with even coordinates fall on whole
    // pixels at 150 % as at 100 % and 200 %.
    juce::Point<int> onScreen(juce::Point<int> layoutPoint) const
    {
        return window->getScreenPosition() + (layoutPoint.toFloat() * scale).roundToInt();
    }
    juce::Point<int> layoutPointOf(juce::Component& component, juce::Point<int> local) const
    {
        const auto point = (*editor)->getLocalPoint(&component, local);
        return { point.x & ~1, point.y & ~1 };
    }

    float scale;
    ProductWithItsEditor processor;
    std::optional<OpenEditor<AudioEditor>> editor;
    std::unique_ptr<HostWindow> window;
};

// Filter 1's cutoff after its knob is dragged up 20 points, and wave 1's values after a point is
// drawn a quarter of the way across the wave area, with the real pointer.
std::pair<float, std::vector<float>> dragAndDraw(int zoom)
{
    ZoomedWindow zoomed(zoom);
    auto& editor = **zoomed.editor;
    auto& knob = dynamic_cast<KnobUnit*>(editor.getControls(filter1Cutoff).front())->getKnob();
    const auto press = zoomed.layoutPointOf(knob, knob.getLocalBounds().getCentre());
    moveTo(zoomed.onScreen(press));
    xdotool("mousedown 1");
    moveTo(zoomed.onScreen(press.translated(0, -20)));
    xdotool("mouseup 1");

    auto& wave = *editor.getWaveControl();
    click(zoomed.onScreen(zoomed.layoutPointOf(wave, { wave.getWidth() / 4, wave.getHeight() - 30 })));
    runMessageLoop(200);
    return { zoomed.processor.getParameter(filter1Cutoff), waveValues(zoomed.processor, 0) };
}
} // namespace

TEST(ZoomedProductWindow, ThePointerGivesTheSameValuesAt150PercentAsAt100ForTheSameMovementInLayoutPoints)
{
    const auto atHundred = dragAndDraw(100);
    const auto atHundredFifty = dragAndDraw(150);
    ProductWithItsEditor untouched;
    untouched.setCurrentProgram(0);
    EXPECT_GT(atHundred.first, untouched.getParameter(filter1Cutoff) + 0.05f);
    EXPECT_NE(atHundred.second, waveValues(untouched, 0));

    EXPECT_EQ(atHundredFifty.first, atHundred.first);
    EXPECT_EQ(atHundredFifty.second, atHundred.second);
}

TEST(ZoomedProductWindow, At200PercentShowsTheTwiceSizeArtworkAsApproved)
{
    ZoomedWindow zoomed(200);
    ASSERT_EQ(zoomed.window->getBounds().getWidth(), 1918);
    expectApprovedPicture(zoomed.window->createComponentSnapshot(zoomed.window->getLocalBounds(), true, 1.0f),
                          "editor-200.png", "editor-200-actual.png");
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
