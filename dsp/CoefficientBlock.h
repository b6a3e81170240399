#pragma once

#include <cstdint>

namespace veld::kernel
{

// How the coefficients of a 12 dB stage whose cutoff or resonance moves are computed.
//   exact:  the formulas of FilterKernel.h one sample at a time, with the standard library's exp
//           and sin. Every pinned reference render is made this way.
//   vector: the same formulas two samples at a time in SSE2 lanes, with xsimd's exp and sin. The
//           damping and the stability limit are the same operations and give the same bits; omega
//           and the unlimited F differ from exact by at most the ulps below. SSE2 is in every
//           x86-64 processor and the lanes are always SSE2, never chosen at run time, so the
//           vector path too gives the same samples on every such machine.
enum class CoefficientPath : uint8_t
{
    exact,
    vector
};

// The largest differences between the two paths, in units in the last place: found by comparing
// every float control 0 ... 1 at 22.05, 44.1, 48 and 96 kHz; the tests check a dense part of that.
// About one value in two hundred differs at all. A limited F differs by as much as its unlimited
// F, except where the unlimited F lies that close to the bound 2 - q: there one path may keep it
// and the other take the bound less the margin.
constexpr int64_t omegaMaxUlps = 2;
constexpr int64_t frequencyMaxUlps = 3;

// One stage's coefficients for a run of samples, computed ahead of the recursion, which cannot
// be vectorised and then only reads them. The tree's processing context holds them (AudioMath),
// so that the audio path never allocates them; chunks longer than span are done span samples at
// a time.
struct CoefficientBlock
{
    static constexpr int32_t span = 128;

    alignas(16) double omega[span];     // pi * cutoff / sample rate
    alignas(16) double unlimited[span]; // 2 sin omega, omega held at the top of the range
    alignas(16) double q[span];         // damping
    alignas(16) double f[span];         // F kept below the stability bound 2 - q
};

// omega and unlimited F of the cutoff controls x[0 ... n - 1], n <= span (kernel::cutoffOmega and
// kernel::svfFrequency), omega held at highest.
void computeCutoff(CoefficientPath path, double base, double highest, const float* x, int32_t n, double* omega, double* unlimited);

// The damping of the resonance controls r[0 ... n - 1] (kernel::svfDamping).
void computeDamping(CoefficientPath path, const float* r, int32_t n, double* q);

// F of each unlimited F and damping (kernel::svfLimitedFrequency).
void computeLimited(CoefficientPath path, const double* unlimited, const double* q, int32_t n, double* f);

} // namespace veld::kernel
