/*
 * Turns normalised values into display texts. The mapping functions turn v into a physical
 * quantity and pass it to frequencyText, fixed or integerPart. fixed rounds half up by counting
 * units of the last digit, and integerPart truncates after a small nudge away from zero. Where
 * rounding pushes a value into the next band's range, several functions rewrite the text into that
 * band's format.
 */
#include "editor/ValueTexts.h"
#include <cmath>

namespace veld::ValueTexts
{

juce::String fixed(float x, int decimals)
{
    // decimals = 0 gives scale 1 and prints no point.
    int scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;

    // Rounded as an integer count of the last digit, so that the printing itself never rounds.
    const auto units = (long long) std::floor(x * (float) scale + 0.5f);
    const auto magnitude = units < 0 ? -units : units;
    // The sign is written apart from the digits: with -5 units at one decimal, 5 / 10 would be 0
    // and the sign would be lost. -0.04 rounds to 0 units and prints "0.0" with no minus sign.
    juce::String text = units < 0 ? "-" : "";
    text << juce::String(magnitude / scale);
    if (decimals > 0)
        text << "." << juce::String(magnitude % scale).paddedLeft('0', decimals);
    return text;
}

juce::String integerPart(float x)
{
    // A hair away from zero first: a value meant to be whole, such as 100 - 200 x 0.3, comes out
    // of single precision arithmetic a few millionths short of it.
    const float nudge = x < 0.0f ? -0.0001f : 0.0001f;
    // The cast truncates toward zero: 99.9 gives "99" and -2.7 gives "-2".
    return juce::String((int) (x + nudge));
}

juce::String frequencyText(float hz)
{
    // Example: 12345 Hz gives "12.3kHz" and 1500 Hz gives "1.50kHz".
    if (hz >= 10000.0f)
        return fixed(hz / 1000.0f, 1) + "kHz";
    if (hz >= 1000.0f)
        return fixed(hz / 1000.0f, 2) + "kHz";
    if (hz >= 100.0f)
        return integerPart(hz) + "Hz";
    if (hz >= 10.0f)
        return fixed(hz, 1) + "Hz";
    if (hz >= 1.0f)
        return fixed(hz, 2) + "Hz";
    return fixed(hz, 3) + "Hz";
}

// v = 0.5 gives 2^4.25 × 50 ≈ 951.4 Hz, shown as "951Hz".
juce::String cutoffText(float v) { return frequencyText(std::pow(2.0f, 8.5f * v) * 50.0f); }

// At v = 0 the value is 0.02 Hz, which falls below 1 Hz and shows as "0.020Hz".
juce::String speedText(float v) { return frequencyText(std::pow(2.0f, 18.0f * v) * 0.02f); }

juce::String percentText(float v) { return integerPart(v * 100.0f) + "%"; }

juce::String panText(float v)
{
    if (v == 0.0f)
        return "L";
    if (v == 0.5f)
        return "C";
    if (v == 1.0f)
        return "R";

    const bool left = v < 0.5f;
    // Example: v = 0.25 gives 50, shown as "50L"; v = 0.47 gives 6, shown as "6.0L".
    const float a = left ? 100.0f - 200.0f * v : 200.0f * v - 100.0f;
    juce::String amount = a < 10.0f ? fixed(a, 1) : integerPart(a);
    // A value just under 10 rounds to "10.0" and is shown as "10", the way integerPart would show
    // it.
    if (amount == "10.0")
        amount = "10";
    return amount + (left ? "L" : "R");
}

juce::String volumeText(float v)
{
    if (v == 0.0f)
        return "Off";

    // 6 dB per doubling of v: v = 0.25 gives -6, shown as "-6.00dB"; v = 0.05 gives about -19.93,
    // shown as "-19.9dB".
    const float d = 6.0f - 6.0f * std::log(1.0f / v) / std::log(2.0f);
    return fixed(d, d > -10.0f ? 2 : 1) + "dB";
}

juce::String bipolarDepthText(float v)
{
    const float d = 200.0f * v - 100.0f;
    if (d == 0.0f)
        return {};

    if (std::abs(d) < 1.0f)
    {
        const auto text = fixed(d, 2);
        // A depth just under 1 in magnitude rounds to "1.00" and is shown with one decimal, like
        // the next band.
        return text == "1.00" ? "1.0" : (text == "-1.00" ? "-1.0" : text);
    }
    if (std::abs(d) < 10.0f)
    {
        const auto text = fixed(d, 1);
        return text == "10.0" ? "10" : (text == "-10.0" ? "-10" : text);
    }
    return integerPart(d);
}

juce::String depthText(float v)
{
    const float d = 100.0f * v;
    if (d == 0.0f)
        return {};

    if (d < 1.0f)
    {
        const auto text = fixed(d, 2);
        return text == "1.00" ? "1.0" : text;
    }
    if (d < 10.0f)
    {
        const auto text = fixed(d, 1);
        return text == "10.0" ? "10" : text;
    }
    return integerPart(d);
}

} // namespace veld::ValueTexts
