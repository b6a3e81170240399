// The about screen and the logo that opens it.

#include "EditorTestSupport.h"
#include "editor/Font.h"
#include "editor/Splash.h"

using namespace veld;
using namespace veld::test;

namespace
{
// Each test gets a 959 by 471 window holding the panel, with the logo on it, and the splash added
// hidden. The members are built in declaration order, so the editor, the panel and the two
// pictures already exist when the splash and the logo are built from them.
struct AboutScreen : ::testing::Test
{
    AboutScreen()
    {
        editor->timerCallback();
        window.addAndMakeVisible(panel);
        // addChildComponent leaves the splash invisible, which OpensOnTheLogoAndClosesOnAnyClick
        // checks before the logo is clicked.
        window.addChildComponent(splash);
        panel.addAndMakeVisible(logo);
        window.setSize(959, 471);
        window.setVisible(true);
        line.setSize(283, 46);
        // A known text on the info line lets the hover test check that leaving the logo brings
        // back this exact text rather than an empty line.
        line.setText("Before.");
    }

    EditorTestProcessor processor;
    OpenEditor<BareEditor> editor { processor };
    InfoLabel& line = editor->getInfoLabel();
    juce::Component window;
    struct Panel : juce::Component
    {
        Panel() { setBounds(0, 0, 959, 471); }
    } panel;
    // A one-frame 400 by 200 strip; its size fixes the centring arithmetic in
    // DrawsThePictureCentredOnItsBackground.
    Artwork::Data picture = makeStrip(400, 200, 1);
    Artwork::Data highlight = makeStrip(61, 33, 1);
    Splash splash { &*editor, &panel, picture.data, picture.size };
    SplashClickArea logo { &*editor, &splash, {}, highlight.data, highlight.size };
};
} // namespace

TEST_F(AboutScreen, TheLogoLightsUpAndExplainsItself)
{
    // In the 959 by 471 panel this leaves 959 - 881 - 61 = 17 pixels to the right of the logo and
    // 471 - 389 - 33 = 49 below it.
    EXPECT_EQ(logo.getBounds(), juce::Rectangle<int>(881, 389, 61, 33));
    EXPECT_EQ(shownFrame(logo, 1, 30, 10), -1) << "the background's logo shows through";

    logo.mouseEnter(mouseAt(logo, { 30, 10 }));
    // The hint reaches the info label through the editor's event traffic, so the events are
    // delivered before the text is checked.
    editor->deliverEvents();
    EXPECT_TRUE(logo.isHovered());
    EXPECT_EQ(shownFrame(logo, 1, 30, 10), 0);
    EXPECT_EQ(line.getText(), "Click for additional information.");

    logo.mouseExit(mouseAt(logo, { 30, 10 }));
    editor->deliverEvents();
    EXPECT_FALSE(logo.isHovered());
    EXPECT_EQ(shownFrame(logo, 1, 30, 10), -1);
    EXPECT_EQ(line.getText(), "Before.");
}

TEST_F(AboutScreen, OpensOnTheLogoAndClosesOnAnyClick)
{
    EXPECT_EQ(splash.getBounds(), panel.getBounds());
    EXPECT_FALSE(splash.isVisible());

    // The splash opens on the button's release; no press is sent first.
    logo.mouseUp(mouseAt(logo, { 30, 10 }));
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(panel.isVisible());
    for (auto point : { juce::Point<int>(10, 10), juce::Point<int>(900, 400), juce::Point<int>(300, 300) })
        EXPECT_EQ(window.getComponentAt(point), &splash) << "no control of the panel can be reached";

    // A release anywhere on the splash closes it and shows the panel, and with it the logo, again.
    splash.mouseUp(mouseAt(splash, { 500, 20 }));
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(logo.isVisible());
}

TEST_F(AboutScreen, DrawsThePictureCentredOnItsBackground)
{
    const auto snapshot = splash.createComponentSnapshot(splash.getLocalBounds());
    EXPECT_EQ(snapshot.getPixelAt(10, 10), juce::Colour(0xFFF4F4F4));
    // The picture's top left corner is at ((959 - 400) / 2, (471 - 200) / 2) = (279, 135).
    EXPECT_EQ(snapshot.getPixelAt((959 - 400) / 2, (471 - 200) / 2), frameColour(0));
    // Column 278 is one left of the picture, so it shows the background colour.
    EXPECT_EQ(snapshot.getPixelAt((959 - 400) / 2 - 1, 235), juce::Colour(0xFFF4F4F4));
}

TEST_F(AboutScreen, TheVersionLineLinksToTheMakersUpdatePage)
{
    const auto url = Splash::updatePage("2.2.4");
    EXPECT_EQ(url.toString(true), "https://veldmark.example/web_app.py?page_name=update&product=mv&version=2.2.4");
    EXPECT_EQ(url.getDomain(), "veldmark.example");

    const juce::String text = "Your current version is 2.2.4 | Check for updates";
    splash.addUpdateLink(text, url, 340);
    auto* link = splash.getUpdateLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getParentComponent(), &splash);
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->getURL(), url);
    // The y coordinate is the 340 passed to addUpdateLink, and the link is a child of the splash.
    EXPECT_EQ(link->getPosition(), juce::Point<int>(162, 340));
    EXPECT_EQ(link->getHeight(), 20);
    const juce::Font font = Font(Font::link, juce::Font::underlined);
    // The width may differ by up to 10 pixels from the underlined link font's measure of the text.
    EXPECT_NEAR(link->getWidth(), font.getStringWidthFloat(text), 10.0) << "as wide as its text";
    EXPECT_EQ(link->findColour(juce::HyperlinkButton::textColourId), juce::Colour(0xFF780000));
}
