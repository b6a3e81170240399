#include "processor/AudioProcessorBase.h"

#include "events/Event.h"
#include "processor/DocumentFormat.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

namespace veld
{

namespace
{
    const char* const newerVersionMessage = "Unable to load bank. It has been saved with a newer version of the software.";
    const char* const damagedStateMessage = "Unable to load bank. The data is incomplete or damaged.";

} // namespace

AudioProcessorBase::AudioProcessorBase()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      AudioNode(nullptr),
      document(std::make_unique<Document>())
{
}

AudioProcessorBase::~AudioProcessorBase()
{
    // The subclass has deleted its nodes by now; the parameters go after the document, in index
    // order, and the root node then takes the dispatcher and the processing context with it.
    document.reset();
    for (auto& parameter : parameters)
        parameter.reset();
    parameters.clear();
}

//==================================================================================================
const juce::String AudioProcessorBase::getName() const
{
    return "Morvane2";
}

void AudioProcessorBase::prepareToPlay(double sampleRate, int)
{
    // Every coefficient divides by the rate; a host that reports none keeps the one we had.
    if (std::isfinite(sampleRate) && sampleRate >= 1.0)
        math->setSampleRate(sampleRate);
    postAction(ActionCode::ProcessingPrepared);
}

void AudioProcessorBase::releaseResources()
{
    postAction(ActionCode::ProcessingStopped);
}

void AudioProcessorBase::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    math->updateTransport(getPlayHead());
    beginBlock(midi);

    const int32_t numSamples = buffer.getNumSamples();
    prepareBlock(numSamples);

    // Every node's ports hold maxBlockLength samples, whatever block size the host uses.
    int32_t start = 0;
    for (int32_t whole = numSamples / maxBlockLength; whole > 0; --whole)
    {
        processSubBlock(buffer, midi, start, maxBlockLength);
        math->advance(maxBlockLength);
        start += maxBlockLength;
    }

    const int32_t rest = numSamples - maxBlockLength * (numSamples / maxBlockLength);
    if (rest > 0)
    {
        processSubBlock(buffer, midi, start, rest);
        math->advance(rest);
    }

    endBlock(numSamples);
}

bool AudioProcessorBase::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // The product reads and writes exactly two channels.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void AudioProcessorBase::beginBlock(juce::MidiBuffer&) {}
void AudioProcessorBase::prepareBlock(int32_t) {}
void AudioProcessorBase::endBlock(int32_t) {}

//==================================================================================================
juce::AudioProcessorEditor* AudioProcessorBase::createEditor()
{
    auto* editor = createProductEditor();

    // Every control shows the current value once the editor's timer first runs. Connected first,
    // so that a change made on another thread while the values are read is queued as well, after
    // them, instead of being lost.
    auto* listener = dynamic_cast<ParameterListener*>(editor);
    if (auto* owner = dynamic_cast<ParameterListenerOwner*>(editor))
        listener = owner->getParameterListener();

    if (listener != nullptr)
    {
        connectEditor(listener);

        for (int32_t index = 0; index < parameterCount; ++index)
            listener->queueParameterChange(index, parameters[(size_t) index]->getValue());
    }

    return editor;
}

void AudioProcessorBase::connectEditor(ParameterListener* listener)
{
    editorListener.store(listener, std::memory_order_seq_cst);
}

