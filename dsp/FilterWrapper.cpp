/*
 * Runs one filter unit. It holds a node for every kind of stage and wires all of them to the
 * unit's cutoff, input and output, adding resonance to the 12 dB stages. Each block it runs only
 * the stages the filterType control picks. When math->filterSteps is 1 and the type is one of the
 * state-variable types, the chosen stages go into an SvfChain that processes them in one loop;
 * otherwise each stage node processes in turn. processInSeries and processSideBySide stretch one
 * chain over two units when their buffers allow it, and otherwise process each unit alone.
 */
#include "dsp/FilterWrapper.h"

#include <utility>

namespace veld
{

FilterWrapper::FilterWrapper(AudioNode* parentNode)
    : AudioNode(parentNode),
      cutoff(addInput(1, maxBlockLength)),
      resonance(addInput(1, maxBlockLength)),
      filterType(addInput(1, 1, choiceCount<FilterType>())),
      input(addInput(2, maxBlockLength)),
      output(addOutput(2, maxBlockLength)),
      onePoleLowPass(this),
      onePoleHighPass(this),
      lowPass1(this),
      lowPass2(this),
      highPass1(this),
      highPass2(this),
      bandPass1(this),
      bandPass2(this),
      peak(this),
      notch(this)
{
}

void FilterWrapper::connectChildren()
{
    // Every stage writes into the unit's output, so it needs buffers before the stages connect to
    // it.
    if (output->buffers == nullptr)
        output->allocateBuffers();

    OnePole* onePoles[] = { &onePoleLowPass, &onePoleHighPass };
    for (auto* filter : onePoles)
    {
        cutoff->connect(*filter->cutoff);
        input->connect(*filter->input);
        filter->output->connect(*output);
    }

    // These first stages read the unit's input, and their resonance comes from the unit's control.
    Chamberlin12Db* fedByInput[] = { &lowPass1, &highPass1, &bandPass1, &peak, &notch };
    for (auto* filter : fedByInput)
    {
        cutoff->connect(*filter->cutoff);
        resonance->connect(*filter->resonance);
        input->connect(*filter->input);
        filter->output->connect(*output);
    }

    // A second stage filters the unit's output buffer in place, without resonance. Its input is
    // bound only after the first stage writes into the unit's buffer, so that it reads that buffer.
    const std::pair<Chamberlin12Db*, Chamberlin12Db*> pairs[] = {
        { &lowPass1, &lowPass2 }, { &highPass1, &highPass2 }, { &bandPass1, &bandPass2 }
    };
    for (const auto& [first, second] : pairs)
    {
        cutoff->connect(*second->cutoff);
        second->output->connect(*output);
        first->output->connect(*second->input);
    }
}

FilterType FilterWrapper::currentType() const
{
    // With no channel on the type port the unit counts as off, which passes the input through
    // unchanged.
    return filterType->getChannel(0) != nullptr ? static_cast<FilterType>(filterType->stepIndex()) : FilterType::off;
}

bool FilterWrapper::addStagesTo(SvfChain& chain)
{
    // For a 12 dB type stages[1] stays null, so only one stage goes into the chain.
    Chamberlin12Db* stages[2] = {};
    switch (currentType())
    {
        case FilterType::lp12: stages[0] = &lowPass1; break;
        case FilterType::hp12: stages[0] = &highPass1; break;
        case FilterType::bp12: stages[0] = &bandPass1; break;
        case FilterType::peak12: stages[0] = &peak; break;
        case FilterType::notch12: stages[0] = &notch; break;
        case FilterType::lp24: stages[0] = &lowPass1, stages[1] = &lowPass2; break;
        case FilterType::hp24: stages[0] = &highPass1, stages[1] = &highPass2; break;
        case FilterType::bp24: stages[0] = &bandPass1, stages[1] = &bandPass2; break;
        // Off, the 6 dB types and any other value add nothing and return false, so the caller
        // falls back to the stage nodes.
        default: return false;
    }
    for (auto* stage : stages)
        if (stage != nullptr)
            chain.add(*stage);
    return true;
}

void FilterWrapper::processInSeries(FilterWrapper& first, FilterWrapper& second, int32_t n)
{
    // The chain reads the first unit's input and writes the second unit's output; the buffer
    // between the units is not needed when the stages pass their samples on directly.
    if (n > 0 && first.math->filterSteps == 1 && first.input->isActive() && second.input->sharesBuffersWith(*first.output))
    {
        SvfChain chain(*first.math);
        if (first.addStagesTo(chain) && second.addStagesTo(chain))
        {
            // process is skipped on this path, so the outputs are marked active here in its place.
            first.output->setActive(true);
            second.output->setActive(true);
            chain.process(n);
            return;
        }
    }
    first.process(n);
    second.process(n);
}

void FilterWrapper::processSideBySide(FilterWrapper& first, FilterWrapper& second, int32_t n)
{
    // Each unit's stages read its own input and write its own output, so the two loops may become
    // one as long as neither unit's output is the other's input.
    if (n > 0 && first.math->filterSteps == 1 && first.input->isActive() && second.input->isActive()
        && ! second.input->sharesBuffersWith(*first.output) && ! first.input->sharesBuffersWith(*second.output))
    {
        // Each chain is built on its own unit's math.
        SvfChain firstChain(*first.math), secondChain(*second.math);
        if (first.addStagesTo(firstChain) && second.addStagesTo(secondChain))
        {
            first.output->setActive(true);
            second.output->setActive(true);
            SvfChain::processSideBySide(firstChain, secondChain, n);
            return;
        }
    }
    first.process(n);
    second.process(n);
}

void FilterWrapper::process(int32_t n)
{
    if (n <= 0)
        return;

    // With an inactive input no stage runs, so every filter state stays as it was.
    if (! input->isActive())
    {
        output->setActive(false);
        return;
    }
    output->setActive(true);

    const auto type = currentType();
    // Other step counts skip the chain, and the switch below runs the stage nodes themselves.
    if (math->filterSteps == 1)
    {
        SvfChain chain(*math);
        if (addStagesTo(chain))
        {
            chain.process(n);
            return;
        }
    }

    switch (type)
    {
        case FilterType::off: output->copyBuffersFrom(*input); break;
        case FilterType::lp6: onePoleLowPass.process(n); break;
        case FilterType::hp6: onePoleHighPass.process(n); break;
        case FilterType::lp12: lowPass1.process(n); break;
        case FilterType::hp12: highPass1.process(n); break;
        case FilterType::bp12: bandPass1.process(n); break;
        case FilterType::peak12: peak.process(n); break;
        case FilterType::notch12: notch.process(n); break;
        // The second stage filters in place the buffer the first stage just wrote.
        case FilterType::lp24: lowPass1.process(n); lowPass2.process(n); break;
        case FilterType::hp24: highPass1.process(n); highPass2.process(n); break;
        case FilterType::bp24: bandPass1.process(n); bandPass2.process(n); break;
        // Any other type value leaves the output buffers untouched.
        default: break;
    }
}

} // namespace veld
