#pragma once

#include "dsp/Filter.h"

namespace veld
{

// 6 dB per octave filters sharing one recursion; the derived classes choose the tap.
class OnePole : public Filter
{
public:
    explicit OnePole(AudioNode* parentNode);

    void reset() override;

    Port<float>* const cutoff;
    Port<float>* const input;
    Port<float>* const output;

protected:
    // Runs the recursion over n samples; lowPass chooses between state and input minus state.
    void run(int32_t n, bool lowPass);

    double stateL = 0.0;
    double stateR = 0.0;
};

class OnePoleLp : public OnePole
{
public:
    using OnePole::OnePole;
    void process(int32_t n) override { run(n, true); }
};

class OnePoleHp : public OnePole
{
public:
    using OnePole::OnePole;
    void process(int32_t n) override { run(n, false); }
};

} // namespace veld
