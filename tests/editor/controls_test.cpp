// Text, the info line, the menus' look, buttons, menus and the background panel.

#include "EditorTestSupport.h"
#include "editor/Artwork.h"
#include "editor/ImagePanel.h"
#include <VeldResources.h>
#include "editor/Font.h"
#include "editor/Label.h"

using namespace veld;
using namespace veld::test;

namespace
{
// The processor is declared first, so it is built before the bare editor and destroyed after it.
struct WithEditor : ::testing::Test
{
    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor { processor };
};

// The codes are read from the tests below. Code 1 sets the line's message, 2 shows a hover text,
// and 3 ends the hover. Other codes, such as 5, leave the line alone.
InfoEvent info(int code, const juce::String& text = {}) { return InfoEvent(code, text); }
} // namespace

//==================================================================================================
// Fonts and labels

TEST(Font, HasFiveSizes)
{
    // Sizes 0 to 4 index this table of heights.
    const float heights[] { 10.0f, 11.4f, 13.8f, 14.8f, 15.8f };
    for (int size = 0; size < 5; ++size)
        EXPECT_FLOAT_EQ(juce::Font(Font(size, 0)).getHeight(), heights[size]) << "size " << size;
}

TEST(Font, IsTheEmbeddedTypefaceOnEveryMachine)
{
    const juce::Font font = Font(Font::info, 0);
    EXPECT_EQ(font.getTypefaceName(), "DejaVu Sans");
    ASSERT_NE(font.getTypefacePtr(), nullptr);
    const juce::Font bold = Font(Font::info, juce::Font::bold);
    // Bold must come from its own typeface and measure wider, rather than being the regular face
    // drawn heavier.
    EXPECT_NE(bold.getTypefacePtr().get(), font.getTypefacePtr().get());
    EXPECT_GT(bold.getStringWidthFloat("Cutoff"), font.getStringWidthFloat("Cutoff"));
}

TEST(DecodedPictures, HasEveryPictureButTheAboutScreensInTheCacheBeforeAnEditorOpens)
{
    // The cache is emptied first, so the pictures found later were decoded by DecodedPictures. The
    // cache key is the address of the picture's data.
    juce::ImageCache::releaseUnusedImages();
    const auto cached = [](Artwork::Data data) {
        return juce::ImageCache::getFromHashCode((juce::int64) (juce::pointer_sized_int) data.data).isValid();
    };
    ASSERT_FALSE(cached(Artwork::background()));

    // Creating the shared instance starts the decoding, and waitUntilDecoded blocks until it is
    // done.
    juce::SharedResourcePointer<Artwork::DecodedPictures> pictures;
    pictures->waitUntilDecoded();
    for (const auto& picture : { Artwork::background(), Artwork::knobUnipolar(), Artwork::knobBipolarInactive(),
                                 Artwork::switchVisibleWave(), Artwork::logoHighlight() })
        EXPECT_TRUE(cached(picture));
    EXPECT_FALSE(cached(Artwork::about()));
    // The decoded pictures must hold more bytes than the background alone as ARGB: 959·471·4 =
    // 1,806,756.
    EXPECT_GT(pictures->decodedBytes(), (size_t) 959 * 471 * 4);
}

TEST(Label, IsSetUpForTheEditorsTexts)
{
    veld::Label label(Font::standard, "Cutoff");
    EXPECT_EQ(label.getText(), "Cutoff");
    EXPECT_EQ(label.getName(), "");
    EXPECT_FLOAT_EQ(label.getFont().getHeight(), 11.4f);
    EXPECT_EQ(label.getJustificationType().getFlags(), 17);
    EXPECT_EQ(label.getMinimumHorizontalScale(), 1.0f);
    EXPECT_EQ(label.getBorderSize(), juce::BorderSize<int>(0));
}

//==================================================================================================
// The info line

using InfoLine = WithEditor;

