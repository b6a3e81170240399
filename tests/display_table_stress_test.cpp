#include "dsp/DisplayTable.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace veld;

// The audio thread publishes tables whose samples all hold the rebuild's number while the message
// thread paints: every table the painter gets must be whole and never older than the last one.
TEST(DisplayTableStress, ReaderNeverSeesAMixOfTwoTables)
{
    constexpr int publications = 5000;
    auto table = std::make_unique<DisplayTable>();

    std::thread audio([&table] {
        std::vector<float> source(DisplayTable::length);
        for (int k = 1; k <= publications; ++k)
        {
            std::fill(source.begin(), source.end(), (float) k);
            table->publish(source.data());
        }
    });

    float last = 0.0f;
    int torn = 0, older = 0;
    while (last < (float) publications)
    {
        const float* samples = table->acquire();
        const float first = samples[0];
        for (int32_t i = 1; i < DisplayTable::length; i += 61)
            torn += samples[i] != first;
        torn += samples[DisplayTable::length - 1] != first;
        older += first < last;
        last = first;
    }
    audio.join();

    EXPECT_EQ(torn, 0);
    EXPECT_EQ(older, 0);
    EXPECT_EQ(table->acquire()[0], (float) publications);
}
