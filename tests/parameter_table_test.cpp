/*
 * Checks that the parameter table and the processor agree. The processor must register every row
 * with the table's name, step count, kind and event code, and as a WaveParameter exactly when the
 * row is a wave point. Each wave-point index must map back to the wave, point and coordinate it
 * was built from. Each choice list must read in the order of its menu, with separators where the
 * menu has them.
 */
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

using namespace veld;
namespace P = veld::ParameterIndex;

TEST(ParameterTable, TheProcessorRegistersEveryRowAsTheTableDescribesIt)
{
    AudioProcessor processor;
    // The counts must match first, so that every index the loop visits has a registered object to
    // compare.
    ASSERT_EQ(processor.getParameterCount(), P::parameterCount);
    for (int32_t index = 0; index < P::parameterCount; ++index)
    {
        const auto row = ParameterTable::row(index);
        const auto* parameter = processor.getParameterObject(index);
        ASSERT_EQ(row.index, index);
        ASSERT_EQ(parameter->getName(), ParameterTable::parameterName(index)) << index;
        ASSERT_EQ(parameter->getStepCount(), row.steps) << index;
        ASSERT_EQ(parameter->kind, row.kind) << index;
        ASSERT_EQ(parameter->eventCode, row.eventCode) << index;
        // Wave-point rows, and only those, must be registered as the WaveParameter subclass.
        ASSERT_EQ(dynamic_cast<const WaveParameter*>(parameter) != nullptr, row.kind == ParameterKind::wavePoint) << index;
        // A choice list has exactly one name per step, so any step index the parameter can decode
        // has a label.
        if (row.choices != nullptr)
        {
            ASSERT_EQ(row.choices->count, row.steps) << index;
        }
    }
}

TEST(ParameterTable, EveryWavePointIndexNamesItsWavePointAndCoordinate)
{
    for (int32_t w = 0; w < P::waveCount; ++w)
        for (int32_t p = 0; p < P::pointsPerWave; ++p)
            for (const int32_t c : { P::pointX, P::pointY, P::pointType })
            {
                // Building an index and splitting it again must give back the same wave, point and
                // coordinate for all of them.
                const int32_t index = P::wavePoint(w, p, c);
                const auto slot = P::wavePointSlot(index);
                ASSERT_EQ(slot.wave, w);
                ASSERT_EQ(slot.point, p);
                ASSERT_EQ(slot.coordinate, c);
            }

    // Names count waves and points from 1: wave index 2, point 6 reads "Wave3.7 Y", and the last
    // point of the last wave reads "Wave10.40".
    EXPECT_EQ(ParameterTable::parameterName(P::wavePoint(2, 6, P::pointY)), "Wave3.7 Y");
    EXPECT_EQ(ParameterTable::parameterName(P::wavePoint(9, 39, P::pointType)), "Wave10.40 Type");
}

TEST(ParameterTable, ChoicesReadAsTheMenusListThem)
{
    // Each menu's items in order, "-" where a separator line stands.
    auto menu = [](int32_t index) {
        const auto* choices = ParameterTable::row(index).choices;
        juce::StringArray items;
        for (int32_t c = 0; c < choices->count; ++c)
        {
            // A separator is reported as standing before item c, so it is added ahead of that
            // item's name.
            if (choices->separatorBefore(c))
                items.add("-");
            items.add(choices->names[c]);
        }
        return items.joinIntoString(", ");
    };

    EXPECT_EQ(menu(P::filter2Type), "Off, -, 6dB LP, 6dB HP, -, 12dB LP, 12dB HP, 12dB BP, 12dB Peak, 12dB Notch, -, 24dB LP, 24dB HP, 24dB BP");
    EXPECT_EQ(menu(P::lfo3Wave), "Off, -, Wave 1, Wave 2, Wave 3, Wave 4, Wave 5, Wave 6, Wave 7, Wave 8, Wave 9, Wave 10");
    EXPECT_EQ(menu(P::lfo1LoopLength), "1/128, 1/64, 1/32, -, 1/16, 1/8, 1/8d (3/16), -, 1/4, 1/4d (3/8), 1/2, 3/4, -, "
                                       "1 Bar (4/4), 1,5 Bars (6/4), 2 Bars (8/4), 3 Bars (12/4), -, 4 Bars, 8 Bars, 16 Bars, 32 Bars");
    EXPECT_EQ(menu(P::lfo4SpeedType), "Beat, Fixed");
    EXPECT_EQ(menu(P::interpolation), "No Interpolation, Linear Interpolation, Cubic Interpolation");
    EXPECT_EQ(menu(P::filterRouting), "Serial, Parallel");
    EXPECT_EQ(menu(P::visibleWave), "Wave 1, Wave 2, Wave 3, Wave 4, Wave 5, Wave 6, Wave 7, Wave 8, Wave 9, Wave 10");
}
