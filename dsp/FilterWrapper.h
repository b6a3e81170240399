#pragma once

#include "dsp/Chamberlin12Db.h"
#include "dsp/Choices.h"
#include "dsp/OnePole.h"
#include "dsp/SvfChain.h"

namespace veld
{

// One filter unit: owns a filter of every type, each with its own state, and runs only the one
// its type selects (the 24 dB types as two 12 dB stages in place). All of them write straight
// into the unit's output buffer.
class FilterWrapper : public AudioNode
{
public:
    explicit FilterWrapper(AudioNode* parentNode);

    // Wires the filters to the unit's ports once its own ports are connected.
    void connectChildren();

    void process(int32_t n) override;

    // Appends the 12 dB stages the current type runs to a chain; false, with nothing appended,
    // for a type that is not made of them ("Off" and the 6 dB types).
    bool addStagesTo(SvfChain& chain);

    // Runs two units in series, the first feeding the second, as their own process() calls would:
    // in one loop over both units' stages when that is possible.
    static void processInSeries(FilterWrapper& first, FilterWrapper& second, int32_t n);

    // Runs two units that filter the same input, as their own process() calls would: in one loop
    // over both units' stages when that is possible.
    static void processSideBySide(FilterWrapper& first, FilterWrapper& second, int32_t n);

    Port<float>* const cutoff;      // 1 x 512
    Port<float>* const resonance;   // 1 x 512; may stay unconnected (no resonance)
    Port<float>* const filterType;  // 1 x 1, one step per FilterType
    Port<float>* const input;       // 2 x 512; its active flag says whether there is anything to filter
    Port<float>* const output;      // 2 x 512; active when the input is

private:
    FilterType currentType() const;

    // The filter state of every type survives while another type is chosen.
    OnePoleLp onePoleLowPass;
    OnePoleHp onePoleHighPass;
    Chamberlin12DbLp lowPass1, lowPass2;
    Chamberlin12DbHp highPass1, highPass2;
    Chamberlin12DbBp bandPass1, bandPass2;
    Chamberlin12DbPeak peak;
    Chamberlin12DbNotch notch;
};

} // namespace veld