TEST_F(InfoLine, FollowsHoversAndMessages)
{
    auto& line = editor->getInfoLabel();
    line.setSize(283, 46);

    struct Step
    {
        std::function<void()> action;
        juce::String shown;
    };
    // Each case starts from message "A". A message during a hover wins, and the end of that hover
    // keeps the message. A click blanks the line to a single space while the hover goes on, and
    // the hover's end brings back "A".
    const std::vector<std::pair<const char*, std::vector<Step>>> cases {
        { "moving between two controls",
          { { [&] { line.respond(info(2, "B")); }, "B" },
            { [&] { line.respond(info(2, "C")); }, "C" },
            { [&] { line.respond(info(3)); }, "A" } } },
        { "an end without a beginning", { { [&] { line.respond(info(3)); }, "A" } } },
        { "a message abandons the hover",
          { { [&] { line.respond(info(2, "B")); }, "B" },
            { [&] { line.respond(info(1, "M")); }, "M" },
            { [&] { line.respond(info(3)); }, "M" } } },
        { "a click blanks the line but keeps the hover",
          { { [&] { line.respond(info(2, "B")); }, "B" },
            { [&] { line.mouseUp(mouseAt(line, {})); }, " " },
            { [&] { line.respond(info(3)); }, "A" } } },
        { "other info codes are not for the line", { { [&] { line.respond(info(5, "Program")); }, "A" } } },
    };

    for (auto& [name, steps] : cases)
    {
        line.respond(info(1, "A"));
        for (auto& step : steps)
        {
            step.action();
            EXPECT_EQ(line.getText(), step.shown) << name;
        }
    }
}

TEST_F(InfoLine, ScrollsOnlyATextTallerThanItself)
{
    auto& line = editor->getInfoLabel();
    line.setSize(283, 46);

    // An empty text and one of only spaces both measure 0 high, so they never scroll.
    for (auto text : { "", "   " })
    {
        line.setText(text);
        EXPECT_EQ(line.getTextHeight(), 0);
        EXPECT_FALSE(line.isScrolling());
    }

    line.setText("One line of help.");
    const int oneLine = line.getTextHeight();
    EXPECT_GT(oneLine, 10);

    // Setting the size lays the text out again. The line scrolls only when the text is strictly
    // taller than the line.
    line.setSize(283, oneLine); // re-laid out on resizing
    EXPECT_FALSE(line.isScrolling()) << "exactly as tall as the line";
    line.setSize(283, oneLine - 1);
    EXPECT_TRUE(line.isScrolling()) << "one pixel taller than the line";
}

TEST_F(InfoLine, ScrollTiming)
{
    auto& line = editor->getInfoLabel();
    line.setSize(283, 46);
    line.setText("Generate random waveform. It will have the same number of points as the current waveform. "
                 "Decrease waveform's amplitude towards center line. SHIFT-click for more precise adjustments.");
    ASSERT_TRUE(line.isScrolling());
    // This is how far the text must move up for its last line to reach the bottom.
    const int travel = line.getTextHeight() - line.getHeight();

    std::vector<int> offsets;
    for (int tick = 0; tick < 1000; ++tick)
    {
        editor->timerCallback(); // the editor's tick scrolls the line
        offsets.push_back(line.getScrollOffset());
    }

    // At the top for 2.5 s (50 ticks), then 0.4 pixels a tick (8 pixels a second) until the last
    // line is at the bottom, there for 3.75 s (75 ticks), then back to the top.
    const auto firstMove = (int) (std::find_if(offsets.begin(), offsets.end(), [](int o) { return o != 0; }) - offsets.begin());
    const auto atBottom = (int) (std::find(offsets.begin(), offsets.end(), -travel) - offsets.begin());
    // The search starts at atBottom, so the zero found is the return to the top, not the opening
    // pause.
    const auto backAtTop = (int) (std::find(offsets.begin() + atBottom, offsets.end(), 0) - offsets.begin());
    EXPECT_NEAR(firstMove, 50, 3);
    // At 0.4 pixels a tick, for example, a travel of 40 pixels takes about 100 ticks.
    EXPECT_NEAR(atBottom - firstMove, travel / 0.4, 3);
    EXPECT_NEAR(backAtTop - atBottom, 75, 3);
    // Up to the return the offset never grows, so the text only ever moves upwards.
    for (int i = 1; i < backAtTop; ++i)
        ASSERT_LE(offsets[(size_t) i], offsets[(size_t) i - 1]) << "only ever upwards";
    EXPECT_EQ(*std::min_element(offsets.begin(), offsets.end()), -travel) << "never past the last line";
    // The cycle repeats exactly: the tick that jumps back leaves the line as a new text does.
    for (int i = 0; backAtTop + 1 + i < (int) offsets.size() && i < backAtTop; ++i)
        ASSERT_EQ(offsets[(size_t) (backAtTop + 1 + i)], offsets[(size_t) i]) << i;

    // A new text starts from the top with its full pause.
    line.setText(line.getText() + " Again.");
    // Here the line is stepped directly, 45 times, which is within the 50-tick pause, so it must
    // stay at 0.
    for (int tick = 0; tick < 45; ++tick)
    {
        line.scrollStep();
        ASSERT_EQ(line.getScrollOffset(), 0);
    }
}

