/*
 * Builds the effect's signal graph and runs it block by block. The constructor registers every
 * parameter in index order, creates the wave, oscillator, modulation, smoother and filter nodes,
 * wires parameter outputs and node outputs into node inputs, then subscribes to parameter and
 * action events and loads program 0. For each host block, prepareBlock applies pending LFO wave
 * choices and renders the waves; processSubBlock then runs the oscillators, modulators and
 * smoothers, feeds the host's audio through the filters and the in-place master volume and pan,
 * and writes the result back. respond turns events from other threads into wave re-renders, LFO
 * wave requests or a ShowWave post, and the lfoWaveRequested flags carry those requests to the
 * audio thread.
 */
#include "processor/AudioProcessor.h"

#include "dsp/FilterGroup.h"
#include "dsp/Modulation.h"
#include "dsp/Osc.h"
#include "dsp/ParameterSmoother.h"
#include "dsp/SharedValue.h"
#include "dsp/Wave.h"
#include "processor/Parameter.h"

#include <vector>

namespace veld
{

namespace P = ParameterIndex;

// The arrays here are sized by ParameterIndex's counts while the oscillator and filter code are
// built for their own, so any mismatch fails the build rather than indexing past an array.
static_assert(P::lfoCount == veld::lfoCount && P::filterCount == FilterGroup::filterCount);
static_assert(P::parameterCount == Document::valueCount, "a stored program holds one value per parameter");

namespace
{
// Every instance names its parameters alike, so the names are made once: each parameter's name
// then shares this copy's text instead of holding its own.
const juce::String& sharedParameterName(int32_t index)
{
    // A function-local static is initialised once, even when several instances are constructed on
    // different threads at the same time.
    static const std::vector<juce::String> names = [] {
        std::vector<juce::String> made;
        made.reserve((size_t) P::parameterCount);
        for (int32_t i = 0; i < P::parameterCount; ++i)
            made.push_back(ParameterTable::parameterName(i));
        return made;
    }();
    // The index must lie in 0 ... parameterCount - 1; the vector is read unchecked.
    return names[(size_t) index];
}
} // namespace

AudioProcessor::AudioProcessor()
{
    // Before C++20 a default-constructed std::atomic holds no defined value, so each flag is
    // cleared before any subscription can set it.
    for (auto& requested : lfoWaveRequested)
        requested.store(false);

    // The order matters: connectPorts dereferences both the parameter pointers that
    // registerParameters fills in and the nodes that createNodes makes.
    registerParameters();
    createNodes();
    connectPorts();

    // One code per LFO, consecutive, so respond can recover the LFO as the code minus
    // LfoWaveChanged, 0 ... 3.
    subscribe(parameterCategory, ParameterCode::LfoWaveChanged);
    subscribe(parameterCategory, ParameterCode::LfoWaveChanged + 1);
    subscribe(parameterCategory, ParameterCode::LfoWaveChanged + 2);
    subscribe(parameterCategory, ParameterCode::LfoWaveChanged + 3);
    subscribe(parameterCategory, ParameterCode::VisibleWaveChanged);
    subscribe(parameterCategory, ParameterCode::WavePointChanged);
    subscribe(actionCategory, ActionCode::VisibleWaveRequest);

    loadProgram(0, true);
    applyRequestedLfoWaves(); // nothing plays yet, so program 0's LFO waves can be wired at once
}

// The waves, whose outputs feed the oscillators' inputs, are released last.
AudioProcessor::~AudioProcessor()
{
    for (auto& oscillator : oscillators)
        oscillator.reset();
    for (int32_t f = 0; f < filterCount; ++f)
    {
        cutoffModulation[f].reset();
        smoother[f].reset();
        resonanceModulation[f].reset();
    }
    filterGroup.reset();
    volumeModulation.reset();
    panModulation.reset();
    for (auto& wave : waves)
        wave.reset();
}

void AudioProcessor::registerParameters()
{
    // In index order, so that each parameter's index is its row's.
    for (int32_t index = 0; index < P::parameterCount; ++index)
    {
        const auto row = ParameterTable::row(index);
        // Wave points are kept per wave, coordinate and point, so that connectPorts can wire each
        // one to its wave; every other parameter is reached later by index.
        if (row.kind == ParameterKind::wavePoint)
        {
            const auto slot = P::wavePointSlot(index);
            wavePoints[slot.wave][slot.coordinate][slot.point] = addWaveParameter(sharedParameterName(index), slot.wave);
        }
        else
        {
            addParameter(sharedParameterName(index), row.steps, row.kind, row.eventCode);
        }
    }

    // These cached pointers stay valid for the processor's life and are what connectPorts and the
    // block code read from.
    auto parameter = [this](int32_t index) { return getParameterObject(index); };
    for (int32_t f = 0; f < filterCount; ++f)
    {
        filters[f].cutoff = parameter(P::filterCutoff(f));
        filters[f].resonance = parameter(P::filterRes(f));
        filters[f].type = parameter(P::filterType(f));
        filters[f].pan = parameter(P::filterPan(f));
        filters[f].volume = parameter(P::filterVol(f));
    }
    for (int32_t k = 0; k < lfoCount; ++k)
    {
        auto& lfo = lfos[k];
        lfo.wave = parameter(P::lfoWave(k));
        lfo.loopLength = parameter(P::lfoLoopLength(k));
        lfo.speedType = parameter(P::lfoSpeedType(k));
        lfo.speed = parameter(P::lfoSpeed(k));
        for (int32_t f = 0; f < filterCount; ++f)
        {
            lfo.toCutoff[f] = parameter(P::lfoToCut(f, k));
            lfo.toResonance[f] = parameter(P::lfoToRes(f, k));
            lfo.toFilterPan[f] = parameter(P::lfoToFilterPan(f, k));
            lfo.toFilterVolume[f] = parameter(P::lfoToFilterVol(f, k));
        }
        lfo.toVolume = parameter(P::lfoToVolume(k));
        lfo.toPan = parameter(P::lfoToPan(k));
    }
    visibleWave = parameter(P::visibleWave);
    interpolation = parameter(P::interpolation);
    masterVolume = parameter(P::masterVolume);
    masterPan = parameter(P::masterPan);
    routing = parameter(P::filterRouting);
}

void AudioProcessor::createNodes()
{
    for (auto& wave : waves)
        wave = std::make_unique<Wave>(this);
    for (auto& oscillator : oscillators)
        oscillator = std::make_unique<Osc>(this);
    for (int32_t f = 0; f < filterCount; ++f)
    {
        cutoffModulation[f] = std::make_unique<MorvaneCutoffModulation>(this);
        smoother[f] = std::make_unique<ParameterSmoother>(this, ParameterSmoother::cutoffSmoothing);
        resonanceModulation[f] = std::make_unique<MorvaneResonanceModulation>(this);
    }
    filterGroup = std::make_unique<FilterGroup>(this);
    volumeModulation = std::make_unique<MorvaneVolumeModulation>(this);
    panModulation = std::make_unique<MorvanePanModulation>(this);
}

void AudioProcessor::connectPorts()
{
    for (int32_t w = 0; w < waveCount; ++w)
        for (int32_t p = 0; p < pointsPerWave; ++p)
        {
            // Coordinate 0 drives a point's X, 1 its Y and 2 its type.
            wavePoints[w][0][p]->output->connect(*waves[w]->pointX[p]);
            wavePoints[w][1][p]->output->connect(*waves[w]->pointY[p]);
            wavePoints[w][2][p]->output->connect(*waves[w]->pointType[p]);
        }

    for (int32_t k = 0; k < lfoCount; ++k)
    {
        auto& osc = *oscillators[k];
        interpolation->output->connect(*osc.interpolation);
        lfos[k].speedType->output->connect(*osc.speedType);
        lfos[k].loopLength->output->connect(*osc.loopLength);
        lfos[k].speed->output->connect(*osc.speed);
    }

    for (int32_t f = 0; f < filterCount; ++f)
    {
        // Each filter's cutoff and resonance start from their parameter and add each LFO's output
        // scaled by that LFO's amount for the filter.
        filters[f].cutoff->output->connect(*cutoffModulation[f]->base);
        filters[f].resonance->output->connect(*resonanceModulation[f]->base);
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            oscillators[k]->output->connect(*cutoffModulation[f]->modulation[k]);
            lfos[k].toCutoff[f]->output->connect(*cutoffModulation[f]->amount[k]);
            oscillators[k]->output->connect(*resonanceModulation[f]->modulation[k]);
            lfos[k].toResonance[f]->output->connect(*resonanceModulation[f]->amount[k]);
        }
        // Only the cutoff passes through a smoother before reaching the filters; the resonance
        // goes straight in.
        cutoffModulation[f]->output->connect(*smoother[f]->signal);
        smoother[f]->output->connect(*filterGroup->cutoff[f]);
        resonanceModulation[f]->output->connect(*filterGroup->resonance[f]);
        filters[f].type->output->connect(*filterGroup->filterType[f]);
        filters[f].volume->output->connect(*filterGroup->filterVolume[f]);
        filters[f].pan->output->connect(*filterGroup->filterPan[f]);
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            oscillators[k]->output->connect(*filterGroup->volumeLfo[f][k]);
            lfos[k].toFilterVolume[f]->output->connect(*filterGroup->volumeAmount[f][k]);
            oscillators[k]->output->connect(*filterGroup->panLfo[f][k]);
            lfos[k].toFilterPan[f]->output->connect(*filterGroup->panAmount[f][k]);
        }
    }
    routing->output->connect(*filterGroup->routing);

    // The master volume and pan work sample by sample, so they run in place in the filters' output
    // buffers rather than each copying the block on.
    filterGroup->output->connect(*volumeModulation->input);
    volumeModulation->output->connect(*filterGroup->output);
    masterVolume->output->connect(*volumeModulation->gain);
    volumeModulation->output->connect(*panModulation->input);
    // Pan also writes in place, so its output ends up in the same buffers the filters filled.
    panModulation->output->connect(*volumeModulation->output);
    masterPan->output->connect(*panModulation->pan);
    for (int32_t k = 0; k < lfoCount; ++k)
    {
        oscillators[k]->output->connect(*volumeModulation->modulation[k]);
        lfos[k].toVolume->output->connect(*volumeModulation->amount[k]);
        oscillators[k]->output->connect(*panModulation->modulation[k]);
        lfos[k].toPan->output->connect(*panModulation->amount[k]);
    }

    // selectLfoWave writes the enable switch's first sample directly, so its buffer must exist
    // before any wave is selected.
    for (auto& oscillator : oscillators)
        oscillator->enable->allocateBuffers();
    // processSubBlock copies the host's audio into this port itself, so the port needs its own
    // buffers and must be marked active.
    filterGroup->input->allocateBuffers();
    filterGroup->input->setActive(true);

    // Runs only once every outer port is connected, so the group's inner wiring sees the final
    // connections.
    filterGroup->connectChildren();
}

