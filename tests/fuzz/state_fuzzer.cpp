// Feeds arbitrary bytes to the processor's state loader. Besides the sanitizers' own checks it
// aborts when a rejected block changed anything, or when a loaded block left a parameter outside
// 0 ... 1.

#include "processor/AudioProcessor.h"

#include <climits>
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

    return 0;
}
