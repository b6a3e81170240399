#pragma once

#include "dsp/AudioNode.h"
#include "processor/Document.h"
#include "processor/Parameter.h"
#include "processor/ParameterListener.h"
#include "processor/ProgramStoreTurns.h"
#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>
#include <vector>

namespace veld
{

// The host-facing processor and the root node of the signal graph. It owns the parameters and the
// program store, turns parameter changes into stored values, events and editor updates, keeps 32
// programs, saves and restores the state, and cuts every host block into sub-blocks of at most
// maxBlockLength samples that the product renders through the protected hooks below.
//
// The host sees its parameters through JUCE's legacy, index-based parameter interface: the
// parameter list, the stored programs and every saved state address parameters by index.
class AudioProcessorBase : public juce::AudioProcessor, public AudioNode
{
public:
    static constexpr int32_t programCount = 32;

    AudioProcessorBase();
    ~AudioProcessorBase() override;

    //==============================================================================================
    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    // Creates the product's editor (createProductEditor), connects it, so that from then on every
    // change reaches it, and queues the current value of every parameter into it.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    const juce::String getInputChannelName(int channelIndex) const override;
    const juce::String getOutputChannelName(int channelIndex) const override;
    bool isInputChannelStereoPair(int) const override { return true; }
    bool isOutputChannelStereoPair(int) const override { return true; }

    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override;
    const juce::String getParameterName(int index) override;
    juce::String getParameterID(int index) override; // "p" + index: hosts need IDs that differ
    // The parameter's value in factory program 0, so that a host that resets parameters to their
    // defaults (VST3 and LV2 hosts do) gets the program a fresh instance starts with.
    float getParameterDefaultValue(int index) override;
    float getParameter(int index) override;
    const juce::String getParameterText(int index) override;
    void setParameter(int index, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // The program and state calls below may come from any number of host threads at once, as
    // JUCE's wrappers allow, and a program change may come on the audio thread. A program change
    // never waits (ProgramStoreTurns); a state load waits only for a program change in progress; a
    // save never holds anything up and is always one moment's complete set of programs.
    int getNumPrograms() override { return programCount; }
    int getCurrentProgram() override { return currentProgram.load(std::memory_order_relaxed); }
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& name) override;

    void getStateInformation(juce::MemoryBlock& block) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& block) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    // A single program cannot be restored on its own.
    void setCurrentProgramStateInformation(const void*, int) override {}

    // The editor's zoom in percent: 100, 150 or 200. Not a parameter and no part of the sound; it
    // is kept for the next editor of this instance and saved with the state, in a block after the
    // programs, which readers of the programs alone skip (only when it is not 100). The selected
    // program travels in a block of its own after it, so that a session reopens on it.
    static constexpr int editorZooms[] { 100, 150, 200 };
    int getEditorZoom() const { return editorZoom.load(std::memory_order_relaxed); }
    // Any other value is ignored.
    void setEditorZoom(int percent);

    //==============================================================================================
    // The one path by which a parameter value changes: clamps and stores the value as its event
    // code says, posts the parameter's event, and hands (index, value as passed) to the editor.
    // Runs entirely on the calling thread, which may be any thread.
    void setParameterValue(int32_t index, float value, bool force);

    // Makes index the current program (storing the outgoing one first) and applies its values.
    // Never waits: when another thread holds the program store, that thread applies it before it
    // lets go, so the change may have happened, or not yet, when this returns.
    void loadProgram(int32_t index, bool force);

    int32_t getParameterCount() const { return parameterCount; }
    // The registered parameter, or null outside 0 ... getParameterCount() - 1.
    Parameter* getParameterObject(int32_t index) const;
    // The program store as it is; for a single thread (tests, tools). Other threads go through
    // the state and program calls, which take turns on it.
    const Document& getDocument() const { return *document; }

    // The editor calls this first thing in its destructor, on the message thread. When it returns,
    // no call into the listener is running or will start. Not to be called from inside
    // queueParameterChange.
    void disconnectEditor(ParameterListener* listener);

protected:
    //==============================================================================================
    // Parameter registration, for the subclass's constructor. The index of a parameter is its
    // position in the order of registration.
    Parameter* addParameter(const juce::String& name, int32_t stepCount, ParameterKind kind, int32_t eventCode);
    // Registers a wave point parameter; its buffer comes with its first connection.
    WaveParameter* addWaveParameter(const juce::String& name, int32_t waveIndex);

    //==============================================================================================
    // The rendering interface, called on the audio thread by processBlock.
    virtual void beginBlock(juce::MidiBuffer& midi);
    virtual void prepareBlock(int32_t numSamples);
    // Renders samples start ... start + length - 1 of the buffer in place; length <= maxBlockLength.
    virtual void processSubBlock(juce::AudioSampleBuffer& buffer, juce::MidiBuffer& midi, int32_t start, int32_t length) = 0;
    virtual void endBlock(int32_t numSamples);

    // After a program's values have been applied (a program change, a state load): values the host
    // did not set. Runs on the thread that applied the program, which may be the audio thread;
    // must not wait or allocate.
    virtual void programValuesApplied() {}

    // The product's editor for this processor; none by default. An editor that is a
    // ParameterListener, or a ParameterListenerOwner for the listener it owns, receives every
    // parameter change until it disconnects that listener.
    virtual juce::AudioProcessorEditor* createProductEditor() { return nullptr; }

private:
    std::atomic<int> editorZoom { 100 };
    Parameter* registerParameter(std::unique_ptr<Parameter> parameter);
    void connectEditor(ParameterListener* listener);
    void notifyEditor(int32_t index, float value);

    // Applies the requests left for the holder of the program store (see ProgramStoreTurns).
    void applyRequestedPrograms();
    // The holder only: makes index the current program and applies its values.
    void applyProgram(int32_t index, bool force, bool keepOutgoingEdits);
    // The holder only: copies the live values into the current program of the document.
    void storeCurrentProgram();

    // Held by the calls that may wait (names, saves, state loads), never by a program change: one
    // of them at a time reads or writes the names and the whole document.
    juce::CriticalSection documentLock;
    // Program changes and state loads take turns on the values and the current program's number.
    ProgramStoreTurns turns;
    std::unique_ptr<Document> document;
    std::atomic<int32_t> currentProgram { 0 };
    int32_t parameterCount = 0;
    // Indexed by parameter index; filled while the subclass is constructed and fixed afterwards,
    // so the audio thread looks parameters up without a lock.
    std::vector<std::unique_ptr<Parameter>> parameters;

    // The open editor, if connected. Changes may be set on any thread while the message thread
    // closes the editor: a caller counts itself in before it reads the pointer, and
    // disconnectEditor waits for the callers still counted in after it cleared the pointer.
    std::atomic<ParameterListener*> editorListener { nullptr };
    std::atomic<int32_t> editorCallsInFlight { 0 };

    JUCE_DECLARE_NON_COPYABLE(AudioProcessorBase)
};

} // namespace veld
