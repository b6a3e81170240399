/*
 * Runs the filter arithmetic of the measured cases as plain loops over raw sample arrays.
 * StaticFloor derives three stages' coefficients from fixed controls and can run the cascade in
 * three loop layouts over the same stored state. HeavyFloor smooths the cutoff per sample,
 * recomputes its coefficients every sample, and sums a low-pass and a band-pass branch. Both
 * classes keep their filter state in members between calls. Each process call packs that state
 * into stereo lanes, runs the loop, and splits the state back, so consecutive calls continue one
 * signal.
 */
#include "FloorFilters.h"

#include "dsp/FilterKernel.h"
#include "dsp/ParameterSmoother.h"
#include "dsp/SvfStereo.h"
#include <cmath>

namespace veld::bench
{

using namespace veld::kernel;

namespace
{
    // Both classes turn an omega into a state-variable frequency through this one helper, with
    // referenceOmega(1.0f) as its reference.
    double frequencyOf(double omega) { return svfFrequency(omega, referenceOmega(1.0f)); }
} // namespace

// The controls are const members, so coefficients() gives the same values on every call for the
// object's lifetime.
StaticFloor::StaticFloor(double sampleRate, float c1, float r1, float c2, float r2)
    : omegaBase(kernel::omegaBase(sampleRate)), cutoff1(c1), resonance1(r1), cutoff2(c2), resonance2(r2)
{
}

// Stages 1 and 2 share cutoff2's unlimited frequency, but stage 2 is damped as if its resonance
// were 0. Each frequency is limited against its own damping, so the two stages' f may differ even
// with the same cutoff.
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
    // Each scalar coefficient is broadcast so the left and right lanes use the same value.
    const Stereo f1(k.f[0]), f2(k.f[1]), f3(k.f[2]), q1(k.q[0]), q2(k.q[1]), q3(k.q[2]);

    // The stored per-channel states are packed into lanes here and split back at the end; without
    // the split the next call would restart from the old state.
    StereoSvfState s1 = stereo(stages[0][0], stages[0][1]);
    StereoSvfState s2 = stereo(stages[1][0], stages[1][1]);
    StereoSvfState s3 = stereo(stages[2][0], stages[2][1]);

    for (int32_t i = 0; i < n; ++i)
    {
        const Stereo x = stereoOfFloats(left[i], right[i]);
        // Each sample passes through stage 1, then 2, then 3 before the next sample is read.
        storeFloats(svfRecursion<LowTap>(s3, svfStereoStep<LowTap>(s2, svfStereoStep<LowTap>(s1, x, f1, q1), f2, q2), f3, q3), left[i], right[i]);
    }

    split(s1, stages[0][0], stages[0][1]);
    split(s2, stages[1][0], stages[1][1]);
    split(s3, stages[2][0], stages[2][1]);
}

void StaticFloor::processStageByStage(float* left, float* right, int32_t n)
{
    const auto k = coefficients();

    // The stages must run in order 0, 1, 2, since each loop reads the left and right samples the
    // previous stage has already overwritten.
    for (int32_t s = 0; s < 3; ++s)
    {
        const Stereo f(k.f[s]), q(k.q[s]);
        StereoSvfState state = stereo(stages[s][0], stages[s][1]);
        for (int32_t i = 0; i < n; ++i)
            storeFloats(svfRecursion<LowTap>(state, stereoOfFloats(left[i], right[i]), f, q), left[i], right[i]);
        split(state, stages[s][0], stages[s][1]);
    }
}

// Stage 1 finishes the whole chunk before stages 2 and 3 run together per sample over its output.
void StaticFloor::processPairFused(float* left, float* right, int32_t n)
{
    const auto k = coefficients();
    const Stereo f1(k.f[0]), f2(k.f[1]), f3(k.f[2]), q1(k.q[0]), q2(k.q[1]), q3(k.q[2]);

    StereoSvfState s1 = stereo(stages[0][0], stages[0][1]);
    for (int32_t i = 0; i < n; ++i)
        storeFloats(svfRecursion<LowTap>(s1, stereoOfFloats(left[i], right[i]), f1, q1), left[i], right[i]);
    split(s1, stages[0][0], stages[0][1]);

    StereoSvfState s2 = stereo(stages[1][0], stages[1][1]);
    StereoSvfState s3 = stereo(stages[2][0], stages[2][1]);
    for (int32_t i = 0; i < n; ++i)
    {
        const Stereo x = stereoOfFloats(left[i], right[i]);
        storeFloats(svfRecursion<LowTap>(s3, svfStereoStep<LowTap>(s2, x, f2, q2), f3, q3), left[i], right[i]);
    }
    split(s2, stages[1][0], stages[1][1]);
    split(s3, stages[2][0], stages[2][1]);
}

HeavyFloor::HeavyFloor(double sampleRate) : omegaBase(kernel::omegaBase(sampleRate)) {}

void HeavyFloor::process(float* left, float* right, const float* const cutoff[2], const float* const resonance[2], int32_t n)
{
    // The smoother's coefficient depends only on the fixed smoothing constant and the sample rate,
    // so it is computed once per call.
    const double c = onePoleCoefficient(cutoffOmega(omegaBase, ParameterSmoother::cutoffSmoothing));
    // Every second stage has no resonance, so its damping is fixed for the whole call.
    const double q2 = svfDamping(0.0f);

    for (int32_t i = 0; i < n; ++i)
    {
        const float inL = left[i], inR = right[i];
        float outL = 0.0f, outR = 0.0f;

        for (int32_t f = 0; f < 2; ++f)
        {
            // smoothing[f] holds filter f's three smoother values, which persist across calls;
            // cutoff[f][i] is the target they move towards.
            const float x = smootherStep(smoothing[f], cutoff[f][i], c);

            // The library works this out again for the second stage; once is enough here.
            const double unlimited = frequencyOf(cutoffOmega(omegaBase, x));
            const double q1 = svfDamping(resonance[f][i]);
            const double f1 = svfLimitedFrequency(unlimited, q1);
            const double f2 = svfLimitedFrequency(unlimited, q2);

            auto& st = stages[f];
            const Stereo in = stereoOfFloats(inL, inR);
            float l = 0.0f, r = 0.0f;
            // Filter 0 takes the low tap of both its stages and filter 1 the band tap; st[0] and
            // st[1] are the filter's two stages.
            if (f == 0)
                storeFloats(svfRecursion<LowTap>(st[1], svfStereoStep<LowTap>(st[0], in, Stereo(f1), Stereo(q1)), Stereo(f2), Stereo(q2)), l, r);
            else
                storeFloats(svfRecursion<BandTap>(st[1], svfStereoStep<BandTap>(st[0], in, Stereo(f1), Stereo(q1)), Stereo(f2), Stereo(q2)), l, r);
            // Both branches read the saved inL and inR. Writing left[i] before the second filter
            // ran would feed it the first filter's output instead of the input.
            outL += l;
            outR += r;
        }

        left[i] = outL;
        right[i] = outR;
    }
}

} // namespace veld::bench
