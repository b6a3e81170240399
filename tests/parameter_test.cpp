/*
 * Tests single parameters as nodes of the processor tree. BareProcessor exposes registration
 * without loading a program, so a parameter's initial state and index numbering can be seen. A
 * Consumer node with one input shows how a connected port reads the parameter's output. Further
 * cases cover the shared step-index rule, wave points that hold no buffer until wired, and what
 * the host sees through the name, ID, text and index-range entry points.
 */
#include "TestProcessor.h"

#include <gtest/gtest.h>

using namespace veld;
using veld::test::TestProcessor;

namespace
{
// Registers parameters one at a time, without loading a program, so that their initial state shows.
struct BareProcessor : AudioProcessorBase
{
    // Rendering does nothing here; only registration and value handling are under test.
    void processSubBlock(juce::AudioSampleBuffer&, juce::MidiBuffer&, int32_t, int32_t) override {}

    using AudioProcessorBase::addParameter;
    using AudioProcessorBase::addWaveParameter;
};

struct Consumer : AudioNode
{
    // A single input port, which the tests connect a parameter's output to.
    explicit Consumer(AudioNode* parentNode) : AudioNode(parentNode), input(addInput(1, 1)) {}
    Port<float>* input;
};
} // namespace

TEST(Parameter, RegistrationNumbersParametersInOrderAndStartsAtZero)
{
    BareProcessor processor;
    // Indices are handed out in registration order from 0, whatever the step count or kind.
    auto* first = processor.addParameter("First", 0, ParameterKind::continuous, 0);
    auto* second = processor.addParameter("Second", 3, ParameterKind::choice, 0);

    EXPECT_EQ(first->getIndex(), 0);
    EXPECT_EQ(second->getIndex(), 1);
    EXPECT_EQ(processor.getParameterCount(), 2);
    EXPECT_EQ(processor.getParameterObject(1), second);
    EXPECT_EQ(first->getValue(), 0.0f);
    EXPECT_EQ(second->getName(), "Second");
    EXPECT_EQ(second->getStepCount(), 3);

    // The parameter is a node of the processor's tree: it shares the dispatcher and the context.
    EXPECT_EQ(first->getParent(), &processor);
    EXPECT_EQ(first->getDispatcher(), processor.getDispatcher());
    EXPECT_EQ(first->getMath(), processor.getMath());
    // The output is a one-sample, one-channel port that carries the parameter's value.
    EXPECT_EQ(first->output->length, 1);
    EXPECT_EQ(first->output->channelCount, 1);
}

TEST(Parameter, StepIndexDecodesTheChoiceWithTheSharedRule)
{
    struct Case
    {
        int32_t steps;
        float value;
        int32_t expected;
    };
    // The rule scales (value + 0.00001) by the step count and takes the whole part, limited to N -
    // 1. For example, 11 steps at 0.1 gives about 1.1, which is step 1, and 18 steps at 1.0 gives
    // 18, which is limited to 17.
    const Case cases[] = {
        { 18, 17.0f / 18.0f, 17 }, { 18, 1.0f, 17 },      // limited to N - 1
        { 11, 0.0f, 0 },           { 11, 0.1f, 1 },       { 11, 10.0f / 11.0f, 10 }, { 11, 1.0f, 10 },
        { 2, 0.49998f, 0 },        { 2, 0.49999f, 1 },    // (0.49999 + 0.00001) * 2 is 1.0 in single precision
        { 0, 0.7f, -1 },                                  // continuous
    };

    for (const auto& c : cases)
    {
        BareProcessor processor;
        auto* parameter = processor.addParameter("P", c.steps, c.steps == 0 ? ParameterKind::continuous : ParameterKind::choice, 0);
        // Forced, so that the value is stored even where it equals the current one.
        processor.setParameterValue(0, c.value, true);
        EXPECT_EQ(parameter->stepIndex(), c.expected) << c.steps << " steps, value " << c.value;
        // The parameter and its output port must decode the choice with the same rule.
        EXPECT_EQ(parameter->stepIndex(), parameter->output->stepIndex());
    }
}

