// The LV2 build as JUCE's LV2 host sees it through the bundle's files: the host sizes the
// plug-in's atom buffers from the bundle's declared rsz:minimumSize and queues each parameter
// change as a patch:Set, all written into the next block's input. A host that changes every
// parameter at once must find every change applied after that one block, and the plug-in's report
// of a whole program must reach the host in one block too; the presets are the factory programs
// without the list's separators, and each loads its program.

#include "HostedInstances.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <algorithm>
#include <map>

namespace
{
using namespace veld::test;
constexpr int parameterCount = hostedParameterCount;

void processOneBlock(juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> audio(2, hostedBlockSize);
    audio.clear();
    juce::MidiBuffer midi;
    instance.processBlock(audio, midi);
}
} // namespace

TEST(Lv2Bundle, EveryParameterSetInOneBlockArrives)
{
    juce::LV2PluginFormat format;
    auto instance = createLv2Instance(format);
    ASSERT_NE(instance, nullptr);
    const auto parameters = parametersByIndex(*instance);
    ASSERT_EQ(parameters.size(), (size_t) parameterCount);
    ASSERT_EQ(parameters.begin()->first, 0);
    ASSERT_EQ(parameters.rbegin()->first, parameterCount - 1);

    // Program 0 is the current program after construction.
    const auto before = programValues(savedLv2Document(*instance), 0);
    ASSERT_EQ(before.size(), (size_t) parameterCount);

    std::vector<bool> reserved((size_t) parameterCount, false);
    std::vector<float> expected(before);
    for (const auto& [index, parameter] : parameters)
    {
        const float value = before[(size_t) index] < 0.5f ? before[(size_t) index] + 0.25f : before[(size_t) index] - 0.25f;
        parameter->setValue(value);
        // Reserved slots ignore every write by design.
        reserved[(size_t) index] = parameter->getName(100).endsWith("(Reserved)");
        if (! reserved[(size_t) index])
            expected[(size_t) index] = value;
    }
    const auto changes = (int) std::count(reserved.begin(), reserved.end(), false);
    EXPECT_EQ(changes, parameterCount - 13);

    processOneBlock(*instance);

    const auto after = programValues(savedLv2Document(*instance), 0);
    ASSERT_EQ(after.size(), (size_t) parameterCount);
    int arrived = 0;
    juce::StringArray wrong;
    for (int index = 0; index < parameterCount; ++index)
    {
        const bool asExpected = after[(size_t) index] == expected[(size_t) index];
        if (asExpected && ! reserved[(size_t) index])
            ++arrived;
        if (! asExpected && wrong.size() < 5)
            wrong.add("p" + juce::String(index));
    }
    EXPECT_EQ(arrived, changes) << "changes that arrived in one block; first parameters not as expected: "
                                << wrong.joinIntoString(" ");
    EXPECT_TRUE(wrong.isEmpty()) << wrong.joinIntoString(" ");
    instance->releaseResources();
}

// A preset loads the factory program it is named after, the host learns all its values in one
// block, and a change made afterwards lands in that program's record while program 0's stays as
// it was.
TEST(Lv2Bundle, PresetsAreTheSoundsAndLoadTheirPrograms)
{
    juce::LV2PluginFormat format;
    auto instance = createLv2Instance(format);
    ASSERT_NE(instance, nullptr);

    ASSERT_EQ(instance->getNumPrograms(), 29);
    int acid = -1;
    for (int preset = 0; preset < instance->getNumPrograms(); ++preset)
    {
        EXPECT_FALSE(instance->getProgramName(preset).startsWith("--")) << instance->getProgramName(preset);
        if (instance->getProgramName(preset) == "Acid")
            acid = preset;
    }
    ASSERT_GE(acid, 0);

    const auto parameters = parametersByIndex(*instance);
    ASSERT_EQ(parameters.size(), (size_t) parameterCount);
    const auto program21 = programValues(savedLv2Document(*instance), 21); // "Acid"
    ASSERT_EQ(program21.size(), (size_t) parameterCount);

    // The host's view of every parameter first differs from the preset's value.
    for (const auto& [index, parameter] : parameters)
        parameter->setValue(program21[(size_t) index] < 0.5f ? program21[(size_t) index] + 0.25f : program21[(size_t) index] - 0.25f);
    processOneBlock(*instance);
    const auto program0 = programValues(savedLv2Document(*instance), 0);

    // The plug-in reports the loaded values from the message thread, as patch:Set messages on its
    // atom output in the next block: all of them must fit in that one block.
    instance->setCurrentProgram(acid);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    processOneBlock(*instance);
    int reported = 0;
    for (const auto& [index, parameter] : parameters)
        if (parameter->getValue() == program21[(size_t) index])
            ++reported;
    EXPECT_EQ(reported, parameterCount) << "values the host knows after one block";

    const float cutoff = program21[0] < 0.5f ? 0.875f : 0.125f;
    parameters.at(0)->setValue(cutoff);
    processOneBlock(*instance);

    const auto saved = savedLv2Document(*instance);
    EXPECT_EQ(programValues(saved, 21)[0], cutoff);
    EXPECT_EQ(programValues(saved, 0), program0);
    instance->releaseResources();
}
