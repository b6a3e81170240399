#pragma once

#include "dsp/FilterKernel.h"

#if ! defined(__SSE2__)
    #error "The stereo recursion is written for SSE2, which every x86-64 processor has"
#endif

#include <emmintrin.h>
#include <xsimd/xsimd.hpp>

// Both channels of a state-variable stage in the two lanes of one SSE2 register: the left channel
// in the first, the right in the second. Each lane does exactly the operations the channel does
// alone (svfStep), so the samples are the same bit for bit, with half the instructions.
namespace veld::kernel
{

using Stereo = xsimd::batch<double, xsimd::sse2>;
using StereoSvfState = BasicSvfState<Stereo>;

inline Stereo stereo(double left, double right)
{
    return _mm_setr_pd(left, right);
}

inline Stereo stereoOfFloats(float left, float right)
{
    return _mm_cvtps_pd(_mm_setr_ps(left, right, 0.0f, 0.0f));
}

inline StereoSvfState stereo(const SvfState& left, const SvfState& right)
{
    return { stereo(left.low, right.low), stereo(left.high, right.high), stereo(left.band, right.band) };
}

inline void split(const StereoSvfState& state, SvfState& left, SvfState& right)
{
    left = { state.low.get(0), state.high.get(0), state.band.get(0) };
    right = { state.low.get(1), state.high.get(1), state.band.get(1) };
}

// Each channel's output as the float svfStep returns, read back as the double the next stage
// takes.
inline Stereo roundedToFloats(const Stereo& x)
{
    return _mm_cvtps_pd(_mm_cvtpd_ps(x));
}

// Each lane rounded to the float it stores, as svfStep returns it.
inline void storeFloats(const Stereo& x, float& left, float& right)
{
    const __m128 pair = _mm_cvtpd_ps(x);
    left = _mm_cvtss_f32(pair);
    right = _mm_cvtss_f32(_mm_shuffle_ps(pair, pair, 1));
}

// svfStep on both channels: the stage's float output in each lane, as a double.
template <typename Tap>
inline Stereo svfStereoStep(StereoSvfState& state, const Stereo& x, const Stereo& f, const Stereo& q)
{
    return roundedToFloats(svfRecursion<Tap>(state, x, f, q));
}

} // namespace veld::kernel
