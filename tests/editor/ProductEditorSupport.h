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

    // Renders a few silent blocks, as a host does before the editor is opened: the waves' lines are
    // drawn from what the audio thread rendered.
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

} // namespace veld::test
