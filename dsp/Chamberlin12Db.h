#pragma once

#include "dsp/Filter.h"

#include <limits>

namespace veld
{

// The 12 dB per octave state-variable filter. Coefficients are refreshed once per chunk for a
// constant control and once per sample for a varying one; the four variants keep the test on the
// control inputs out of the per-sample loop.
class Chamberlin12Db : public Filter
{
public:
    explicit Chamberlin12Db(AudioNode* parentNode);

    void process(int32_t n) override;
    void reset() override;

    Port<float>* const cutoff;
    Port<float>* const resonance; // may stay unconnected: no resonance
    Port<float>* const input;
    Port<float>* const output;

    // The coefficients of the last computation, kept between calls.
    double getOmega() const { return omega; }
    double getFrequencyCoefficient() const { return frequencyCoefficient; }
    double getDamping() const { return damping; }

protected:
    friend class SvfChain;

    // Starts afresh if the recursion ran away in the last chunk.
    void resetIfRunaway();

    virtual void processStatic(int32_t n) = 0;
    virtual void processCutoffVarying(int32_t n) = 0;
    virtual void processResonanceVarying(int32_t n) = 0;
    virtual void processBothVarying(int32_t n) = 0;

    // The resonance sample 0 for a chunk, 0 without a resonance input.
    float staticResonance() const;

    // Below 44.1 kHz, where each sample takes several recursion steps (AudioMath::filterSteps):
    // one loop per refresh rule; Tap picks the output from low, high and band. At one step per
    // sample the stage runs as an SvfChain of one.
    template <typename Tap, bool cutoffVaries, bool resonanceVaries>
    void run(int32_t n);

    kernel::SvfTap tap = kernel::SvfTap::low;

    kernel::SvfState left, right;
    double omega = 0.0;
    double frequencyCoefficient = 0.0;
    double damping = 0.0;
    double unlimitedFrequency = 0.0; // 2 sin w of the last sample, before the stability limit

    // omega and 2 sin omega of the last still cutoff, kept so that a cutoff that stays where it
    // was costs no exp and sin in the next chunk.
    struct StillCutoff
    {
        float x = std::numeric_limits<float>::quiet_NaN(); // equal to nothing: nothing kept yet
        double omegaBase = 0.0;
        double omega = 0.0;
        double unlimited = 0.0;
    };
    StillCutoff stillCutoff;
};

// Implements the four variants for one output tap.
template <typename Tap>
class Chamberlin12DbTapped : public Chamberlin12Db
{
public:
    explicit Chamberlin12DbTapped(AudioNode* parentNode) : Chamberlin12Db(parentNode) { tap = kernel::TapOf<Tap>::value; }

protected:
    void processStatic(int32_t n) override { run<Tap, false, false>(n); }
    void processCutoffVarying(int32_t n) override { run<Tap, true, false>(n); }
    void processResonanceVarying(int32_t n) override { run<Tap, false, true>(n); }
    void processBothVarying(int32_t n) override { run<Tap, true, true>(n); }
};

class Chamberlin12DbLp : public Chamberlin12DbTapped<kernel::LowTap> { public: using Chamberlin12DbTapped::Chamberlin12DbTapped; };
class Chamberlin12DbHp : public Chamberlin12DbTapped<kernel::HighTap> { public: using Chamberlin12DbTapped::Chamberlin12DbTapped; };
class Chamberlin12DbBp : public Chamberlin12DbTapped<kernel::BandTap> { public: using Chamberlin12DbTapped::Chamberlin12DbTapped; };
class Chamberlin12DbNotch : public Chamberlin12DbTapped<kernel::NotchTap> { public: using Chamberlin12DbTapped::Chamberlin12DbTapped; };
class Chamberlin12DbPeak : public Chamberlin12DbTapped<kernel::PeakTap> { public: using Chamberlin12DbTapped::Chamberlin12DbTapped; };

} // namespace veld

namespace veld
{
extern template class Chamberlin12DbTapped<kernel::LowTap>;
extern template class Chamberlin12DbTapped<kernel::HighTap>;
extern template class Chamberlin12DbTapped<kernel::BandTap>;
extern template class Chamberlin12DbTapped<kernel::NotchTap>;
extern template class Chamberlin12DbTapped<kernel::PeakTap>;
} // namespace veld
