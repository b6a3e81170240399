// The VST3 bundle in JUCE's VST3 host, built for Windows and run under Wine: every program, the
// host's view of the values after a program change, and a saved state reloaded into a fresh
// instance. What the product plays is read from MorvaneVst, whose values the VST 2.4 tests pin to
// the processor itself.

#include "PluginLibrary.h"
#include "plugin/vst2sdk/pluginterfaces/vst2.x/aeffectx.h"
#include "tests/host/HostedInstances.h"

#include <gtest/gtest.h>

using namespace veld;

namespace
{
intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// The product's programs as MorvaneVst plays them: names (at most 23 bytes) and values.
struct ProductPrograms
{
    ProductPrograms()
    {
        static const test::PluginLibrary module(VELD_VST_MODULE);
        auto pluginMain = module.function<AEffect*(audioMasterCallback)>("VSTPluginMain");
        AEffect* effect = pluginMain != nullptr ? pluginMain(hostCallback) : nullptr;
        if (effect == nullptr)
            return;
        effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
        for (int32_t program = 0; program < effect->numPrograms; ++program)
        {
            char name[64] = {};
            effect->dispatcher(effect, effGetProgramNameIndexed, program, 0, name, 0.0f);
            effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f);
            std::vector<float> programValues;
            for (int32_t index = 0; index < effect->numParams; ++index)
                programValues.push_back(effect->getParameter(effect, index));
            names.add(name);
            values.push_back(std::move(programValues));
        }
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }

    juce::StringArray names;
    std::vector<std::vector<float>> values;
};

const ProductPrograms& product()
{
    static const ProductPrograms programs;
    return programs;
}

// JUCE's VST3 host on Windows loads the module inside the bundle
// (Morvane2.vst3/Contents/x86_64-win/Morvane2.vst3), not the bundle's folder as on Linux.
std::unique_ptr<juce::AudioPluginInstance> createVst3Instance()
{
    juce::VST3PluginFormat format;
    return test::createInstance(format, VELD_VST3_MODULE);
}

// How many of the host's values differ from the expected ones, right as the host's call returned.
int staleValues(juce::AudioPluginInstance& instance, const std::vector<float>& expected)
{
    const auto parameters = test::parametersByIndex(instance);
    int stale = 0;
    for (int index = 0; index < (int) expected.size(); ++index)
    {
        const auto found = parameters.find(index);
        if (found == parameters.end() || std::abs(found->second->getValue() - expected[(size_t) index]) > 1e-6f)
            ++stale;
    }
    return stale;
}

juce::AudioProcessorParameter* programParameter(juce::AudioPluginInstance& instance)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName(64) == "Program")
            return parameter;
    return nullptr;
}
} // namespace

TEST(WindowsVst3, EveryProgramHasTheProductsNameAndValuesInTheHost)
{
    ASSERT_EQ(product().names.size(), 32);
    auto instance = createVst3Instance();
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->getNumPrograms(), 32);

    for (int program = 0; program < 32; ++program)
    {
        instance->setCurrentProgram(program);
        EXPECT_EQ(instance->getCurrentProgram(), program);
        // MorvaneVst gives VST 2.4 hosts at most 23 bytes of a name.
        EXPECT_TRUE(instance->getProgramName(program).startsWith(product().names[program])) << instance->getProgramName(program);
        EXPECT_GE(product().names[program].length(), std::min(23, instance->getProgramName(program).length()));
        EXPECT_EQ(staleValues(*instance, product().values[(size_t) program]), 0) << "program " << program;
    }
}

TEST(WindowsVst3, TheProgramParameterGivesTheHostEveryValueBeforeItsCallReturns)
{
    auto instance = createVst3Instance();
    ASSERT_NE(instance, nullptr);
    auto* program = programParameter(*instance);
    ASSERT_NE(program, nullptr);

    for (int chosen : { 5, 2, 31 })
    {
        program->setValueNotifyingHost((float) chosen / 31.0f);
        EXPECT_EQ(staleValues(*instance, product().values[(size_t) chosen]), 0) << "program " << chosen;
    }
}

TEST(WindowsVst3, ASavedStateReopensInAFreshInstanceOnItsProgramWithItsEdits)
{
    auto instance = createVst3Instance();
    ASSERT_NE(instance, nullptr);
    instance->setCurrentProgram(5);
    auto parameters = test::parametersByIndex(*instance);
    auto expected = product().values[5];
    for (int index : { 3, 40, 700 })
    {
        parameters[index]->setValueNotifyingHost(0.25f);
        expected[(size_t) index] = 0.25f;
    }
    juce::MemoryBlock state;
    instance->getStateInformation(state);
    ASSERT_GT(state.getSize(), 0u);

    auto fresh = createVst3Instance();
    ASSERT_NE(fresh, nullptr);
    fresh->setStateInformation(state.getData(), (int) state.getSize());
    EXPECT_EQ(fresh->getCurrentProgram(), 5);
    EXPECT_EQ(staleValues(*fresh, expected), 0);

    juce::MemoryBlock again;
    fresh->getStateInformation(again);
    EXPECT_EQ(again, state);
}