void AudioProcessorBase::disconnectEditor(ParameterListener* listener)
{
    auto* expected = listener;
    if (! editorListener.compare_exchange_strong(expected, nullptr, std::memory_order_seq_cst))
        return;

    // Calls that started after the exchange find no listener; wait for any that read it before.
    // Each is a push into the editor's ring, so the wait is short.
    while (editorCallsInFlight.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

void AudioProcessorBase::notifyEditor(int32_t index, float value)
{
    // Counted in before the pointer is read, both sequentially consistent: if the read still sees
    // a listener that disconnectEditor has just cleared, disconnectEditor sees the count and waits.
    editorCallsInFlight.fetch_add(1, std::memory_order_seq_cst);

    if (auto* listener = editorListener.load(std::memory_order_seq_cst))
        listener->queueParameterChange(index, value);

    editorCallsInFlight.fetch_sub(1, std::memory_order_release);
}

//==================================================================================================
const juce::String AudioProcessorBase::getInputChannelName(int channelIndex) const
{
    return juce::String(channelIndex + 1);
}

const juce::String AudioProcessorBase::getOutputChannelName(int channelIndex) const
{
    return juce::String(channelIndex + 1);
}

int AudioProcessorBase::getNumParameters()
{
    return parameterCount;
}

Parameter* AudioProcessorBase::getParameterObject(int32_t index) const
{
    if (index < 0 || index >= parameterCount)
        return nullptr;

    return parameters[(size_t) index].get();
}

const juce::String AudioProcessorBase::getParameterName(int index)
{
    if (auto* parameter = getParameterObject(index))
        return parameter->getName();

    return {};
}

juce::String AudioProcessorBase::getParameterID(int index)
{
    if (getParameterObject(index) == nullptr)
        return {};

    return "p" + juce::String(index);
}

float AudioProcessorBase::getParameterDefaultValue(int index)
{
    // Hosts ask on their own threads, never on the audio path; the factory document is made once.
    static const Document factory;

    if (getParameterObject(index) == nullptr || index >= Document::valueCount)
        return 0.0f;

    return factory.getValue(0, index);
}

float AudioProcessorBase::getParameter(int index)
{
    if (auto* parameter = getParameterObject(index))
        return parameter->getValue();

    return 0.0f;
}

const juce::String AudioProcessorBase::getParameterText(int index)
{
    if (auto* parameter = getParameterObject(index))
        return juce::String(parameter->getValue(), 2);

    return {};
}

void AudioProcessorBase::setParameter(int index, float value)
{
    setParameterValue(index, value, false);
}

//==================================================================================================
void AudioProcessorBase::setParameterValue(int32_t index, float value, bool force)
{
    auto* parameter = getParameterObject(index);
    if (parameter == nullptr)
        return;

    // A NaN has no meaning for any parameter (and would pass the clamp below unchanged), so it is
    // dropped before anything is stored or announced; an infinity is clamped like any value past
    // the ends.
    if (std::isnan(value))
        return;

    if (value == parameter->getValue() && ! force)
        return;

    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);

    switch (parameter->kind)
    {
        case ParameterKind::continuous:
        case ParameterKind::choice:
            parameter->storeValue(clamped);
            break;
        case ParameterKind::wavePoint:
            parameter->storeValue(clamped);
            postParameter(parameter->eventCode, index, 0);
            break;
        case ParameterKind::reserved:
            // Reserved slots keep what a program holds; hosts and the editor cannot change them.
            if (force)
                parameter->storeValue(clamped);
            break;
        case ParameterKind::announcedChoice:
        {
            const int32_t before = parameter->stepIndex();
            parameter->storeValue(clamped);
            const int32_t after = parameter->stepIndex();
            if (after != before || force)
                postParameter(parameter->eventCode, index, after);
            break;
        }
    }

    // The editor gets the value as it was passed in, even when nothing was stored.
    notifyEditor(index, value);
}

//==================================================================================================
Parameter* AudioProcessorBase::registerParameter(std::unique_ptr<Parameter> parameter)
{
    parameter->output->parameterIndex = parameterCount;
    parameters.push_back(std::move(parameter));
    ++parameterCount;
    return parameters.back().get();
}

Parameter* AudioProcessorBase::addParameter(const juce::String& name, int32_t stepCount, ParameterKind kind, int32_t eventCode)
{
    auto parameter = std::make_unique<Parameter>(this, name, kind, eventCode, stepCount);
    parameter->output->allocateBuffers();
    return registerParameter(std::move(parameter));
}

WaveParameter* AudioProcessorBase::addWaveParameter(const juce::String& name, int32_t waveIndex)
{
    return static_cast<WaveParameter*>(registerParameter(std::make_unique<WaveParameter>(this, name, waveIndex)));
}

//==================================================================================================
void AudioProcessorBase::loadProgram(int32_t index, bool force)
{
    if (index < 0 || index >= programCount)
        return;

    turns.request(index, force);
    applyRequestedPrograms();
}

void AudioProcessorBase::applyRequestedPrograms()
{
    // A request left while another thread held the store is that thread's to apply, here, after
    // it let go; whoever finds the store free applies it, and looks again after letting go.
    while (turns.hasRequest() && turns.tryHold())
    {
        if (const auto request = turns.takeRequest())
            applyProgram(request->program, request->force, true);
        turns.release();
    }
}

void AudioProcessorBase::applyProgram(int32_t index, bool force, bool keepOutgoingEdits)
{
    turns.beginApplying();

    // The edits of the outgoing program stay in the document.
    if (keepOutgoingEdits && index != currentProgram.load(std::memory_order_relaxed))
        storeCurrentProgram();

    currentProgram.store(index, std::memory_order_relaxed);

    const int32_t count = std::min(parameterCount, Document::valueCount);
    for (int32_t i = 0; i < count; ++i)
        setParameterValue(i, document->getValue(index, i), force);

    turns.endApplying();
    programValuesApplied();
}

void AudioProcessorBase::storeCurrentProgram()
{
    const int32_t program = currentProgram.load(std::memory_order_relaxed);
    const int32_t count = std::min(parameterCount, Document::valueCount);
    for (int32_t index = 0; index < count; ++index)
        document->setValue(program, index, parameters[(size_t) index]->getValue());
}

void AudioProcessorBase::setCurrentProgram(int index)
{
    if (index >= 0 && index < programCount)
        loadProgram(index, false);
}

const juce::String AudioProcessorBase::getProgramName(int index)
{
    if (index < 0 || index >= programCount)
        return {};

    const juce::ScopedLock lock(documentLock);
    return document->getProgramName(index);
}

void AudioProcessorBase::changeProgramName(int index, const juce::String& name)
{
    if (index < 0 || index >= programCount)
        return;

    {
        const juce::ScopedLock lock(documentLock);
        document->setProgramName(index, name);
    }
    postInfo(InfoCode::ProgramNameChanged, name);
}

//==================================================================================================
namespace
{
// After the programs a state may carry blocks of a four-character tag and a little-endian word:
// the editor's zoom in percent (only when it is not 100) and the selected program. Readers of the
// programs alone stop at the programs' end. Builds that read the zoom look for its block right
// there, so it comes first; a block with a tag this build does not know is skipped.
constexpr char zoomTag[4] { 'Z', 'o', 'o', 'm' };
constexpr char programTag[4] { 'P', 'r', 'o', 'g' };
constexpr size_t tailBlockSize = 8;

struct StateTail
{
    int zoom = 100;                 // as in every state from before the zoom, and every one at 100 %
    std::optional<int32_t> program; // none in a state from before the selected program was saved
};

StateTail readStateTail(const void* data, size_t size)
{
    StateTail tail;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t at = DocumentFormat::documentSize(DocumentFormat::readInt32(bytes)); at + tailBlockSize <= size; at += tailBlockSize)
    {
        const int32_t value = DocumentFormat::readInt32(bytes + at + sizeof(zoomTag));
        if (std::memcmp(bytes + at, zoomTag, sizeof(zoomTag)) == 0)
            tail.zoom = value;
        else if (std::memcmp(bytes + at, programTag, sizeof(programTag)) == 0)
            tail.program = value;
    }
    return tail;
}

void appendTailBlock(juce::MemoryBlock& block, const char (&tag)[4], int32_t value)
{
    uint8_t bytes[tailBlockSize];
    std::memcpy(bytes, tag, sizeof(tag));
    DocumentFormat::writeInt32(bytes + sizeof(tag), value);
    block.append(bytes, tailBlockSize);
}

// The live values over a copied record's values.
void writeValues(uint8_t* record, const std::vector<std::unique_ptr<Parameter>>& parameters)
{
    const auto count = std::min(parameters.size(), (size_t) Document::valueCount);
    for (size_t index = 0; index < count; ++index)
        DocumentFormat::writeValue(record, (int32_t) index, parameters[index]->getValue());
}
} // namespace

