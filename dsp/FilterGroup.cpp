/*
 * Builds and runs the group of two filters. The constructor makes the group's ports and, for each
 * filter, a serial unit, a parallel unit and a volume and a pan stage. connectChildren wires them
 * and must run after the group's own ports are connected. process runs only the path the routing
 * picks: either the serial chain, whose second unit writes into the group output, or the two
 * parallel units through their volume and pan stages into the mixer. The selector's inputs are
 * then switched so that it passes on the path that ran.
 */
#include "dsp/FilterGroup.h"

#include "dsp/FiniteSamples.h"

namespace veld
{

FilterGroup::FilterGroup(AudioNode* parentNode) : AudioNode(parentNode)
{
    for (int32_t j = 0; j < filterCount; ++j)
    {
        // Cutoff and resonance carry a whole block per sample, while filterType takes one value
        // with one step per FilterType.
        cutoff[j] = addInput(1, maxBlockLength);
        resonance[j] = addInput(1, maxBlockLength);
        filterType[j] = addInput(1, 1, choiceCount<FilterType>());
    }
    routing = addInput(1, 1, choiceCount<FilterRouting>());

    for (int32_t j = 0; j < filterCount; ++j)
    {
        filterVolume[j] = addInput(1, 1);
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            volumeLfo[j][k] = addInput(1, maxBlockLength);
            volumeAmount[j][k] = addInput(1, 1);
        }
        filterPan[j] = addInput(1, 1);
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            panLfo[j][k] = addInput(1, maxBlockLength);
            panAmount[j][k] = addInput(1, 1);
        }
    }
    input = addInput(2, maxBlockLength);
    output = addOutput(2, maxBlockLength);

    for (int32_t j = 0; j < filterCount; ++j)
    {
        // Each filter index gets one unit per routing, so switching routing never carries one
        // path's filter state into the other.
        serialUnits[j] = std::make_unique<FilterWrapper>(this);
        parallelUnits[j] = std::make_unique<FilterWrapper>(this);
        unitVolumes[j] = std::make_unique<MorvaneVolumeModulation>(this);
        unitPans[j] = std::make_unique<MorvanePanModulation>(this);
    }
    mixer = std::make_unique<Add2Stereo>(this);
    selector = std::make_unique<Toggle2Ins>(this);
}

void FilterGroup::connectChildren()
{
    // The serial chain and the selector connect to the output below, so it must have buffers
    // before they do.
    if (output->buffers == nullptr)
        output->allocateBuffers();

    for (int32_t j = 0; j < filterCount; ++j)
    {
        // Both units of a filter read the same three controls, so whichever path runs sees the
        // same settings.
        for (auto* unit : { serialUnits[j].get(), parallelUnits[j].get() })
        {
            cutoff[j]->connect(*unit->cutoff);
            resonance[j]->connect(*unit->resonance);
            filterType[j]->connect(*unit->filterType);
        }
    }

    input->connect(*serialUnits[0]->input);
    serialUnits[0]->output->connect(*serialUnits[1]->input);
    // The serial chain writes straight into the group's output, so that picking it costs no copy.
    serialUnits[1]->output->connect(*output);

    input->connect(*parallelUnits[0]->input);
    input->connect(*parallelUnits[1]->input);

    // Filter j's panned output goes to mixer input A for j = 0 and B for j = 1.
    Port<float>* mixerInputs[filterCount] = { mixer->inputA, mixer->inputB };
    for (int32_t j = 0; j < filterCount; ++j)
    {
        auto& volume = *unitVolumes[j];
        parallelUnits[j]->output->connect(*volume.input);
        filterVolume[j]->connect(*volume.gain);
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            volumeLfo[j][k]->connect(*volume.modulation[k]);
            volumeAmount[j][k]->connect(*volume.amount[k]);
        }

        auto& pan = *unitPans[j];
        volume.output->connect(*pan.input);
        filterPan[j]->connect(*pan.pan);
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            panLfo[j][k]->connect(*pan.modulation[k]);
            panAmount[j][k]->connect(*pan.amount[k]);
        }
        pan.output->connect(*mixerInputs[j]);
    }

    serialUnits[1]->output->connect(*selector->inputA);
    mixer->output->connect(*selector->inputB);
    selector->output->connect(*output);

    for (int32_t j = 0; j < filterCount; ++j)
    {
        serialUnits[j]->connectChildren();
        parallelUnits[j]->connectChildren();
    }
}

void FilterGroup::process(int32_t n)
{
    // An empty block returns before anything, including the non-finite check, so no filter state
    // moves.
    if (n <= 0)
        return;

    // A filter keeps a NaN or an infinity in its state for ever: one bad sample from the host would
    // silence every block after it. Such a sample becomes silence before any filter sees it.
    for (int32_t c = 0; c < 2; ++c)
        if (float* samples = input->getChannel(c); samples != nullptr && hasNonFinite(samples, n))
            silenceNonFinite(samples, n);

    // A routing port with no channel counts as serial.
    const bool isSerial = routing->getChannel(0) == nullptr || routing->stepIndex() == (int32_t) FilterRouting::serial;

    if (isSerial)
    {
        FilterWrapper::processInSeries(*serialUnits[0], *serialUnits[1], n);
    }
    else
    {
        FilterWrapper::processSideBySide(*parallelUnits[0], *parallelUnits[1], n);
        for (int32_t j = 0; j < filterCount; ++j)
        {
            unitVolumes[j]->process(n);
            unitPans[j]->process(n);
        }
        mixer->process(n);
    }

    // Only the path that ran this block is marked active on the selector, so it passes that path
    // on and ignores the other.
    selector->inputA->setActive(isSerial);
    selector->inputB->setActive(! isSerial);
    selector->process(n);
}

} // namespace veld
