// Feeds arbitrary bytes to the processor's state loader. Besides the sanitizers' own checks it
// aborts when a rejected block changed anything, or when a loaded block left a parameter outside
// 0 ... 1, and it plays a little audio after every load so that whatever loaded also renders.

#include "processor/AudioProcessor.h"

#include <climits>
#include <cmath>
#include <cstdlib>

using namespace veld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (size_t) INT_MAX)
        return 0;

    static veld::AudioProcessor processor;
    static juce::MemoryBlock before, after;

    processor.getStateInformation(before);
    processor.setStateInformation(data, (int) size);
    processor.getStateInformation(after);

    if (Document::checkState(data, size) != Document::StateCheck::loadable && before != after)
        std::abort();

    for (int32_t i = 0; i < processor.getParameterCount(); ++i)
    {
        const float value = processor.getParameterObject(i)->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            std::abort();
    }

    // Two blocks: the first renders changed waves, the second builds their tables.
    static juce::AudioBuffer<float> audio(2, 96);
    static juce::MidiBuffer midi;
    for (int block = 0; block < 2; ++block)
    {
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample(i % 2, i, (float) ((i * 37) % 19) / 9.5f - 1.0f);
        processor.processBlock(audio, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! std::isfinite(audio.getSample(c, i)))
                    std::abort();
    }

    return 0;
}
