#pragma once

#include <cstdint>

namespace veld
{

// The curve a drawn wave's points define: the points, taken as the control polygon of a periodic
// uniform cubic B-spline, and one period of that spline rendered at periodLength samples. The
// processor's Wave plays it and the waveform editor draws it, each with a curve of its own, so the
// editor shows the wave whether or not the host has ever run the processor. Never allocates.
class WaveCurve
{
public:
    static constexpr int32_t pointCount = 40;
    static constexpr int32_t maxControlPoints = 126; // 40 sharp points, plus 3 wrapped entries each side
    static constexpr int32_t periodLength = 32768;

    // Repetitions of a point in the control polygon: 0 empty, 1 soft, 2 medium, 3 sharp. A type
    // value of exactly 1.0 gives 4, which counts as 3.
    static int32_t typeCode(float typeValue);

    // The pointCount points' x, y and type values, 0 ... 1 each, as the parameters hold them.
    void setPoints(const float* x, const float* y, const float* type);

    // One period into out (periodLength samples).
    void render(float* out) const;

    // The flat line at zero: the wave renders to nothing but +0.0f.
    bool isSilentLine() const;

    // The control polygon, wrapped entries included.
    int32_t getControlCount() const { return controlCount; }
    int32_t getControlX(int32_t i) const { return controlX[i]; }
    float getControlY(int32_t i) const { return controlY[i]; }

private:
    void insertPoint(int32_t x, float y, int32_t repetitions);
    void setFlatLine(float y);

    int32_t controlX[maxControlPoints] = {};
    float controlY[maxControlPoints] = {};
    int32_t controlCount = 0;
};

} // namespace veld
