#pragma once

#include "plugin/rtas/RtasAudioProcessor.h"
#include "plugin/rtas/RtasInterface.h"

namespace veld
{

// One instance of MorvaneRtas as the C interface sees it: the processor, and the transport of the
// block being processed, which the processor reads as its play head.
class RtasPlugIn : private juce::AudioPlayHead
{
public:
    explicit RtasPlugIn(const juce::File& settingsRoot);
    ~RtasPlugIn() override;

    // The descriptor with the product's registration and the routines below.
    static const MorvaneRtasDescriptor& descriptor();

    void prepare(double sampleRate, int32_t maximumBlockSize);
    void process(const MorvaneRtasTransport* transport, const float* const* inputs, float* const* outputs, int32_t numSamples);
    RtasAudioProcessor& getProcessor() { return processor; }

    // The editor in the host's native window (see RtasInterface.h).
    bool openEditor(void* parentWindow);
    void closeEditor();
    static void idleEditor();

private:
    juce::Optional<PositionInfo> getPosition() const override;

    RtasAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    MorvaneRtasTransport currentTransport {};
    bool hasTransport = false;

    JUCE_DECLARE_NON_COPYABLE(RtasPlugIn)
};

} // namespace veld
