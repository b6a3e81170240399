#pragma once

#include "editor/AudioEditor.h"
#include "processor/AudioProcessor.h"

namespace veld::test
{

// The product processor with the product's editor, as the deliverables make it.
class ProductWithItsEditor : public AudioProcessor
{
public:
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createProductEditor() override { return new AudioEditor(*this); }

    // Renders a few silent blocks, as a host does before the editor is opened.
    void playBlocks(int count)
    {
        prepareToPlay(44100.0, 512);
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < count; ++block)
        {
            buffer.clear();
            processBlock(buffer, midi);
        }
    }
};

// Holds an editor as a host's window does, and takes the size the editor asks for when it zooms.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow(juce::Component& editorToHold) : editor(editorToHold)
    {
        addAndMakeVisible(editor);
        childBoundsChanged(&editor);
    }
    ~HostWindow() override { removeChildComponent(&editor); }

    void childBoundsChanged(juce::Component*) override { setSize(editor.getBoundsInParent().getWidth(), editor.getBoundsInParent().getHeight()); }

private:
    juce::Component& editor;
};

} // namespace veld::test
