// morvane-artwork: draws the editor's pictures and writes them as PNGs.
//
//   morvane-artwork RESOURCES_DIR [--preview FILE]
//
// Writes every picture at 1x into RESOURCES_DIR/images and at 2x into RESOURCES_DIR/images@2x (as
// NAME@2x.png, so that both sets can be embedded side by side), drawn
// with the typefaces in RESOURCES_DIR/fonts, and those typefaces' outlines as the editor loads them. The output depends on nothing else, so running it again
// gives the same bytes. --preview also writes the whole editor composed from the 1x set.

#include "Catalogue.h"
#include "Preview.h"

#include <cstdio>
#include <juce_gui_basics/juce_gui_basics.h>
#include <map>

using namespace veld::artwork;

namespace
{
int fail(const juce::String& message)
{
    std::fprintf(stderr, "morvane-artwork: %s\n", message.toRawUTF8());
    return 1;
}

// Leaves a file untouched when its bytes would not change, so that a rerun changes no time stamps.
bool writePng(const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream(image, bytes))
        return false;
    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.loadFileAsData(existing) && existing == bytes.getMemoryBlock())
        return true;
    return file.getParentDirectory().createDirectory() && file.replaceWithData(bytes.getData(), bytes.getDataSize());
}
} // namespace

int main(int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;

    juce::String resourcesPath, previewPath;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        if (arg == "--preview" && i + 1 < argc)
            previewPath = argv[++i];
        else if (! arg.startsWith("-") && resourcesPath.isEmpty())
            resourcesPath = arg;
        else
            return fail("usage: morvane-artwork RESOURCES_DIR [--preview FILE]");
    }
    if (resourcesPath.isEmpty())
        return fail("usage: morvane-artwork RESOURCES_DIR [--preview FILE]");

    const auto resources = juce::File::getCurrentWorkingDirectory().getChildFile(resourcesPath);
    Typefaces fonts;
    if (! fonts.load(resources.getChildFile("fonts")))
        return fail("cannot read the typefaces in " + resources.getChildFile("fonts").getFullPathName());
    if (! fonts.writeOutlines(resources.getChildFile("fonts")))
        return fail("cannot write the typefaces' outlines in " + resources.getChildFile("fonts").getFullPathName());

    std::map<juce::String, juce::Image> oneX;
    for (const auto& picture : editorPictures(fonts))
    {
        for (int scale : { 1, 2 })
        {
            const auto image = render(picture, scale);
            const auto folder = resources.getChildFile(scale == 1 ? "images" : "images@2x");
            const auto file = folder.getChildFile(picture.name + (scale == 1 ? ".png" : "@2x.png"));
            if (! writePng(image, file))
                return fail("cannot write " + file.getFullPathName());
            if (scale == 1)
                oneX[picture.name] = image;
        }
    }

    if (previewPath.isNotEmpty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(previewPath);
        if (! writePng(composePreview(oneX, fonts), file))
            return fail("cannot write " + file.getFullPathName());
    }
    return 0;
}