TEST(Parameter, WaveParameterIsAContinuousPointValueWithoutBufferUntilConnected)
{
    BareProcessor processor;
    auto* point = processor.addWaveParameter("Wave3.7 Y", 2);

    EXPECT_EQ(point->eventCode, 67);
    EXPECT_EQ(point->getStepCount(), 0);
    EXPECT_EQ(point->waveIndex, 2);
    EXPECT_EQ(point->getIndex(), 0);
    // A wave point owns no buffer; its value lives in whatever buffer the wiring gives it.
    EXPECT_EQ(point->output->buffers, nullptr);

    // Before the wiring gives it a buffer, the value reads 0 and setting it changes nothing.
    processor.setParameter(0, 0.5f);
    EXPECT_EQ(point->getValue(), 0.0f);

    Consumer wave(&processor);
    // Connecting supplies the buffer, after which setting stores the value and reading returns it.
    point->output->connect(*wave.input);
    processor.setParameter(0, 0.75f);
    EXPECT_EQ(point->getValue(), 0.75f);
    // A wave point has no steps, so its step index stays 0 whatever the value.
    EXPECT_EQ(point->stepIndex(), 0);
}

TEST(Parameter, EveryConnectedNodeReadsTheStoredValueInPlace)
{
    BareProcessor processor;
    auto* parameter = processor.addParameter("Master Volume", 0, ParameterKind::continuous, 0);
    Consumer first(&processor), second(&processor);
    parameter->output->connect(*first.input);
    parameter->output->connect(*second.input);

    // The value is written once into the output's storage, so both consumers see it without
    // copies.
    processor.setParameter(0, 0.625f);

    EXPECT_EQ(first.input->getValue(), 0.625f);
    EXPECT_EQ(second.input->getValue(), 0.625f);
}

TEST(Parameter, HostSeesNameIdAndTwoDecimalText)
{
    TestProcessor processor;
    processor.setParameter(TestProcessor::cutoff, 0.5f);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    EXPECT_EQ(processor.getNumParameters(), TestProcessor::count);
    EXPECT_EQ(processor.getParameterName(TestProcessor::lfoWave), "LFO 1 Wave");
    EXPECT_EQ(processor.getParameterName(TestProcessor::firstWavePoint + 2), "Wave1.1 Type");
    // IDs are "p" followed by the index.
    EXPECT_EQ(processor.getParameterID(0), "p0");
    EXPECT_EQ(processor.getParameterID(19), "p19");
    EXPECT_EQ(processor.getParameter(TestProcessor::cutoff), 0.5f);
    EXPECT_EQ(processor.getParameterText(TestProcessor::cutoff), "0.50");
    processor.setParameter(TestProcessor::cutoff, 1.0f / 3.0f);
    // The text is the value rounded to two decimals: 1/3 shows as "0.33".
    EXPECT_EQ(processor.getParameterText(TestProcessor::cutoff), "0.33");
    EXPECT_TRUE(processor.isParameterAutomatable(0));
    EXPECT_FALSE(processor.isMetaParameter(0));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

TEST(Parameter, IndicesOutsideTheListAreHarmless)
{
    TestProcessor processor;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    for (int index : { -1, TestProcessor::count, 1283, 100000 })
    {
        EXPECT_EQ(processor.getParameter(index), 0.0f);
        EXPECT_EQ(processor.getParameterName(index), "");
        EXPECT_EQ(processor.getParameterText(index), "");
        EXPECT_EQ(processor.getParameterID(index), "");
        processor.setParameter(index, 0.5f);
        processor.setParameterValue(index, 0.5f, true);
        EXPECT_EQ(processor.getParameterObject(index), nullptr);
    }
    EXPECT_EQ(processor.getNumParameters(), TestProcessor::count);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
