#pragma once

#include "events/Event.h"
#include "processor/AudioProcessorBase.h"
#include <vector>

namespace veld::test
{

// Records what a dispatcher delivers to the (category, code) pairs it listens to.
class EventRecorder : public EventResponder
{
public:
    struct Record
    {
        int32_t category;
        int32_t code;
        int32_t index;
        int32_t value;
        juce::String text;
    };

    explicit EventRecorder(EventDispatcher* dispatcherToUse) : EventResponder(dispatcherToUse) {}

    void listen(int32_t category, std::initializer_list<int32_t> codes)
    {
        for (auto code : codes)
            subscribe(category, code);
    }

    void respond(const Event& event) override
    {
        Record record { event.category, event.code, -1, -1, {} };
        if (auto* parameter = dynamic_cast<const ParameterEvent*>(&event))
        {
            record.index = parameter->index;
            record.value = parameter->value;
        }
        if (auto* info = dynamic_cast<const InfoEvent*>(&event))
            record.text = info->text;
        records.push_back(record);
    }

    std::vector<Record> records;
};

// Stands in for the product editor: records every (index, value) the processor queues.
class RecordingEditor : public juce::AudioProcessorEditor, public ParameterListener
{
public:
    explicit RecordingEditor(AudioProcessorBase& owner) : juce::AudioProcessorEditor(owner), processor(owner)
    {
        setSize(100, 100);
    }

    ~RecordingEditor() override { processor.disconnectEditor(this); }

    void queueParameterChange(int32_t index, float value) override { queued.push_back({ index, value }); }

    struct Change
    {
        int32_t index;
        float value;
    };

    AudioProcessorBase& processor;
    std::vector<Change> queued;
};

// A processor with a handful of parameters of every kind, in this order:
//   0 "Cutoff" (continuous), 1 "Filter Type" (11 steps), 2 "LFO 1 Wave" (11 steps, code 68),
//   3 "Visible Wave" (10 steps, code 85), 4 ... 16 "X (Reserved)" (code 65),
//   17 ... 19 "Wave1.1 X", "Wave1.1 Y", "Wave1.1 Type" (code 67).
// Like the product it loads program 0 with force once everything is registered.
class TestProcessor : public AudioProcessorBase
{
public:
    static constexpr int32_t cutoff = 0;
    static constexpr int32_t filterType = 1;
    static constexpr int32_t lfoWave = 2;
    static constexpr int32_t visibleWave = 3;
    static constexpr int32_t firstReserved = 4;
    static constexpr int32_t firstWavePoint = 17;
    static constexpr int32_t count = 20;

    explicit TestProcessor(bool loadFirstProgram = true)
    {
        addParameter("Cutoff", 0, ParameterKind::continuous, 0);
        addParameter("Filter Type", 11, ParameterKind::choice, 0);
        addParameter("LFO 1 Wave", 11, ParameterKind::announcedChoice, ParameterCode::LfoWaveChanged);
        addParameter("Visible Wave", 10, ParameterKind::announcedChoice, ParameterCode::VisibleWaveChanged);
        for (int32_t i = 0; i < ParameterIndex::reservedCount; ++i)
            addParameter("X (Reserved)", 0, ParameterKind::reserved, ParameterCode::ReservedParameter);
        for (auto suffix : { " X", " Y", " Type" })
            addWaveParameter(juce::String("Wave1.1") + suffix, 0)->output->allocateBuffers(); // as wiring would

        if (loadFirstProgram)
            loadProgram(0, true);
    }

    void processSubBlock(juce::AudioSampleBuffer&, juce::MidiBuffer&, int32_t, int32_t) override {}

    juce::AudioProcessorEditor* createProductEditor() override { return new RecordingEditor(*this); }

    using AudioProcessorBase::addParameter;
    using AudioProcessorBase::addWaveParameter;
};

} // namespace veld::test
