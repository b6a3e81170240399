// What one thread hands to another inside the processor, checked in the order the threads may
// interleave (the thread stress test runs them for real).

#include "dsp/Osc.h"
#include "dsp/Wave.h"
#include "events/Event.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

using namespace veld;
namespace P = veld::ParameterIndex;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
bool playsWave(AudioProcessor& processor, int lfo, int wave)
{
    auto& osc = processor.getOscillator(lfo);
    return osc.levels->sharesBuffersWith(*processor.getWave(wave).levels) && osc.enable->getValue() == 1.0f;
}

void processEmptyBlock(AudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer(2, 0);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}
} // namespace

// Two threads set "LFO 2 Wave" at once: the one whose value stays stored may post its event first,
// so the other's event, carrying a choice that is no longer the parameter's, arrives last. The
// oscillator used to follow that last event and play a wave the parameter did not name.
TEST(ProcessorHandover, LfoPlaysTheWaveItsParameterNamesWhateverOrderTheEventsArriveIn)
{
    AudioProcessor processor;
    processor.setParameter(P::lfo2Wave, 5.0f / 11.0f);
    processor.respond(ParameterEvent(ParameterCode::LfoWaveChanged + 1, P::lfo2Wave, 3)); // the late one
    processEmptyBlock(processor);
    EXPECT_TRUE(playsWave(processor, 1, 4));

    processor.setParameter(P::lfo2Wave, 0.0f);
    processor.respond(ParameterEvent(ParameterCode::LfoWaveChanged + 1, P::lfo2Wave, 7));
    processEmptyBlock(processor);
    EXPECT_EQ(processor.getOscillator(1).enable->getValue(), 0.0f);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
