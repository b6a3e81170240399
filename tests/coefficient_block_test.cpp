// The vector path of the filters' per-sample coefficients against the exact formulas, over the
// whole control range at the sample rates where it runs.

#include "dsp/CoefficientBlock.h"
#include "dsp/FilterKernel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

using namespace veld::kernel;

namespace
{

// Distance in units in the last place between two finite doubles of the same sign.
int64_t ulpsBetween(double a, double b)
{
    int64_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return std::llabs(ia - ib);
}

// Controls 0 ... 1: every 1021st float (dense where the floats are, near 0), an even grid of
// 2^18 steps (dense where the cutoffs are), and both ends.
std::vector<float> controls()
{
    std::vector<float> x;
    const uint32_t one = 0x3f800000u;
    for (uint32_t bits = 0; bits < one; bits += 1021u)
    {
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        x.push_back(value);
    }
    for (int32_t i = 0; i <= (1 << 18); ++i)
        x.push_back((float) i / (float) (1 << 18));
    return x;
}

struct Coefficients
{
    std::vector<double> omega, unlimited;
};

// One path over all controls, a block's span at a time.
Coefficients cutoffCoefficients(CoefficientPath path, double sampleRate, const std::vector<float>& x)
{
    Coefficients c;
    c.omega.resize(x.size());
    c.unlimited.resize(x.size());
    const int32_t span = CoefficientBlock::span;
    for (size_t start = 0; start < x.size(); start += (size_t) span)
    {
        const auto n = (int32_t) std::min(x.size() - start, (size_t) span);
        computeCutoff(path, omegaBase(sampleRate), referenceOmega(1.0f), x.data() + start, n, c.omega.data() + start,
                      c.unlimited.data() + start);
    }
    return c;
}

// FNV-1a over the bytes of the values.
uint64_t fingerprint(const std::vector<double>& values, uint64_t hash)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
    for (size_t i = 0; i < values.size() * sizeof(double); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

} // namespace

TEST(CoefficientBlock, VectorOmegaAndFrequencyStayWithinTheirUlpsOfExactOverTheWholeRange)
{
    const auto x = controls();
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto exact = cutoffCoefficients(CoefficientPath::exact, rate, x);
        const auto vector = cutoffCoefficients(CoefficientPath::vector, rate, x);
        int64_t worstOmega = 0, worstFrequency = 0;
        for (size_t i = 0; i < x.size(); ++i)
        {
            worstOmega = std::max(worstOmega, ulpsBetween(exact.omega[i], vector.omega[i]));
            worstFrequency = std::max(worstFrequency, ulpsBetween(exact.unlimited[i], vector.unlimited[i]));
        }
        EXPECT_LE(worstOmega, omegaMaxUlps) << rate;
        EXPECT_LE(worstFrequency, frequencyMaxUlps) << rate;
    }
}

TEST(CoefficientBlock, DampingAndTheStabilityLimitGiveTheSameBitsOnBothPaths)
{
    const auto r = controls();
    const auto n = (int32_t) r.size();
    std::vector<double> exactQ(r.size()), vectorQ(r.size());
    computeDamping(CoefficientPath::exact, r.data(), n, exactQ.data());
    computeDamping(CoefficientPath::vector, r.data(), n, vectorQ.data());
    EXPECT_EQ(std::memcmp(exactQ.data(), vectorQ.data(), r.size() * sizeof(double)), 0);

    // Unlimited F from 0 to 2 against every damping, and F on, just below and just above the
    // bound 2 - q.
    std::vector<double> unlimited(r.size());
    for (size_t i = 0; i < r.size(); ++i)
    {
        const double bound = 2.0 - exactQ[i];
        switch (i % 4)
        {
            case 0: unlimited[i] = 2.0 * (double) i / (double) r.size(); break;
            case 1: unlimited[i] = bound; break;
            case 2: unlimited[i] = std::nextafter(bound, 0.0); break;
            default: unlimited[i] = std::nextafter(bound, 2.0); break;
        }
    }
    std::vector<double> exactF(r.size()), vectorF(r.size());
    computeLimited(CoefficientPath::exact, unlimited.data(), exactQ.data(), n, exactF.data());
    computeLimited(CoefficientPath::vector, unlimited.data(), exactQ.data(), n, vectorF.data());
    EXPECT_EQ(std::memcmp(exactF.data(), vectorF.data(), r.size() * sizeof(double)), 0);
}

TEST(CoefficientBlock, AValueComesOutTheSameWhereverItStandsInTheBlock)
{
    // An odd block length puts a control into the block's last, unpaired place.
    const float x[] = { 0.1f, 0.35f, 0.7f, 0.999f, 0.5f };
    double omega[5], unlimited[5];
    computeCutoff(CoefficientPath::vector, omegaBase(48000.0), referenceOmega(1.0f), x, 5, omega, unlimited);
    for (int32_t i = 0; i < 5; ++i)
    {
        double w = 0.0, u = 0.0;
        computeCutoff(CoefficientPath::vector, omegaBase(48000.0), referenceOmega(1.0f), x + i, 1, &w, &u);
        EXPECT_EQ(w, omega[i]) << i;
        EXPECT_EQ(u, unlimited[i]) << i;
    }
}

// The vector path is fixed SSE2 arithmetic without fused operations, so its values are the same
// on every x86-64 processor and with any compiler flags for the machine: pinned here, as the
// standard library's exp and sin (which may pick fused versions on processors that have them)
// could not be.
TEST(CoefficientBlock, VectorValuesAreTheSameOnEveryMachine)
{
    const auto x = controls();
    uint64_t hash = 14695981039346656037ull;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto c = cutoffCoefficients(CoefficientPath::vector, rate, x);
        hash = fingerprint(c.unlimited, fingerprint(c.omega, hash));
    }
    if (std::getenv("VELD_PRINT_REFERENCES") != nullptr)
        std::printf("vector coefficients: 0x%016llxull\n", (unsigned long long) hash);
    EXPECT_EQ(hash, 0xb3bbf87a95eadc16ull);
}