// Runs once per host block, so a changed LFO wave takes effect only at a block's start and never
// partway through.
void AudioProcessor::prepareBlock(int32_t)
{
    applyRequestedLfoWaves();
    for (auto& wave : waves)
        wave->process(0);
}

void AudioProcessor::processSubBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int32_t start, int32_t length)
{
    // Sources run before the nodes that read them: oscillators, then modulators, then smoothers,
    // then filters, volume and pan.
    for (auto& oscillator : oscillators)
        oscillator->process(length);
    for (int32_t f = 0; f < filterCount; ++f)
    {
        cutoffModulation[f]->process(length);
        resonanceModulation[f]->process(length);
    }
    // Both filters' cutoff smoothers are stepped together in one call, as smoother[0] and
    // smoother[1] for the two filters.
    ParameterSmoother::processSideBySide(*smoother[0], *smoother[1], length);

    auto& input = *filterGroup->input;
    // Exactly two channels are copied, so the buffer passed in must hold at least two and cover
    // start + length samples.
    for (int32_t c = 0; c < 2; ++c)
        std::copy_n(buffer.getReadPointer(c, start), length, input.getChannel(c));

    filterGroup->process(length);
    volumeModulation->process(length);
    panModulation->process(length);

    if (length > 0)
        for (int32_t c = 0; c < 2; ++c)
            std::copy_n(panModulation->output->getChannel(c), length, buffer.getWritePointer(c, start));
}

