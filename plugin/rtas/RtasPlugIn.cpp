/*
 * Connects the C descriptor of MorvaneRtas to RtasPlugIn instances. Each routine in the descriptor
 * casts the host's handle back to the RtasPlugIn that NewPlugIn created, then forwards to it or to
 * its processor. process stores the block's transport before running the processor. The processor
 * reads that transport back through getPosition, because the instance is its play head. Editor
 * calls run on the host's user interface thread, where idleEditor pumps JUCE's message loop.
 */
#include "plugin/rtas/RtasPlugIn.h"

#include "plugin/PluginIdentity.h"

#include <cstring>

namespace veld
{

namespace
{
    constexpr int32_t editorWidth = 959;
    constexpr int32_t editorHeight = 471;

    // The handle must be a pointer that NewPlugIn returned.
    RtasPlugIn& instance(void* plugIn) { return *static_cast<RtasPlugIn*>(plugIn); }

    // One stem format, two inputs and two outputs, matching the two channels that process copies
    // and wraps.
    constexpr MorvaneRtasStemFormat stemFormats[] = { { 2, 2 } };

    void deletePlugIn(void* plugIn) { delete static_cast<RtasPlugIn*>(plugIn); }

    void prepare(void* plugIn, double sampleRate, int32_t maximumBlockSize)
    {
        instance(plugIn).prepare(sampleRate, maximumBlockSize);
    }

    void process(void* plugIn, const MorvaneRtasTransport* transport, const float* const* inputs, float* const* outputs, int32_t numSamples)
    {
        instance(plugIn).process(transport, inputs, outputs, numSamples);
    }

    // JUCE's index-based parameter calls are deprecated; the macros only silence that warning
    // around them.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    int32_t getParameterCount(void* plugIn) { return instance(plugIn).getProcessor().getNumParameters(); }
    float getParameter(void* plugIn, int32_t index) { return instance(plugIn).getProcessor().getParameter(index); }
    void setParameter(void* plugIn, int32_t index, float value) { instance(plugIn).getProcessor().setParameter(index, value); }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    int32_t getChunkSize(void* plugIn)
    {
        juce::MemoryBlock state;
        instance(plugIn).getProcessor().getStateInformation(state);
        return (int32_t) state.getSize();
    }

    // getChunkSize builds the state the same way, so a buffer of that size fits as long as the
    // state has not changed in between.
    int32_t getChunk(void* plugIn, void* data, int32_t size)
    {
        juce::MemoryBlock state;
        instance(plugIn).getProcessor().getStateInformation(state);
        // Nothing is copied for a null buffer, a negative size or one smaller than the state; the
        // 0 tells the host.
        if (data == nullptr || size < 0 || (size_t) size < state.getSize())
            return 0;

        std::memcpy(data, state.getData(), state.getSize());
        return (int32_t) state.getSize();
    }

    int32_t setChunk(void* plugIn, const void* data, int32_t size)
    {
        // The answer comes from Document::checkState before the processor is handed the data,
        // which happens in every case.
        const bool loadable = data != nullptr && size > 0
                           && Document::checkState(data, (size_t) size) == Document::StateCheck::loadable;
        instance(plugIn).getProcessor().setStateInformation(data, size);
        return loadable ? 1 : 0;
    }

    int32_t getEditorSize(void* plugIn, int32_t* width, int32_t* height)
    {
        // The layout's size at the instance's zoom; no editor need be open to ask.
        const int zoom = instance(plugIn).getProcessor().getEditorZoom();
        // Rounded up: at zoom 150, 959 x 150 = 143850, plus 99, divided by 100 gives 1439, and the
        // height 471 gives 707. At zoom 100 the sizes stay 959 x 471.
        if (width != nullptr)
            *width = (editorWidth * zoom + 99) / 100;
        if (height != nullptr)
            *height = (editorHeight * zoom + 99) / 100;
        return 1;
    }