//==================================================================================================
// The menus' look

TEST(Layout, MenuItemsAreEighteenPixelsHigh)
{
    Layout layout;
    for (auto text : { "Off", "12dB Notch", "1,5 Bars (6/4)", "Wave 10", "No Interpolation" })
    {
        int width = 0, height = 0;
        // The 17 is the standard item height passed in. The result is 18 whatever it is, and the
        // width is the text's width plus 28 pixels.
        layout.getIdealPopupMenuItemSize(text, false, 17, width, height);
        EXPECT_EQ(height, 18) << text;
        EXPECT_EQ(width, juce::roundToInt(layout.getPopupMenuFont().getStringWidthFloat(text)) + 28) << text;
    }
    EXPECT_FLOAT_EQ(layout.getPopupMenuFont().getHeight(), 13.8f);
}

TEST(Layout, PlacesTheMenusTextInsideItsPicture)
{
    Layout layout;
    juce::ComboBox box;
    box.setSize(78, 15);
    juce::Label text;
    layout.positionComboBoxText(box, text);
    // The text is moved 1 right and 2 down and keeps the box's full width, while its height
    // shrinks by the 2 pixels: 15 − 2 = 13.
    EXPECT_EQ(text.getBounds(), juce::Rectangle<int>(1, 2, 78, 13));
    EXPECT_FLOAT_EQ(text.getFont().getHeight(), 11.4f);
    EXPECT_EQ(text.getMinimumHorizontalScale(), 1.0f);
}

TEST(Layout, PopupBackgroundHasADoubleFrame)
{
    Layout layout;
    juce::Image image(juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g(image);
        layout.drawPopupMenuBackground(g, 40, 30);
    }
    // The outermost ring of pixels is dark, the next one is white, and the inside is light grey.
    EXPECT_EQ(image.getPixelAt(0, 0), juce::Colour(0xFF1E1E1E));
    EXPECT_EQ(image.getPixelAt(39, 29), juce::Colour(0xFF1E1E1E));
    EXPECT_EQ(image.getPixelAt(1, 1), juce::Colour(0xFFFFFFFF));
    EXPECT_EQ(image.getPixelAt(38, 28), juce::Colour(0xFFFFFFFF));
    EXPECT_EQ(image.getPixelAt(20, 15), juce::Colour(0xFFDCDCDC));
}

//==================================================================================================
// Buttons

TEST(Button, ShowsTheFrameOfItsState)
{
    struct Case
    {
        int frames;
        bool over, down;
        int frame;
    };
    // With three frames, over shows frame 1 and down-while-over shows frame 2, while down without
    // over stays at 0. With two frames there is no down frame, so down-while-over shows 1.
    const Case cases[] { { 3, false, false, 0 }, { 3, true, false, 1 }, { 3, true, true, 2 }, { 3, false, true, 0 },
                         { 2, true, false, 1 },  { 2, true, true, 1 } };
    for (auto c : cases)
    {
        const auto strip = makeStrip(18, 18, c.frames);
        veld::Button button(strip.data, strip.size, c.frames);
        EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(0, 0, 18, 18));
        EXPECT_FALSE(button.getClickingTogglesState());
        EXPECT_EQ(button.getName(), "veld::Button");

        juce::Image image(juce::Image::ARGB, 18, 18, true);
        {
            juce::Graphics g(image);
            button.paintButton(g, c.over, c.down);
        }
        // The centre pixel must have the colour frameColour gives for the expected frame index.
        EXPECT_EQ(image.getPixelAt(9, 9), frameColour(c.frame)) << c.frames << " frames, over " << c.over << ", down " << c.down;
    }
}

using ButtonControls = WithEditor;

