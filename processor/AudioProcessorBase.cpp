#include "processor/AudioProcessorBase.h"

#include "events/Event.h"
#include "processor/DocumentFormat.h"
#include <algorithm>
#include <cmath>
#include <cstring>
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
void AudioProcessorBase::storeCurrentProgram()
{
    const juce::ScopedLock lock(documentLock);
    const int32_t count = std::min(parameterCount, Document::valueCount);
    for (int32_t index = 0; index < count; ++index)
        document->setValue(currentProgram.load(std::memory_order_relaxed), index, parameters[(size_t) index]->getValue());
}

void AudioProcessorBase::loadProgram(int32_t index, bool force)
{
    if (index < 0 || index >= programCount)
        return;

    const juce::ScopedLock lock(documentLock);

    // The edits of the outgoing program stay in the document.
    if (index != currentProgram)
        storeCurrentProgram();

    currentProgram.store(index, std::memory_order_relaxed);

    const int32_t count = std::min(parameterCount, Document::valueCount);
    for (int32_t i = 0; i < count; ++i)
        setParameterValue(i, document->getValue(index, i), force);

    programValuesApplied();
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

    const juce::ScopedLock lock(documentLock);
    document->setProgramName(index, name);
    postInfo(InfoCode::ProgramNameChanged, name);
}

//==================================================================================================
namespace
{
// The block after the programs: a tag and the zoom in percent, as a little-endian word.
constexpr char zoomTag[4] { 'Z', 'o', 'o', 'm' };
constexpr size_t zoomBlockSize = sizeof(zoomTag) + 4;

// The zoom a state holds after its programs; 100 when it holds none, as every state from before
// the zoom and every state saved at 100 %.
int stateZoom(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    const auto programsEnd = DocumentFormat::documentSize(DocumentFormat::readInt32(bytes));
    if (size < programsEnd + zoomBlockSize || std::memcmp(bytes + programsEnd, zoomTag, sizeof(zoomTag)) != 0)
        return 100;
    return DocumentFormat::readInt32(bytes + programsEnd + sizeof(zoomTag));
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
    storeCurrentProgram();
    document->getState(block);

    const int zoom = getEditorZoom();
    if (zoom != 100)
    {
        uint8_t zoomBlock[zoomBlockSize];
        std::memcpy(zoomBlock, zoomTag, sizeof(zoomTag));
        DocumentFormat::writeInt32(zoomBlock + sizeof(zoomTag), zoom);
        block.append(zoomBlock, zoomBlockSize);
    }
}

void AudioProcessorBase::getCurrentProgramStateInformation(juce::MemoryBlock& block)
{
    const juce::ScopedLock lock(documentLock);
    storeCurrentProgram();
    document->getProgramState(block, currentProgram.load(std::memory_order_relaxed));
}

void AudioProcessorBase::setStateInformation(const void* data, int sizeInBytes)
{
    const auto size = sizeInBytes > 0 ? (size_t) sizeInBytes : (size_t) 0;
    const auto check = data != nullptr ? Document::checkState(data, size) : Document::StateCheck::incomplete;

    // The new programs and the values they give the parameters arrive as one: no save on another
    // thread sees the new document with the old live values, or the other way round.
    const juce::ScopedLock lock(documentLock);
    if (check == Document::StateCheck::loadable && document->setState(data, size))
    {
        // The index does not change, so this applies the new document's values without storing
        // the old live values over them.
        loadProgram(currentProgram, false);
        // A zoom the product does not offer leaves the current one.
        setEditorZoom(stateZoom(data, size));
        postInfo(InfoCode::StateLoaded, {});
        return;
    }

    // The document and every parameter stay as they were.
    postInfo(InfoCode::message,
             check == Document::StateCheck::unknownVersion ? newerVersionMessage : damagedStateMessage);
}

} // namespace veld