void AudioProcessor::respond(const Event& event)
{
    switch (event.code)
    {
        case ParameterCode::WavePointChanged:
        {
            const auto& changed = static_cast<const ParameterEvent&>(event);
            // The cast is null for any parameter that is not a wave point, and then nothing is
            // rendered.
            if (auto* point = dynamic_cast<WaveParameter*>(getParameterObject(changed.index)))
                waves[point->waveIndex]->requestRender();
            break;
        }
        case ParameterCode::LfoWaveChanged:
        case ParameterCode::LfoWaveChanged + 1:
        case ParameterCode::LfoWaveChanged + 2:
        case ParameterCode::LfoWaveChanged + 3:
            // Not the event's value: when two threads set the choice at once, their events may
            // arrive in the other order than their stores, and the oscillator must end up playing
            // what the parameter says.
            requestLfoWave(event.code - ParameterCode::LfoWaveChanged);
            break;
        case ParameterCode::VisibleWaveChanged: // also ActionCode::VisibleWaveRequest
            // Sends the visible wave's current step index, so an editor asking with
            // VisibleWaveRequest gets the same answer as one told of a change.
            postParameter(ParameterCode::ShowWave, visibleWave->output->parameterIndex, visibleWave->stepIndex());
            break;
        default:
            break;
    }
}

void AudioProcessor::requestLfoWave(int32_t lfo)
{
    // Release: the parameter's new value, stored before its event was posted, is visible to the
    // audio thread that takes the request.
    lfoWaveRequested[lfo].store(true, std::memory_order_release);
}

void AudioProcessor::applyRequestedLfoWaves()
{
    // Each request is taken before the choice is read, so a change that lands after the read
    // leaves a new request for the next block.
    for (int32_t k = 0; k < lfoCount; ++k)
        if (lfoWaveRequested[k].exchange(false, std::memory_order_acq_rel))
            selectLfoWave(k, lfos[k].wave->stepIndex());
}

void AudioProcessor::selectLfoWave(int32_t lfo, int32_t choice)
{
    auto& osc = *oscillators[lfo];
    // Choice 0, or any value above waveCount, leaves the oscillator switched off without touching
    // its wiring.
    if (choice <= 0 || choice > waveCount)
    {
        // Other threads may look at the switch while audio runs.
        storeShared(osc.enable->getChannel(0)[0], 0.0f);
        return;
    }
    // Choices count from 1, so choice 3 connects waves[2].
    auto& wave = *waves[choice - 1];
    wave.levels->connect(*osc.levels);
    wave.slopes->connect(*osc.slopes);
    wave.cubicA->connect(*osc.cubicA);
    wave.cubicB->connect(*osc.cubicB);
    wave.cubicC->connect(*osc.cubicC);
    // The switch goes on only after all five inputs point at the new wave.
    storeShared(osc.enable->getChannel(0)[0], 1.0f);
}

} // namespace veld