TEST_F(ButtonControls, PostTheirActionOnlyWhenReleasedOverThemselves)
{
    const auto strip = makeStrip(18, 18, 3);
    struct Case
    {
        int action, shiftAction;
        bool shift;
        juce::Point<int> release;
        std::vector<int> posted;
    };
    // Releases outside the 18×18 button, at (30, 9) or (9, −1), post nothing, and an action of 0
    // posts nothing. A SHIFT release without a SHIFT code posts the plain code.
    const Case cases[] {
        { 16, 17, false, { 9, 9 }, { 16 } },
        { 16, 17, true, { 9, 9 }, { 17 } },
        { 11, 0, true, { 9, 9 }, { 11 } }, // no SHIFT code: the plain one
        { 16, 17, false, { 30, 9 }, {} },  // dragged off and released outside
        { 16, 17, true, { 9, -1 }, {} },
        { 0, 0, false, { 9, 9 }, {} },
    };

    EventRecorder posted(editor->getEditorDispatcher());
    posted.listen(actionCategory, { 11, 16, 17 });
    for (auto& c : cases)
    {
        ButtonControl control(&*editor, strip.data, strip.size, c.action, c.shiftAction, "help");
        EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(0, 0, 18, 18));
        const auto mods = c.shift ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        auto& button = control.getButton();

        posted.records.clear();
        // Events are delivered after each step, so whatever the press might have posted would be
        // seen here.
        control.mouseDown(mouseAt(button, { 9, 9 }, mods)); // pressing alone posts nothing
        editor->deliverEvents();
        EXPECT_TRUE(posted.records.empty());

        control.mouseUp(mouseAt(button, c.release, mods));
        editor->deliverEvents();
        std::vector<int> codes;
        for (auto& record : posted.records)
            codes.push_back(record.code);
        EXPECT_EQ(codes, c.posted) << c.action << "/" << c.shiftAction << " shift " << c.shift;
    }
}

//==================================================================================================
// Menus

TEST(Menu, ChoosesItsFrameFromPointerAndState)
{
    Layout layout;
    struct Case
    {
        int frames;
        bool active, over;
        int frame;
    };
    // With four frames the order is normal, hover, grey, and grey-hover. With two frames greying
    // is not drawn, so only hover changes the frame.
    const Case cases[] { { 4, true, false, 0 },  { 4, true, true, 1 },  { 4, false, false, 2 }, { 4, false, true, 3 },
                         { 2, false, false, 0 }, { 2, false, true, 1 }, { 2, true, true, 1 } };
    for (auto c : cases)
    {
        const auto strip = makeStrip(66, 15, c.frames);
        Menu menu(strip.data, strip.size, c.frames);
        menu.setLookAndFeel(&layout);
        EXPECT_EQ(menu.getBounds(), juce::Rectangle<int>(0, 0, 66, 15));
        EXPECT_EQ(menu.getName(), "Menu");

        menu.setActive(c.active);
        if (c.over)
            menu.mouseEnter(mouseAt(menu, { 5, 5 }));
        EXPECT_EQ(menu.getFrameIndex(), c.frame);
        EXPECT_EQ(shownFrame(menu, c.frames, 60, 1), c.frame);
        // The menu's text is black when active and grey when inactive.
        EXPECT_EQ(menu.findColour(juce::ComboBox::textColourId), juce::Colour(c.active ? 0xFF000000 : 0xFFA0A0A0));

        menu.mouseExit(mouseAt(menu, { 5, 5 }));
        // Leaving the menu drops the hover frame: back to 0, or to 2 for a grey four-frame menu.
        EXPECT_EQ(menu.getFrameIndex(), c.active ? 0 : (c.frames == 4 ? 2 : 0));
        menu.setLookAndFeel(nullptr);
    }
}

using MenuControls = WithEditor;

TEST_F(MenuControls, MapValuesToItemsBothWays)
{
    const auto strip = makeStrip(78, 15, 2);
    // A separator follows every third item, and the separators take no part in the value mapping.
    for (int items : { 2, 3, 11, 18 })
    {
        MenuControl control(&*editor, TestProcessor::filterType, strip.data, strip.size, 2, {});
        auto& menu = control.getMenu();
        for (int k = 1; k <= items; ++k)
        {
            menu.addItem("Item " + juce::String(k), k);
            if (k % 3 == 0)
                menu.addSeparator(); // separators are not items
        }

        for (int k = 1; k <= items; ++k)
        {
            editor->requests.clear();
            // A value of (k−1)/items selects id k. For example, with 3 items the value 1/3 selects
            // id 2.
            control.setValue((float) (k - 1) / (float) items);
            EXPECT_EQ(menu.getSelectedId(), k) << items << " items";
            EXPECT_TRUE(editor->requests.empty()) << "showing a value never sends it";

            // Picking id k%items+1 sends (k%items)/items. For example, with 3 items and k = 3, id
            // 1 is picked and 0 is sent.
            menu.setSelectedId(k % items + 1, juce::sendNotificationSync); // the user picks another
            EXPECT_EQ(editor->sentValues(), std::vector<float> { (float) (k % items) / (float) items }) << items << " items";
        }

        // A value of 1.0 selects the last item, not one past it.
        control.setValue(1.0f);
        EXPECT_EQ(menu.getSelectedId(), items);
        control.setValue(0.0f);
        EXPECT_EQ(menu.getSelectedId(), 1);
    }

    // No gesture around a menu's one value.
    for (auto& request : editor->requests)
        EXPECT_EQ(request.kind, BareEditor::Request::set);
}

