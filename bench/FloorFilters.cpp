#include "FloorFilters.h"

#include "dsp/AudioMath.h"
#include <cmath>

namespace veld::bench
{

namespace
{
    // The library's constants, written out so that nothing here goes through a node.
    constexpr double recursionOffset = (double) 1e-14f;
    constexpr float resonanceLimit = 0.99f;
    constexpr double minimumDamping = (double) 0.01f;
    constexpr double stabilityMargin = (double) 0.01f;
    constexpr float cutoffSmoothing = 0.75f;

    inline double omegaOf(double omegaBase, float x) { return omegaBase * std::exp((double) x * eightAndAHalfLn2); }
    inline double dampingOf(float r) { return r > resonanceLimit ? minimumDamping : (double) (1.0f - r); }
    inline double limited(double f, double q) { return f >= 2.0 - q ? 2.0 - q - stabilityMargin : f; }

    struct Low { static double out(double low, double, double) { return low; } };
    struct Band { static double out(double, double, double band) { return band; } };

    template <typename Tap, typename Stage>
    inline float svf(Stage& st, float sample, double f, double q)
    {
        const double s = sample;
        st.low = st.low + f * st.band;
        st.high = s - st.low - q * st.band + recursionOffset;
        st.band = f * st.high + st.band;
        return (float) Tap::out(st.low, st.high, st.band);
    }
} // namespace

StaticFloor::StaticFloor(double sampleRate, float c1, float r1, float c2, float r2)
    : omegaBase(157.07963267948966 / sampleRate), cutoff1(c1), resonance1(r1), cutoff2(c2), resonance2(r2)
{
}

StaticFloor::Coefficients StaticFloor::coefficients() const
{
    Coefficients k;
    k.q[0] = dampingOf(resonance1);
    k.f[0] = limited(2.0 * std::sin(omegaOf(omegaBase, cutoff1)), k.q[0]);
    k.q[1] = dampingOf(resonance2);
    const double unlimited2 = 2.0 * std::sin(omegaOf(omegaBase, cutoff2));
    k.f[1] = limited(unlimited2, k.q[1]);
    k.q[2] = dampingOf(0.0f);
    k.f[2] = limited(unlimited2, k.q[2]);
    return k;
}

void StaticFloor::process(float* left, float* right, int32_t n)
{
    const auto k = coefficients();
    const double f1 = k.f[0], f2 = k.f[1], f3 = k.f[2], q1 = k.q[0], q2 = k.q[1], q3 = k.q[2];

    Stage l1 = stages[0][0], l2 = stages[1][0], l3 = stages[2][0];
    Stage r1 = stages[0][1], r2 = stages[1][1], r3 = stages[2][1];

    for (int32_t i = 0; i < n; ++i)
    {
        left[i] = svf<Low>(l3, svf<Low>(l2, svf<Low>(l1, left[i], f1, q1), f2, q2), f3, q3);
        right[i] = svf<Low>(r3, svf<Low>(r2, svf<Low>(r1, right[i], f1, q1), f2, q2), f3, q3);
    }

    stages[0][0] = l1, stages[1][0] = l2, stages[2][0] = l3;
    stages[0][1] = r1, stages[1][1] = r2, stages[2][1] = r3;
}

void StaticFloor::processStageByStage(float* left, float* right, int32_t n)
{
    const auto k = coefficients();

    for (int32_t s = 0; s < 3; ++s)
    {
        const double f = k.f[s], q = k.q[s];
        Stage l = stages[s][0], r = stages[s][1];
        for (int32_t i = 0; i < n; ++i)
        {
            left[i] = svf<Low>(l, left[i], f, q);
            right[i] = svf<Low>(r, right[i], f, q);
        }
        stages[s][0] = l, stages[s][1] = r;
    }
}

void StaticFloor::processPairFused(float* left, float* right, int32_t n)
{
    const auto k = coefficients();

    Stage l1 = stages[0][0], r1 = stages[0][1];
    for (int32_t i = 0; i < n; ++i)
    {
        left[i] = svf<Low>(l1, left[i], k.f[0], k.q[0]);
        right[i] = svf<Low>(r1, right[i], k.f[0], k.q[0]);
    }
    stages[0][0] = l1, stages[0][1] = r1;

    Stage l2 = stages[1][0], l3 = stages[2][0], r2 = stages[1][1], r3 = stages[2][1];
    for (int32_t i = 0; i < n; ++i)
    {
        left[i] = svf<Low>(l3, svf<Low>(l2, left[i], k.f[1], k.q[1]), k.f[2], k.q[2]);
        right[i] = svf<Low>(r3, svf<Low>(r2, right[i], k.f[1], k.q[1]), k.f[2], k.q[2]);
    }
    stages[1][0] = l2, stages[2][0] = l3, stages[1][1] = r2, stages[2][1] = r3;
}

HeavyFloor::HeavyFloor(double sampleRate) : omegaBase(157.07963267948966 / sampleRate) {}

void HeavyFloor::process(float* left, float* right, const float* const cutoff[2], const float* const resonance[2], int32_t n)
{
    const double c = std::exp(-2.0 * omegaOf(omegaBase, cutoffSmoothing));
    const double q2 = dampingOf(0.0f);

    for (int32_t i = 0; i < n; ++i)
    {
        const float inL = left[i], inR = right[i];
        float outL = 0.0f, outR = 0.0f;

        for (int32_t f = 0; f < 2; ++f)
        {
            double* s = smoothing[f];
            s[0] = cutoff[f][i] * (1.0 - c) + c * s[0] + recursionOffset;
            s[1] = c * s[1] + s[0] * (1.0 - c);
            s[2] = s[1] * (1.0 - c) + c * s[2];
            const float x = s[2] < 0.0 ? 0.0f : (float) s[2];

            // The library works this out again for the second stage; once is enough here.
            const double unlimited = 2.0 * std::sin(omegaOf(omegaBase, x));
            const double q1 = dampingOf(resonance[f][i]);
            const double f1 = limited(unlimited, q1);
            const double f2 = limited(unlimited, q2);

            auto& st = stages[f];
            if (f == 0)
            {
                outL += svf<Low>(st[1][0], svf<Low>(st[0][0], inL, f1, q1), f2, q2);
                outR += svf<Low>(st[1][1], svf<Low>(st[0][1], inR, f1, q1), f2, q2);
            }
            else
            {
                outL += svf<Band>(st[1][0], svf<Band>(st[0][0], inL, f1, q1), f2, q2);
                outR += svf<Band>(st[1][1], svf<Band>(st[0][1], inR, f1, q1), f2, q2);
            }
        }

        left[i] = outL;
        right[i] = outR;
    }
}

} // namespace veld::bench
