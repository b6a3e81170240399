#pragma once

#include "editor/Artwork.h"
#include "editor/Control.h"

namespace veld
{

// The editor's background picture and the parent of the controls placed on it, which it deletes
// with itself, the last added first.
class ImagePanel : public Control
{
public:
    explicit ImagePanel(ControlEditor* editor);
    ImagePanel(ControlEditor* editor, const void* imageData, int imageSize);
    ~ImagePanel() override;

    void paint(juce::Graphics& g) override;

private:
    Artwork::Picture image;
};

} // namespace veld