void AudioProcessorBase::setEditorZoom(int percent)
{
    if (std::find(std::begin(editorZooms), std::end(editorZooms), percent) != std::end(editorZooms))
        editorZoom.store(percent, std::memory_order_relaxed);
}

void AudioProcessorBase::getStateInformation(juce::MemoryBlock& block)
{
    const juce::ScopedLock lock(documentLock);

    // The document with the live values in place of the current program's stored ones, copied
    // again if a program was applied meanwhile.
    int32_t program = 0;
    for (bool whole = false; ! whole;)
    {
        const uint32_t count = turns.beginRead();
        program = currentProgram.load(std::memory_order_relaxed);
        document->getState(block);
        writeValues(static_cast<uint8_t*>(block.getData()) + DocumentFormat::recordOffset(Document::currentVersion, program), parameters);
        whole = ! turns.readWasDisturbed(count);
    }

    const int zoom = getEditorZoom();
    if (zoom != 100)
        appendTailBlock(block, zoomTag, zoom);
    appendTailBlock(block, programTag, program);
}

void AudioProcessorBase::getCurrentProgramStateInformation(juce::MemoryBlock& block)
{
    const juce::ScopedLock lock(documentLock);
    for (bool whole = false; ! whole;)
    {
        const uint32_t count = turns.beginRead();
        document->getProgramState(block, currentProgram.load(std::memory_order_relaxed));
        writeValues(static_cast<uint8_t*>(block.getData()), parameters);
        whole = ! turns.readWasDisturbed(count);
    }
}

void AudioProcessorBase::setStateInformation(const void* data, int sizeInBytes)
{
    const auto size = sizeInBytes > 0 ? (size_t) sizeInBytes : (size_t) 0;
    const auto check = data != nullptr ? Document::checkState(data, size) : Document::StateCheck::incomplete;

    if (check != Document::StateCheck::loadable)
    {
        // The document and every parameter stay as they were.
        postInfo(InfoCode::message,
                 check == Document::StateCheck::unknownVersion ? newerVersionMessage : damagedStateMessage);
        return;
    }

    const auto tail = readStateTail(data, size);
    {
        // The new programs and the values they give the parameters arrive as one: no save sees
        // the new document with the old live values, or the other way round.
        const juce::ScopedLock lock(documentLock);
        turns.hold();
        document->setState(data, size);

        // The program selected when the state was saved; a state from before that was saved
        // applies the current index. The old live values belong to the old document: nothing is
        // stored before the new document's values are applied.
        const bool known = tail.program.has_value() && *tail.program >= 0 && *tail.program < programCount;
        applyProgram(known ? *tail.program : currentProgram.load(std::memory_order_relaxed), false, false);
        turns.release();
    }
    applyRequestedPrograms();

    // A zoom the product does not offer leaves the current one.
    setEditorZoom(tail.zoom);
    postInfo(InfoCode::StateLoaded, {});
}

} // namespace veld
