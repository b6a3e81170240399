// The defaults hosts apply: every parameter's value in factory program 0, so that a host that
// resets parameters (VST3 and LV2 hosts do, on instantiation or when a preset is reset) gets the
// program a fresh instance starts with.

#include "processor/AudioProcessor.h"

#include <gtest/gtest.h>

using namespace veld;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

TEST(HostDefaults, AreTheValuesOfAFreshInstance)
{
    AudioProcessor processor;
    ASSERT_EQ(processor.getNumParameters(), 1284);

    for (int index = 0; index < processor.getNumParameters(); ++index)
        ASSERT_EQ(processor.getParameterDefaultValue(index), processor.getParameter(index)) << "parameter " << index;
}

TEST(HostDefaults, StayProgramZerosWhateverTheInstanceDoes)
{
    const Document factory;
    AudioProcessor processor;
    processor.setCurrentProgram(4);
    processor.setCurrentProgram(0);
    processor.setParameter(ParameterIndex::filter1Cutoff, 0.123f); // an edit of program 0 is not the default

    for (int index = 0; index < processor.getNumParameters(); ++index)
        ASSERT_EQ(processor.getParameterDefaultValue(index), factory.getValue(0, index)) << "parameter " << index;

    // Some defaults differ from 0, or hosts would silence the effect on reset.
    EXPECT_GT(processor.getParameterDefaultValue(ParameterIndex::filter1Cutoff), 0.0f);
}

TEST(HostDefaults, OutsideTheParametersAreZero)
{
    AudioProcessor processor;
    EXPECT_EQ(processor.getParameterDefaultValue(-1), 0.0f);
    EXPECT_EQ(processor.getParameterDefaultValue(ParameterIndex::parameterCount), 0.0f);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
