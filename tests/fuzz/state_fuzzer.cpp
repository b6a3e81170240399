// Feeds arbitrary bytes to the processor's state loader. Besides the sanitizers' own checks it
// aborts when a rejected block changed anything, or when a loaded block left a parameter outside
// 0 ... 1.

#include "processor/AudioProcessorBase.h"

#include <climits>
#include <cstdlib>

namespace
{
using namespace veld;

// The product's parameter count and kinds: 71 effect parameters with the discrete ones and every
// event code where the product has them, the 13 reserved slots, then 1200 wave point parameters.
class FuzzProcessor : public AudioProcessorBase
{
public:
    FuzzProcessor()
    {
        for (int32_t i = 0; i < 71; ++i)
            addParameter("P" + juce::String(i), stepsOf(i), codeOf(i));
        addReservedParameters();
        for (int32_t i = 0; i < 1200; ++i)
            addWaveParameter("W" + juce::String(i), (i % 600) / 60)->output->allocateBuffers();

        loadProgram(0, true);
    }

    void processSubBlock(juce::AudioSampleBuffer&, juce::MidiBuffer&, int32_t, int32_t) override {}

private:
    static int32_t stepsOf(int32_t i)
    {
        switch (i)
        {
            case 2: case 5: case 6: case 8: case 10: case 12: return 11;
            case 7: case 9: case 11: case 13: return 18;
            case 34: return 10;
            case 35: return 3;
            case 42: case 43: case 45: case 47: case 49: return 2;
            default: return 0;
        }
    }

    static int32_t codeOf(int32_t i)
    {
        switch (i)
        {
            case 6: return 68;
            case 8: return 69;
            case 10: return 70;
            case 12: return 71;
            case 34: return 85;
            default: return 0;
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (size_t) INT_MAX)
        return 0;

    static FuzzProcessor processor;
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

    return 0;
}
