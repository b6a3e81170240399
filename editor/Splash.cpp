/*
 * Splash and SplashClickArea swap between two views that share one cover component. A click on the
 * logo area hides the cover and shows the Splash; a click on the Splash hides it and shows the
 * cover again. The Splash paints a full-size picture decoded from raw image data, and it can carry
 * one hyperlink button. The cover pointer is read in the constructor and on every click, so it
 * must be non-null and outlive the Splash.
 */
#include "editor/Splash.h"
#include "editor/Artwork.h"
#include "editor/Colours.h"
#include "editor/Font.h"
#include "events/Event.h"

namespace veld
{

Splash::Splash(ControlEditor* editor, juce::Component* coverToUse, const void* imageData, int imageSize)
    : Control(editor, {}), cover(coverToUse), pictureData({ imageData, imageSize })
{
    // The size is copied from the cover once, here; if the cover is resized later, the Splash
    // keeps its old size.
    setBounds(getX(), getY(), cover->getWidth(), cover->getHeight());
}

Splash::~Splash() = default;

void Splash::addUpdateLink(const juce::String& text, const juce::URL& url, int y)
{
    // A second call replaces the first button; the old one is destroyed when the unique_ptr is
    // reassigned.
    updateLink = std::make_unique<juce::HyperlinkButton>(text, url);
    updateLink->setFont(Font(Font::link, juce::Font::underlined), false, juce::Justification::horizontallyCentred);
    updateLink->setTopLeftPosition(162, y);
    // The height stays 20; the width set here is replaced by the text's width on the next line, so
    // the left edge stays at x = 162.
    updateLink->setSize(20, 20);
    updateLink->changeWidthToFitText();
    updateLink->setColour(juce::HyperlinkButton::textColourId, Colours::updateLink);
    addAndMakeVisible(*updateLink);
}

juce::URL Splash::updatePage(const juce::String& version)
{
    // The version text is passed unchanged as the last query parameter.
    return juce::URL("https://veldmark.example/web_app.py")
        .withParameter("page_name", "update")
        .withParameter("product", "mv")
        .withParameter("version", version);
}

void Splash::mouseUp(const juce::MouseEvent&)
{
    // The link takes its own clicks, so only clicks elsewhere arrive here.
    setVisible(false);
    cover->setVisible(true);
}

void Splash::paint(juce::Graphics& g)
{
    g.fillAll(Colours::aboutBackground);
    // Decoded when first shown: most sessions never open the about screen, and the editor opens
    // faster without a second full-size picture to decode.
    if (! picture.isValid())
        picture = Artwork::Picture(pictureData);
    // Integer centring: a 600-wide picture in an 800-wide Splash is drawn at x = 100; a picture
    // wider than the Splash gets a negative offset and is clipped equally on both sides.
    picture.drawAt(g, (getWidth() - picture.getWidth()) / 2, (getHeight() - picture.getHeight()) / 2);
}

//==================================================================================================
SplashClickArea::SplashClickArea(ControlEditor* editor, Splash* splashToUse, const juce::String& infoTextToUse)
    : SplashClickArea(editor, splashToUse, infoTextToUse, Artwork::logoHighlight().data, Artwork::logoHighlight().size)
{
}

// The three-argument constructor delegates here with the highlight artwork.
SplashClickArea::SplashClickArea(ControlEditor* editor, Splash* splashToUse, const juce::String& infoTextToUse,
                                 const void* imageData, int imageSize)
    : Control(editor, infoTextToUse), splash(splashToUse), logo(imageData, imageSize)
{
    // The position is fixed in the parent's coordinates, and the size follows the image.
    setBounds(881, 389, logo.getWidth(), logo.getHeight());
}

void SplashClickArea::mouseEnter(const juce::MouseEvent& e)
{
    Control::mouseEnter(e);
    hovered = true;
    repaint();
    // Paired with the hintEnd posted on exit, which clears the hint with an empty text.
    postInfo(InfoCode::hint, "Click for additional information.");
}

void SplashClickArea::mouseExit(const juce::MouseEvent& e)
{
    Control::mouseExit(e);
    hovered = false;
    repaint();
    postInfo(InfoCode::hintEnd, {});
}

void SplashClickArea::mouseUp(const juce::MouseEvent&)
{
    // The cover is reached through the Splash, so both views switch on the same component the
    // Splash hides again on its own click.
    splash->getCover()->setVisible(false);
    splash->setVisible(true);
}

void SplashClickArea::paint(juce::Graphics& g)
{
    // Otherwise the logo printed on the background shows through.
    if (hovered)
        logo.drawAt(g, 0, 0);
}

} // namespace veld
