#include "FloorFilters.h"

#include "dsp/FilterKernel.h"
#include "dsp/ParameterSmoother.h"
#include <cmath>

namespace veld::bench
{

using namespace veld::kernel;

namespace
{
    double frequencyOf(double omega) { return svfFrequency(omega, referenceOmega(1.0f)); }
} // namespace

StaticFloor::StaticFloor(double sampleRate, float c1, float r1, float c2, float r2)
    : omegaBase(kernel::omegaBase(sampleRate)), cutoff1(c1), resonance1(r1), cutoff2(c2), resonance2(r2)
{
}

StaticFloor::Coefficients StaticFloor::coefficients() const
{
    Coefficients k;
    k.q[0] = svfDamping(resonance1);
    k.f[0] = svfLimitedFrequency(frequencyOf(cutoffOmega(omegaBase, cutoff1)), k.q[0]);
    k.q[1] = svfDamping(resonance2);
    const double unlimited2 = frequencyOf(cutoffOmega(omegaBase, cutoff2));
    k.f[1] = svfLimitedFrequency(unlimited2, k.q[1]);
    k.q[2] = svfDamping(0.0f);
    k.f[2] = svfLimitedFrequency(unlimited2, k.q[2]);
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
        left[i] = svfStep<LowTap>(l3, svfStep<LowTap>(l2, svfStep<LowTap>(l1, left[i], f1, q1), f2, q2), f3, q3);
        right[i] = svfStep<LowTap>(r3, svfStep<LowTap>(r2, svfStep<LowTap>(r1, right[i], f1, q1), f2, q2), f3, q3);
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
            left[i] = svfStep<LowTap>(l, left[i], f, q);
            right[i] = svfStep<LowTap>(r, right[i], f, q);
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
        left[i] = svfStep<LowTap>(l1, left[i], k.f[0], k.q[0]);
        right[i] = svfStep<LowTap>(r1, right[i], k.f[0], k.q[0]);
    }
    stages[0][0] = l1, stages[0][1] = r1;

    Stage l2 = stages[1][0], l3 = stages[2][0], r2 = stages[1][1], r3 = stages[2][1];
    for (int32_t i = 0; i < n; ++i)
    {
        left[i] = svfStep<LowTap>(l3, svfStep<LowTap>(l2, left[i], k.f[1], k.q[1]), k.f[2], k.q[2]);
        right[i] = svfStep<LowTap>(r3, svfStep<LowTap>(r2, right[i], k.f[1], k.q[1]), k.f[2], k.q[2]);
    }
    stages[1][0] = l2, stages[2][0] = l3, stages[1][1] = r2, stages[2][1] = r3;
}

HeavyFloor::HeavyFloor(double sampleRate) : omegaBase(kernel::omegaBase(sampleRate)) {}

void HeavyFloor::process(float* left, float* right, const float* const cutoff[2], const float* const resonance[2], int32_t n)
{
    const double c = onePoleCoefficient(cutoffOmega(omegaBase, ParameterSmoother::cutoffSmoothing));
    const double q2 = svfDamping(0.0f);

    for (int32_t i = 0; i < n; ++i)
    {
        const float inL = left[i], inR = right[i];
        float outL = 0.0f, outR = 0.0f;

        for (int32_t f = 0; f < 2; ++f)
        {
            const float x = smootherStep(smoothing[f], cutoff[f][i], c);

            // The library works this out again for the second stage; once is enough here.
            const double unlimited = frequencyOf(cutoffOmega(omegaBase, x));
            const double q1 = svfDamping(resonance[f][i]);
            const double f1 = svfLimitedFrequency(unlimited, q1);
            const double f2 = svfLimitedFrequency(unlimited, q2);

            auto& st = stages[f];
            if (f == 0)
            {
                outL += svfStep<LowTap>(st[1][0], svfStep<LowTap>(st[0][0], inL, f1, q1), f2, q2);
                outR += svfStep<LowTap>(st[1][1], svfStep<LowTap>(st[0][1], inR, f1, q1), f2, q2);
            }
            else
            {
                outL += svfStep<BandTap>(st[1][0], svfStep<BandTap>(st[0][0], inL, f1, q1), f2, q2);
                outR += svfStep<BandTap>(st[1][1], svfStep<BandTap>(st[0][1], inR, f1, q1), f2, q2);
            }
        }

        left[i] = outL;
        right[i] = outR;
    }
}

} // namespace veld::bench