    int32_t openEditor(void* plugIn, void* parentWindow) { return instance(plugIn).openEditor(parentWindow) ? 1 : 0; }
    // The handle is not needed, since the message loop is shared by every instance.
    void idleEditor(void*) { RtasPlugIn::idleEditor(); }
    void closeEditor(void* plugIn) { instance(plugIn).closeEditor(); }

    // Aggregate initialisation: the entries must stay in the field order of MorvaneRtasDescriptor.
    const MorvaneRtasDescriptor rtasDescriptor {
        identity::manufacturerCode,
        identity::makerName,
        identity::rtasPlugInNames,
        identity::wrapperVersionCode,
        (int32_t) std::size(stemFormats),
        stemFormats,
        identity::rtasTypeId,
        identity::pluginCode,
        identity::rtasChunkType,
        deletePlugIn,
        prepare,
        process,
        getParameterCount,
        getParameter,
        setParameter,
        getChunkSize,
        getChunk,
        setChunk,
        getEditorSize,
        openEditor,
        idleEditor,
        closeEditor,
    };
} // namespace

RtasPlugIn::RtasPlugIn(const juce::File& settingsRoot) : processor(settingsRoot)
{
    // The instance itself is the processor's play head and answers from the transport of the
    // current block.
    processor.setPlayHead(this);
}

RtasPlugIn::~RtasPlugIn()
{
    // The editor goes before the play head is detached, and both happen before the processor
    // member is destroyed.
    closeEditor();
    processor.setPlayHead(nullptr);
}

bool RtasPlugIn::openEditor(void* parentWindow)
{
    if (parentWindow == nullptr)
        return false;

    // An open editor is closed first, so a second call moves the editor into the new window.
    closeEditor();
    editor.reset(processor.createEditorIfNeeded());
    if (editor == nullptr)
        return false;

    editor->setOpaque(true);
    editor->setVisible(true);
    editor->addToDesktop(0, parentWindow);
    return true;
}

void RtasPlugIn::closeEditor()
{
    if (editor == nullptr)
        return;

    // The processor is told before the editor is deleted, so it stops holding it as its active
    // editor.
    processor.editorBeingDeleted(editor.get());
    editor.reset();
}

void RtasPlugIn::idleEditor()
{
    // The host's thread is the message thread: pending repaints, timers and input run here.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}

const MorvaneRtasDescriptor& RtasPlugIn::descriptor()
{
    return rtasDescriptor;
}

void RtasPlugIn::prepare(double sampleRate, int32_t maximumBlockSize)
{
    // Rate and block size are set first, so the processor already sees them during prepareToPlay.
    processor.setRateAndBufferSizeDetails(sampleRate, maximumBlockSize);
    processor.prepareToPlay(sampleRate, maximumBlockSize);
}

void RtasPlugIn::process(const MorvaneRtasTransport* transport, const float* const* inputs, float* const* outputs, int32_t numSamples)
{
    if (inputs == nullptr || outputs == nullptr || numSamples <= 0)
        return;

    // Stored before processing, so getPosition during this block reads this block's transport; a
    // null transport makes getPosition empty.
    hasTransport = transport != nullptr;
    if (hasTransport)
        currentTransport = *transport;

    // The processor works in place on the output buffers.
    for (int channel = 0; channel < 2; ++channel)
        if (outputs[channel] != inputs[channel])
            std::memcpy(outputs[channel], inputs[channel], sizeof(float) * (size_t) numSamples);

    // The buffer refers to the host's output memory without copying; it assumes two channels, as
    // the stem format declares.
    juce::AudioBuffer<float> buffer(outputs, 2, numSamples);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> RtasPlugIn::getPosition() const
{
    if (! hasTransport)
        return {};

    // Only tempo, position, time and the playing flag are set; the other fields of PositionInfo
    // stay unset.
    PositionInfo info;
    info.setBpm(currentTransport.tempo);
    info.setPpqPosition(currentTransport.ppqPosition);
    info.setTimeInSeconds(currentTransport.seconds);
    info.setIsPlaying(currentTransport.playing != 0);
    return info;
}

} // namespace veld
