#pragma once

#include "dsp/PortSignal.h"
#include <type_traits>

namespace veld
{

constexpr int32_t lfoCount = 4;

// The LFO terms that take part in one chunk: running LFOs whose depth is not zero, in LFO order.
// A stopped LFO counts as depth 0 whatever its amount says.
struct ModulationTerms
{
    enum Decoding
    {
        bipolar,  // depth = 2 v - 1, 0.5 means none
        unipolar  // depth = v, 0 means none
    };

    ModulationTerms(Port<float>* const (&modulation)[lfoCount], Port<float>* const (&amount)[lfoCount], Decoding decoding)
    {
        for (int32_t k = 0; k < lfoCount; ++k)
        {
            if (! modulation[k]->isActive() || ! hasSignal(*amount[k]))
                continue;

            const float v = amount[k]->getValue();
            const float d = decoding == bipolar ? 2.0f * v - 1.0f : v;
            if (d != 0.0f)
            {
                depth[count] = d;
                signal[count] = modulation[k]->getChannel(0);
                ++count;
            }
        }
    }

    // The product of (1 + d_k m_k) over the terms at sample i, in LFO order.
    template <int32_t terms>
    float product(int32_t i) const
    {
        float p = 1.0f + depth[0] * signal[0][i];
        for (int32_t k = 1; k < terms; ++k)
            p *= 1.0f + depth[k] * signal[k][i];
        return p;
    }

    // The sum of d_k m_k over the terms at sample i, in LFO order.
    template <int32_t terms>
    float sum(int32_t i) const
    {
        float s = depth[0] * signal[0][i];
        for (int32_t k = 1; k < terms; ++k)
            s += depth[k] * signal[k][i];
        return s;
    }

    // Calls body with the term count as a compile-time constant, so that every combination gets a
    // loop of its own with no test inside. Does nothing without terms.
    template <typename Body>
    void withCount(Body&& body) const
    {
        switch (count)
        {
            case 1: body(std::integral_constant<int32_t, 1>()); break;
            case 2: body(std::integral_constant<int32_t, 2>()); break;
            case 3: body(std::integral_constant<int32_t, 3>()); break;
            case 4: body(std::integral_constant<int32_t, 4>()); break;
            default: break;
        }
    }

    int32_t count = 0;
    float depth[lfoCount] = {};
    const float* signal[lfoCount] = {};
};

} // namespace veld
