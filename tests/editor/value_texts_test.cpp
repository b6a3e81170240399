// The texts the knobs and displays show: the product's examples and each branch's boundaries.

#include "editor/ValueTexts.h"
#include <gtest/gtest.h>

using namespace veld::ValueTexts;

namespace
{
// One expected text for one input value.
struct Case
{
    float value;
    const char* text;
};

// Each case is checked on its own, and a failure prints the input value because the text alone
// does not show which case failed.
void expectTexts(juce::String (*function)(float), std::initializer_list<Case> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(function(c.value), juce::String(c.text)) << "value " << c.value;
}
} // namespace

TEST(ValueTexts, Frequency)
{
    // The number of decimals is picked from the value before rounding, so values just below a
    // decade keep the extra decimal once they round up: 9999 gives 10.00kHz, 99.96 gives 100.0Hz
    // and 0.9999 gives 1.000Hz. 999.9 still shows as 999Hz.
    expectTexts(frequencyText, {
                                   { 18101.9f, "18.1kHz" },
                                   { 10000.0f, "10.0kHz" },
                                   { 9999.0f, "10.00kHz" },
                                   { 1000.0f, "1.00kHz" },
                                   { 1234.5f, "1.23kHz" },
                                   { 999.9f, "999Hz" },
                                   { 100.0f, "100Hz" },
                                   { 99.96f, "100.0Hz" },
                                   { 10.0f, "10.0Hz" },
                                   { 9.999f, "10.00Hz" },
                                   { 1.0f, "1.00Hz" },
                                   { 0.9999f, "1.000Hz" },
                                   { 0.02f, "0.020Hz" },
                               });
}

TEST(ValueTexts, Cutoff)
{
    // The ends of the range are exact. A middle value is checked only by its shape: one digit
    // before the point and five characters after it, such as "34kHz", which is two decimals and
    // the unit.
    expectTexts(cutoffText, { { 0.0f, "50.0Hz" }, { 1.0f, "18.1kHz" } });
    const auto middle = cutoffText(0.54f);
    EXPECT_TRUE(middle.endsWith("kHz") && middle.upToFirstOccurrenceOf(".", false, false).length() == 1
                && middle.fromFirstOccurrenceOf(".", false, false).length() == 5)
        << middle;
}

// The range runs from 0.020Hz at 0 to 5.24kHz at 1.
TEST(ValueTexts, Speed) { expectTexts(speedText, { { 0.0f, "0.020Hz" }, { 1.0f, "5.24kHz" } }); }

TEST(ValueTexts, Percent)
{
    // 0.999 gives 99%, not 100%: the percentage is not rounded up.
    expectTexts(percentText, { { 0.0f, "0%" }, { 0.999f, "99%" }, { 0.5f, "50%" }, { 1.0f, "100%" } });
}

TEST(ValueTexts, Pan)
{
    // The distance from 0.5 is doubled into a percentage: 0.3 is 0.2 left of centre, which gives
    // 40L. 0.5125 gives 2.5R, with one decimal below 10. The ends and the centre are written as
    // the letter alone. 0.001 gives 99L, because 99.8 is not rounded up.
    expectTexts(panText, {
                             { 0.0f, "L" },
                             { 0.5f, "C" },
                             { 1.0f, "R" },
                             { 0.3f, "40L" },
                             { 0.5125f, "2.5R" },
                             { 0.51f, "2.0R" },
                             { 0.999f, "99R" },
                             { 0.4525f, "9.5L" },
                             { 0.54999f, "10R" },  // 9.998 rounds to 10.0, written 10
                             { 0.55f, "10R" },
                             { 0.001f, "99L" },
                         });
}

TEST(ValueTexts, Volume)
{
    // 0.5 is 0dB, and each halving or doubling of the value moves the level by about 6dB: 0.25
    // gives -6.00dB and 1.0 gives +6.00dB. 0 is written as Off.
    expectTexts(volumeText, {
                                { 0.0f, "Off" },
                                { 1.0f, "6.00dB" },
                                { 0.5f, "0.00dB" },
                                { 0.25f, "-6.00dB" },
                                { 0.05f, "-19.9dB" },
                                { 0.2f, "-7.93dB" },    // above -10: two decimals
                                { 0.1f, "-13.9dB" },    // below: one
                            });
}

TEST(ValueTexts, BipolarDepth)
{
    // 0.5 is the centre and gives an empty text. The offset from the centre is scaled by 200:
    // 0.5025 gives 0.50, 0.52 gives 4.0 and 0.2 gives -60. The decimals fall from two below 1 to
    // one below 10 and to none from 10 on.
    expectTexts(bipolarDepthText, {
                                      { 0.5f, "" },
                                      { 0.5025f, "0.50" },
                                      { 0.505f, "1.0" },
                                      { 0.52f, "4.0" },
                                      { 1.0f, "100" },
                                      { 0.0f, "-100" },
                                      { 0.4975f, "-0.50" },
                                      { 0.54995f, "10" },   // 9.99 rounds to 10.0, written 10
                                      { 0.45f, "-10" },
                                      { 0.75f, "50" },
                                      { 0.2f, "-60" },
                                  });
}

TEST(ValueTexts, Depth)
{
    // The value is scaled by 100, and 0 gives an empty text. The decimals follow the same steps as
    // the bipolar depth, and 0.567 gives 56 because 56.7 is not rounded up.
    expectTexts(depthText, {
                               { 0.0f, "" },
                               { 0.005f, "0.50" },
                               { 0.00999f, "1.0" },  // 0.999 rounds to 1.00, written 1.0
                               { 0.05f, "5.0" },
                               { 0.09999f, "10" },   // 9.999 rounds to 10.0, written 10
                               { 0.1f, "10" },
                               { 1.0f, "100" },
                               { 0.567f, "56" },
                           });
}
