#pragma once

#include "editor/Artwork.h"
#include "editor/Control.h"
#include <memory>

namespace veld
{

// The about screen: a picture over the whole editor with a link to the maker's update page. While
// it shows, the panel it covers is hidden; a click anywhere but on the link brings the panel back.
class Splash : public Control
{
public:
    Splash(ControlEditor* editor, juce::Component* cover, const void* imageData, int imageSize);
    ~Splash() override;

    void addUpdateLink(const juce::String& text, const juce::URL& url, int y);
    // The maker's page that tells whether a newer version than this one exists.
    static juce::URL updatePage(const juce::String& version);

    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    juce::Component* getCover() const { return cover; }
    juce::HyperlinkButton* getUpdateLink() const { return updateLink.get(); }

private:
    juce::Component* cover;
    Artwork::Data pictureData;
    Artwork::Picture picture;
    std::unique_ptr<juce::HyperlinkButton> updateLink;
};

// The maker's logo on the main panel: highlighted under the pointer, opens the about screen.
class SplashClickArea : public Control
{
public:
    SplashClickArea(ControlEditor* editor, Splash* splash, const juce::String& infoText);
    SplashClickArea(ControlEditor* editor, Splash* splash, const juce::String& infoText, const void* imageData,
                    int imageSize);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    bool isHovered() const { return hovered; }

private:
    Splash* splash;
    Artwork::Picture logo;
    bool hovered = false;
};

} // namespace veld
