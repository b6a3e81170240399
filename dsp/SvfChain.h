#pragma once

#include "dsp/AudioMath.h"
#include "dsp/FilterKernel.h"
#include <cstdint>

namespace veld
{

class AudioMath;
class Chamberlin12Db;

// Runs up to four 12 dB stages in series (a 24 dB pair, or both serial filter units) in one loop
// over the samples. Each stage keeps its own state and coefficients and computes exactly what it
// would compute alone, so the samples are the same bit for bit; what changes is that the
// recursions of all stages are in flight together instead of one long dependency chain per stage.
// Handles one recursion step per sample (44.1 kHz and above); below that the stages run alone.
// Two chains that read the same input (the units of the parallel routing) can also run side by
// side in one loop, so that the recursions of both are in flight together.
class SvfChain
{
public:
    static constexpr int32_t maxStages = 4;
    static_assert(maxStages == AudioMath::coefficientBlockCount);

    // The stages' coefficients go into the context's blocks while the chain runs.
    explicit SvfChain(AudioMath& mathToUse) : math(mathToUse), blocks(mathToUse.coefficientBlocks) {}

    // Appends a stage; it reads the previous stage's output (the first reads its own input).
    void add(Chamberlin12Db& stage);
    int32_t size() const { return count; }

    // Filters the first stage's input into the last stage's output buffer.
    void process(int32_t n);

    // Runs both chains as their own process() calls would, in one loop over the samples. Neither
    // chain may read what the other writes; each may hold at most two stages.
    static void processSideBySide(SvfChain& a, SvfChain& b, int32_t n);

private:
    struct Stage
    {
        Chamberlin12Db* node = nullptr;
        kernel::CoefficientBlock* block = nullptr; // filled while the cutoff or resonance moves
        const float* cutoff = nullptr;
        const float* resonance = nullptr; // only while it varies
        bool cutoffVaries = false;
        bool resonanceVaries = false;
        bool sharesCutoff = false; // same varying cutoff as the stage before: its omega is reused
        kernel::SvfTap tap = kernel::SvfTap::low;
        double w = 0.0, f = 0.0, q = 0.0, unlimited = 0.0;
        kernel::SvfState left, right;
    };

    template <int32_t stageCount, bool varying>
    struct RunningChain;

    // Prepares every stage for a call, the first with block firstBlock of the context and each
    // next one with the block after; true if any coefficient moves in it.
    bool begin(int32_t firstBlock);
    void begin(Stage& stage, const Stage* previous) const;
    static void end(const Stage& stage);

    // Fills the stage's coefficient block for samples start ... start + length - 1 of the chunk
    // and leaves the last sample's coefficients in the stage.
    void computeCoefficients(Stage& stage, const Stage* previous, int32_t start, int32_t length) const;

    // Runs chain a, and chain b beside it when bCount is not 0.
    template <int32_t aCount, int32_t bCount, bool varying>
    static void run(SvfChain& a, SvfChain* b, int32_t n);

    const AudioMath& math;
    kernel::CoefficientBlock* const blocks;
    Stage stages[maxStages];
    int32_t count = 0;
};

} // namespace veld
