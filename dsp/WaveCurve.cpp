#include "dsp/WaveCurve.h"

#include <algorithm>

namespace veld
{

int32_t WaveCurve::typeCode(float typeValue)
{
    return std::min((int32_t) (typeValue * 4.0f), 3);
}

// Points with equal x keep their point order: a new entry goes after every entry with the same x.
void WaveCurve::insertPoint(int32_t x, float y, int32_t repetitions)
{
    int32_t position = 0;
    while (position < controlCount && controlX[position] <= x)
        ++position;

    for (int32_t i = controlCount - 1; i >= position; --i)
    {
        controlX[i + repetitions] = controlX[i];
        controlY[i + repetitions] = controlY[i];
    }

    for (int32_t r = 0; r < repetitions; ++r)
    {
        controlX[position + r] = x;
        controlY[position + r] = y;
    }

    controlCount += repetitions;
}

void WaveCurve::setFlatLine(float y)
{
    static constexpr int32_t flatX[6] = { 0, 0, 0, periodLength, periodLength, periodLength };
    for (int32_t i = 0; i < 6; ++i)
    {
        controlX[i] = flatX[i];
        controlY[i] = y;
    }
    controlCount = 6;
}

// The flat line at zero (only setFlatLine leaves six entries) covers the whole period, so every
// sample of every table comes out +0.0f: the bits of a fresh page.
bool WaveCurve::isSilentLine() const
{
    return controlCount == 6 && controlY[0] == 0.0f;
}

void WaveCurve::setPoints(const float* pointX, const float* pointY, const float* pointType)
{
    controlCount = 0;
    for (int32_t i = 0; i < pointCount; ++i)
    {
        const int32_t repetitions = typeCode(pointType[i]);
        if (repetitions == 0)
            continue;

        const auto x = (int32_t) (pointX[i] * (float) periodLength);
        const float y = pointY[i] * 2.0f - 1.0f;
        insertPoint(x, y, repetitions);
    }

    const int32_t n = controlCount;
    if (n == 0)
    {
        setFlatLine(0.0f);
    }
    else if (n == 1 || (n == 2 && controlX[0] == controlX[1]) || (n == 3 && controlX[0] == controlX[2]))
    {
        setFlatLine(controlY[0]);
    }
    else if (n == 2)
    {
        // Too few entries to wrap by three: extend the pair periodically by hand.
        const int32_t a = controlX[0], b = controlX[1];
        const float ya = controlY[0], yb = controlY[1];
        const int32_t xs[8] = { b - 65536, a - 32768, b - 32768, a, b, a + 32768, b + 32768, a + 65536 };
        for (int32_t i = 0; i < 8; ++i)
        {
            controlX[i] = xs[i];
            controlY[i] = (i % 2 == 0) ? yb : ya;
        }
        controlCount = 8;
    }
    else
    {
        // Periodic extension: the last three entries a period earlier before the list, the first
        // three a period later after it, so every sample of the period lies on a full segment.
        for (int32_t i = n - 1; i >= 0; --i)
        {
            controlX[i + 3] = controlX[i];
            controlY[i + 3] = controlY[i];
        }
        for (int32_t i = 0; i < 3; ++i)
        {
            controlX[i] = controlX[n + i] - periodLength;
            controlY[i] = controlY[n + i];
            controlX[n + 3 + i] = controlX[3 + i] + periodLength;
            controlY[n + 3 + i] = controlY[3 + i];
        }
        controlCount = n + 6;
    }
}

void WaveCurve::render(float* out) const
{
    int32_t j = 0;

    for (int32_t s = 0; s + 3 < controlCount; ++s)
    {
        const int32_t x0 = controlX[s], x1 = controlX[s + 1], x2 = controlX[s + 2], x3 = controlX[s + 3];
        const float y0 = controlY[s], y1 = controlY[s + 1], y2 = controlY[s + 2], y3 = controlY[s + 3];

        if (x3 == x0)
            continue;

        if (x1 == x0 && x2 == x1 && y0 == y1 && y1 == y2)
        {
            // Leaving a sharp point the spline is a straight line: interpolate it directly.
            const float w = (float) (x3 - x0) / 6.0f;
            const float slope = (y3 - y0) / 6.0f;
            if (j == 0 && w <= (float) -x0)
                continue;

            float u = 0.0f;
            do
            {
                out[j] = u * slope + y0;
                ++j;
                if (j == periodLength)
                    return;
                u = (float) (j - x0) / w;
            } while (u < 1.0f);
            continue;
        }

        const int32_t d = std::max({ x1 - x0, x2 - x1, x3 - x2 });
        const float ax = (float) (3 * (x1 - x2) - x0 + x3) / 6.0f;
        const float bx = (float) (3 * (x0 - 2 * x1 + x2)) / 6.0f;
        const float cx = (float) (3 * (x2 - x0)) / 6.0f;
        const float dx = (float) (x0 + 4 * x1 + x2) / 6.0f;
        const float ay = (3.0f * y1 - y0 - 3.0f * y2 + y3) / 6.0f;
        const float by = (3.0f * y0 - 6.0f * y1 + 3.0f * y2) / 6.0f;
        const float cy = (3.0f * y2 - 3.0f * y0) / 6.0f;
        const float dy = (y0 + 4.0f * y1 + y2) / 6.0f;

        // With steps of 1/D, x moves at most half a sample per step, so no sample is skipped.
        const float dt = 1.0f / (float) d;
        for (float t = 0.0f; t <= 1.0f; t += dt)
        {
            const float x = ((ax * t + bx) * t + cx) * t + dx;
            if ((int32_t) x >= j)
            {
                out[j] = ((ay * t + by) * t + cy) * t + dy;
                ++j;
                if (j == periodLength)
                    return;
            }
        }
    }
}

} // namespace veld
