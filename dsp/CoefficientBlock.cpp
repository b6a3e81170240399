#include "dsp/CoefficientBlock.h"

#include "dsp/FilterKernel.h"

#if ! defined(__SSE2__)
    #error "The vector coefficients are written for SSE2, which every x86-64 processor has"
#endif

#include <emmintrin.h>
#include <xsimd/xsimd.hpp>

namespace veld::kernel
{

namespace
{
    // Always SSE2, whatever the compiler was told about the machine: a wider or fused instruction
    // set would round differently, and the product must sound the same on every x86-64 processor.
    // The engine is compiled without floating-point contraction (-ffp-contract=off), so xsimd's
    // multiply-adds stay a multiply and an add even where the compiler may use FMA; with
    // contraction the values change, which the tests' fingerprint of them would show.
    using Doubles = xsimd::batch<double, xsimd::sse2>;
    using Floats = xsimd::batch<float, xsimd::sse2>;
    constexpr int32_t lanes = (int32_t) Doubles::size;
    static_assert(lanes == 2 && CoefficientBlock::span % lanes == 0);

    // Two floats as doubles, exactly.
    Doubles widen(const Floats& x)
    {
        return _mm_cvtps_pd(x);
    }

    Floats loadTwo(const float* x)
    {
        return _mm_setr_ps(x[0], x[1], 0.0f, 0.0f);
    }

    // 2^k of a whole number k, |k| <= 1022, from its bits: k + 1.5 * 2^52 carries k in its low bits.
    Doubles twoToThe(const Doubles& k)
    {
        using Integers = xsimd::batch<int64_t, xsimd::sse2>;
        const Doubles shift(0x1.8p52);
        const Integers n = xsimd::bitwise_cast<Integers>(k + shift) - xsimd::bitwise_cast<Integers>(shift);
        return xsimd::bitwise_cast<Doubles>((n + Integers(1023)) << 52);
    }

    // xsimd's exp with its last step, the scaling by 2^k, done in the lanes: on SSE2 xsimd takes k
    // to integers through memory, one lane at a time, which stalls each call longer than the rest
    // of exp takes. The operations are xsimd's own and so are the bits.
    Doubles exp(const Doubles& y)
    {
        // Past this 2^k leaves the range above, and xsimd's exp saturates; no control 0 ... 1
        // comes near it.
        if (xsimd::any(! (xsimd::abs(y) < Doubles(700.0))))
            return xsimd::exp(y);

        using Reduction = xsimd::kernel::detail::exp_reduction<double, xsimd::sse2, xsimd::kernel::detail::exp_tag>;
        Doubles hi, lo, r;
        const Doubles k = Reduction::reduce(y, hi, lo, r);
        return Reduction::finalize(r, Reduction::approx(r), hi, lo) * twoToThe(k);
    }

    // Forced inline into the loops below, so that the polynomials' constants stay in registers
    // across the iterations rather than being loaded again for every pair.
    inline __attribute__((always_inline)) void omegaLanes(const float* x, const Doubles& base, double* omega)
    {
        (base * exp(widen(loadTwo(x)) * Doubles(octavesLn2))).store_unaligned(omega);
    }

    // xsimd's sin. Where both lanes lie in 0 ... pi/4 (cutoffs below a quarter of the sample rate)
    // its range reduction leaves them as they are and it picks the sine polynomial of them, with
    // the sign of a positive number: that polynomial alone gives the same bits, without the cosine
    // polynomial that xsimd evaluates beside it for other quadrants.
    inline __attribute__((always_inline)) Doubles sinOfOmega(const Doubles& w)
    {
        if (xsimd::all(w <= xsimd::constants::pio4<Doubles>()) && xsimd::all(w > Doubles(0.0)))
            return xsimd::kernel::detail::sin_eval(w * w, w);
        return xsimd::sin(w);
    }

    inline __attribute__((always_inline)) void unlimitedLanes(const double* omega, const Doubles& highest, double* unlimited)
    {
        const Doubles w = Doubles::load_unaligned(omega);
        // (highest < w ? highest : w), as std::min(w, highest) picks.
        (Doubles(2.0) * sinOfOmega(xsimd::select(highest < w, highest, w))).store_unaligned(unlimited);
    }

    void dampingLanes(const float* r, double* q)
    {
        // Compared and subtracted in single precision, as svfDamping does, then widened; the
        // floor is the float 0.01 whose double minimumDamping is.
        const Floats resonance = loadTwo(r);
        widen(xsimd::select(resonance > Floats(resonanceLimit), Floats(0.01f), Floats(1.0f) - resonance)).store_unaligned(q);
    }

    void limitedLanes(const double* unlimited, const double* q, double* f)
    {
        const Doubles u = Doubles::load_unaligned(unlimited);
        const Doubles bound = Doubles(2.0) - Doubles::load_unaligned(q);
        xsimd::select(u >= bound, bound - Doubles(stabilityMargin), u).store_unaligned(f);
    }
} // namespace

// An odd last sample goes through the lanes too, beside a copy of itself, so that every value
// comes out the same wherever it stands in the chunk.

void computeCutoff(CoefficientPath path, double base, double highest, const float* x, int32_t n, double* omega, double* unlimited)
{
    if (path == CoefficientPath::exact)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            omega[i] = cutoffOmega(base, x[i]);
            unlimited[i] = svfFrequency(omega[i], highest);
        }
        return;
    }

    // exp for all samples, then sin: measured, the two in one loop take about half as long again.
    const Doubles baseLanes(base), highestLanes(highest);
    const int32_t pairs = n - n % lanes;
    for (int32_t i = 0; i < pairs; i += lanes)
        omegaLanes(x + i, baseLanes, omega + i);
    for (int32_t i = 0; i < pairs; i += lanes)
        unlimitedLanes(omega + i, highestLanes, unlimited + i);
    if (pairs < n)
    {
        const float padded[lanes] = { x[pairs], x[pairs] };
        double w[lanes], u[lanes];
        omegaLanes(padded, baseLanes, w);
        unlimitedLanes(w, highestLanes, u);
        omega[pairs] = w[0], unlimited[pairs] = u[0];
    }
}

void computeDamping(CoefficientPath path, const float* r, int32_t n, double* q)
{
    if (path == CoefficientPath::exact)
    {
        for (int32_t i = 0; i < n; ++i)
            q[i] = svfDamping(r[i]);
        return;
    }

    int32_t i = 0;
    for (; i + lanes <= n; i += lanes)
        dampingLanes(r + i, q + i);
    if (i < n)
    {
        const float padded[lanes] = { r[i], r[i] };
        double out[lanes];
        dampingLanes(padded, out);
        q[i] = out[0];
    }
}

void computeLimited(CoefficientPath path, const double* unlimited, const double* q, int32_t n, double* f)
{
    if (path == CoefficientPath::exact)
    {
        for (int32_t i = 0; i < n; ++i)
            f[i] = svfLimitedFrequency(unlimited[i], q[i]);
        return;
    }

    int32_t i = 0;
    for (; i + lanes <= n; i += lanes)
        limitedLanes(unlimited + i, q + i, f + i);
    if (i < n)
    {
        const double paddedUnlimited[lanes] = { unlimited[i], unlimited[i] };
        const double paddedQ[lanes] = { q[i], q[i] };
        double out[lanes];
        limitedLanes(paddedUnlimited, paddedQ, out);
        f[i] = out[0];
    }
}

} // namespace veld::kernel
