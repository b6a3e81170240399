#include "processor/AudioProcessor.h"

#include "dsp/FilterGroup.h"
#include "dsp/Modulation.h"
#include "dsp/Osc.h"
#include "dsp/ParameterSmoother.h"
#include "dsp/SharedValue.h"
#include "dsp/Wave.h"
#include "processor/Parameter.h"

namespace veld
{

namespace
{
const char* const lfoTargetNames[] = { "Cut. 1", "Res. 1", "Cut. 2", "Res. 2", "Volume" };

juce::String lfoName(int32_t lfo, const juce::String& what) { return "LFO " + juce::String(lfo + 1) + " " + what; }
} // namespace

AudioProcessor::AudioProcessor()
{
    for (auto& requested : lfoWaveRequested)
        requested.store(false);

    registerParameters();
    createNodes();
    connectPorts();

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

int32_t AudioProcessor::wavePointIndex(int32_t wave, int32_t point, int32_t coordinate)
{
    return firstWavePointIndex + 600 * (point / 20) + 60 * wave + 3 * (point % 20) + coordinate;
}

void AudioProcessor::registerParameters()
{
    for (int32_t f = 0; f < filterCount; ++f)
    {
        const auto prefix = "Filter " + juce::String(f + 1);
        filters[f].cutoff = addParameter(prefix + "Cutoff", 0, 0);
        filters[f].resonance = addParameter(prefix + "Res.", 0, 0);
        filters[f].type = addParameter(prefix + "Type", 11, 0);
    }
    for (int32_t k = 0; k < lfoCount; ++k)
    {
        lfos[k].wave = addParameter(lfoName(k, "Wave"), 11, ParameterCode::LfoWaveChanged + k);
        lfos[k].loopLength = addParameter(lfoName(k, "Loop Length"), 18, 0);
    }
    for (int32_t target = 0; target < 5; ++target)
    {
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            auto* parameter = addParameter(lfoName(k, juce::String("-> ") + lfoTargetNames[target]), 0, 0);
            switch (target)
            {
                case 0: lfos[k].toCutoff[0] = parameter; break;
                case 1: lfos[k].toResonance[0] = parameter; break;
                case 2: lfos[k].toCutoff[1] = parameter; break;
                case 3: lfos[k].toResonance[1] = parameter; break;
                default: lfos[k].toVolume = parameter; break;
            }
        }
    }
    visibleWave = addParameter("Visible Wave", 10, ParameterCode::VisibleWaveChanged);
    interpolation = addParameter("Interpolation", 3, 0);
    masterVolume = addParameter("Master Volume", 0, 0);
    masterPan = addParameter("Master Pan", 0, 0);
    for (int32_t f = 0; f < filterCount; ++f)
    {
        const auto prefix = "Filter " + juce::String(f + 1);
        filters[f].pan = addParameter(prefix + " Pan", 0, 0);
        filters[f].volume = addParameter(prefix + " Vol.", 0, 0);
    }
    routing = addParameter("Filter Routing", 2, 0);
    for (int32_t k = 0; k < lfoCount; ++k)
    {
        lfos[k].speedType = addParameter(lfoName(k, "Speed Type"), 2, 0);
        lfos[k].speed = addParameter(lfoName(k, "Speed"), 0, 0);
    }
    for (int32_t f = 0; f < filterCount; ++f)
    {
        for (int32_t k = 0; k < lfoCount; ++k)
            lfos[k].toFilterPan[f] = addParameter(lfoName(k, "-> Pan " + juce::String(f + 1)), 0, 0);
        for (int32_t k = 0; k < lfoCount; ++k)
            lfos[k].toFilterVolume[f] = addParameter(lfoName(k, "-> Vol. " + juce::String(f + 1)), 0, 0);
    }
    for (int32_t k = 0; k < lfoCount; ++k)
        lfos[k].toPan = addParameter(lfoName(k, "-> Pan"), 0, 0);

    addReservedParameters();

    static const char* const suffixes[] = { " X", " Y", " Type" };
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t w = 0; w < waveCount; ++w)
            for (int32_t p = pass * 20; p < pass * 20 + 20; ++p)
                for (int32_t c = 0; c < 3; ++c)
                {
                    const auto name = "Wave" + juce::String(w + 1) + "." + juce::String(p + 1) + suffixes[c];
                    wavePoints[w][c][p] = addWaveParameter(name, w);
                }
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
        filters[f].cutoff->output->connect(*cutoffModulation[f]->base);
        filters[f].resonance->output->connect(*resonanceModulation[f]->base);
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            oscillators[k]->output->connect(*cutoffModulation[f]->modulation[k]);
            lfos[k].toCutoff[f]->output->connect(*cutoffModulation[f]->amount[k]);
            oscillators[k]->output->connect(*resonanceModulation[f]->modulation[k]);
            lfos[k].toResonance[f]->output->connect(*resonanceModulation[f]->amount[k]);
        }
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

    filterGroup->output->connect(*volumeModulation->input);
    masterVolume->output->connect(*volumeModulation->gain);
    volumeModulation->output->connect(*panModulation->input);
    masterPan->output->connect(*panModulation->pan);
    for (int32_t k = 0; k < lfoCount; ++k)
    {
        oscillators[k]->output->connect(*volumeModulation->modulation[k]);
        lfos[k].toVolume->output->connect(*volumeModulation->amount[k]);
        oscillators[k]->output->connect(*panModulation->modulation[k]);
        lfos[k].toPan->output->connect(*panModulation->amount[k]);
    }

    for (auto& oscillator : oscillators)
        oscillator->enable->allocateBuffers();
    filterGroup->input->allocateBuffers();
    filterGroup->input->setActive(true);
    panModulation->output->allocateBuffers();

    filterGroup->connectChildren();
}

void AudioProcessor::prepareBlock(int32_t)
{
    applyRequestedLfoWaves();
    for (auto& wave : waves)
        wave->process(0);
}

void AudioProcessor::processSubBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int32_t start, int32_t length)
{
    for (auto& oscillator : oscillators)
        oscillator->process(length);
    for (int32_t f = 0; f < filterCount; ++f)
    {
        cutoffModulation[f]->process(length);
        smoother[f]->process(length);
        resonanceModulation[f]->process(length);
    }

    auto& input = *filterGroup->input;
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
    if (choice <= 0 || choice > waveCount)
    {
        // Other threads may look at the switch while audio runs.
        storeShared(osc.enable->getChannel(0)[0], 0.0f);
        return;
    }
    auto& wave = *waves[choice - 1];
    wave.levels->connect(*osc.levels);
    wave.slopes->connect(*osc.slopes);
    wave.cubicA->connect(*osc.cubicA);
    wave.cubicB->connect(*osc.cubicB);
    wave.cubicC->connect(*osc.cubicC);
    storeShared(osc.enable->getChannel(0)[0], 1.0f);
}

} // namespace veld
