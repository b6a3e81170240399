// Draws the product's editor, opened on a factory program as a host opens it, to a PNG file.
// Usage: veld-editor-snapshot [file] [program] [zoom] (default docs/editor.png, program 0, zoom 100).

#include "editor/AudioEditor.h"
#include "processor/AudioProcessor.h"
#include "tools/SavePng.h"
#include <iostream>

using namespace veld;

namespace
{
class ProductWithItsEditor : public AudioProcessor
{
public:
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createProductEditor() override { return new AudioEditor(*this); }
};
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(argc > 1 ? argv[1] : "docs/editor.png");
    const int program = argc > 2 ? juce::String(argv[2]).getIntValue() : 0;
    const int zoom = argc > 3 ? juce::String(argv[3]).getIntValue() : 100;

    ProductWithItsEditor processor;
    processor.setCurrentProgram(program);
    processor.setEditorZoom(zoom);
    if (processor.getEditorZoom() != zoom)
    {
        std::cerr << "veld-editor-snapshot: the zoom must be 100, 150 or 200\n";
        return 1;
    }
    // A few blocks, as a host plays before anyone opens the editor: the waves are rendered then.
    processor.prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        buffer.clear();
        processor.processBlock(buffer, midi);
    }
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    dynamic_cast<AudioEditor&>(*editor).timerCallback();

    // Drawn inside a parent, as a host's window holds it, so that the editor's zoom applies.
    juce::Component window;
    window.addAndMakeVisible(*editor);
    window.setSize(editor->getBoundsInParent().getWidth(), editor->getBoundsInParent().getHeight());
    const auto image = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
    window.removeChildComponent(editor.get());
    processor.editorBeingDeleted(editor.get());
    editor.reset();

    return veld::tools::savePng(image, file) ? 0 : 1;
}
