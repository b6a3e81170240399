// Draws the product's editor, opened on a factory program as a host opens it, to a PNG file.
// Usage: veld-editor-snapshot [file] [program] (default docs/editor.png, program 0).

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

    ProductWithItsEditor processor;
    processor.setCurrentProgram(program);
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

    const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    processor.editorBeingDeleted(editor.get());
    editor.reset();

    return veld::tools::savePng(image, file) ? 0 : 1;
}
