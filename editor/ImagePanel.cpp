/*
 * Draws a picture at its own size as an opaque panel and owns the controls placed on it.
 */
#include "editor/ImagePanel.h"
#include "editor/Artwork.h"

namespace veld
{

ImagePanel::ImagePanel(ControlEditor* editor) : ImagePanel(editor, Artwork::background().data, Artwork::background().size) {}

ImagePanel::ImagePanel(ControlEditor* editor, const void* imageData, int imageSize)
    : Control(editor, {}), image(imageData, imageSize)
{
    setSize(image.getWidth(), image.getHeight());
    setOpaque(true);
}

// Deletes every child component with the panel, so children must be heap-allocated.
ImagePanel::~ImagePanel() { deleteAllChildren(); }

void ImagePanel::paint(juce::Graphics& g) { image.drawAt(g, 0, 0); }

} // namespace veld