// With 11 items the last one sends 10/11, and the processor holds exactly that value.
TEST_F(MenuControls, ElevenItemsSendTheirStepValues)
{
    const auto strip = makeStrip(78, 15, 2);
    MenuControl control(&*editor, TestProcessor::filterType, strip.data, strip.size, 2, {});
    for (int k = 1; k <= 11; ++k)
        control.getMenu().addItem(juce::String(k), k);
    editor->requests.clear();

    control.getMenu().setSelectedId(1, juce::sendNotificationSync);
    control.getMenu().setSelectedId(11, juce::sendNotificationSync);
    EXPECT_EQ(editor->sentValues(), (std::vector<float> { 0.0f, 10.0f / 11.0f }));
    EXPECT_EQ(processor.getParameter(TestProcessor::filterType), 10.0f / 11.0f);
}

TEST_F(MenuControls, TakeTheMenusSizeAndGreyItOut)
{
    // The control takes the 96×15 size of the strip's frames. Set inactive, its four-frame menu
    // shows the grey frame, 2.
    const auto strip = makeStrip(96, 15, 4);
    MenuControl control(&*editor, TestProcessor::filterType, strip.data, strip.size, 4, {});
    EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(0, 0, 96, 15));
    control.setActive(false);
    EXPECT_FALSE(control.getMenu().isActive());
    EXPECT_EQ(control.getMenu().getFrameIndex(), 2);
}

//==================================================================================================
// The background panel

// On a screen with 1.5 or 2 pixels per layout point the pictures come from the 2x set, pixel for
// pixel at 2, instead of the 1x set blown up.
TEST(Picture, DrawsTheTwiceSizeSetWhereThereAreMorePixelsThanLayoutPoints)
{
    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor { processor };
    ImagePanel panel(&*editor);
    const Artwork::Picture background(Artwork::background());
    int size = 0;
    const auto* twoXData = VeldResources::getNamedResource("background2x_png", size);
    const auto twoX = juce::ImageFileFormat::loadFrom(twoXData, (size_t) size);
    ASSERT_TRUE(twoX.isValid());

    // Only every third pixel in each direction is compared, and images of different sizes never
    // match.
    const auto samePixels = [](const juce::Image& a, const juce::Image& b) {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); y += 3)
            for (int x = 0; x < a.getWidth(); x += 3)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };
    // At scale 1 the snapshot matches the 1x background, and at scale 2 it matches the 2x resource
    // directly.
    EXPECT_TRUE(samePixels(panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f), background.image()));
    EXPECT_TRUE(samePixels(panel.createComponentSnapshot(panel.getLocalBounds(), true, 2.0f), twoX));

    // At 1.5 the 2x picture is scaled down, which keeps edges that the 1x one would smear.
    const auto atOneAndAHalf = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.5f);
    const auto fromTwoX = twoX.rescaled(atOneAndAHalf.getWidth(), atOneAndAHalf.getHeight(), juce::Graphics::mediumResamplingQuality);
    const auto fromOneX = background.image().rescaled(atOneAndAHalf.getWidth(), atOneAndAHalf.getHeight(), juce::Graphics::mediumResamplingQuality);
    // At 1.5 the snapshot must be closer to the 2x picture scaled down than to the 1x picture
    // scaled up.
    EXPECT_LT(differingShare(atOneAndAHalf, fromTwoX), differingShare(atOneAndAHalf, fromOneX));
}

TEST(ImagePanel, TakesThePicturesSizeAndOwnsWhatIsPlacedOnIt)
{
    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor(processor);
    const auto picture = makeStrip(40, 30, 1);
    auto panel = std::make_unique<ImagePanel>(&*editor, picture.data, picture.size);
    // The panel takes the size of its one-frame picture and paints all of itself.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 40, 30));
    EXPECT_TRUE(panel->isOpaque());
    EXPECT_EQ(shownFrame(*panel, 1, 20, 15), 0);

    juce::Component::SafePointer<juce::Component> child(new juce::Component());
    panel->addAndMakeVisible(child.getComponent());
    // Destroying the panel deletes the child placed on it, which the SafePointer shows by turning
    // null.
    panel.reset();
    EXPECT_EQ(child.getComponent(), nullptr);
}
