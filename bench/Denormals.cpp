/*
 * Measures how long the product's AudioProcessor takes per block on full-scale noise and on the
 * silence that follows it, for every program, and adds the result to a Table. For each program,
 * timePassages first runs once untimed for the figures. It then runs `runs` more times, and the
 * medians of its loud and silent sums are added into program totals. The ratio of the silence
 * total to the loud total, and the single worst program's ratio, are each checked against
 * goalRatio.
 */
#include "Denormals.h"

#include "Stopwatch.h"
#include "Table.h"

#include "processor/AudioProcessor.h"

#include <algorithm>
#include <vector>

namespace veld::bench
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int32_t blockSize = 512;
constexpr int32_t blocksPerPassage = 188; // 2 s: long enough for every filter to ring out
constexpr int32_t runs = 7;
// The pass limit for silence time over loud time, checked with <=: loud 10 us and silence 12 us
// per block gives exactly 1.2 and still passes.
constexpr double goalRatio = 1.2;

// Seconds summed over every block of one passage, kept apart for the loud and the silent half.
struct Passages
{
    double loudSeconds = 0.0;
    double silenceSeconds = 0.0;
};

// One loud passage of full-scale noise, then one of silence; each block timed on its own so that
// only the processing counts.
Passages timePassages(AudioProcessor& processor, const std::vector<float>& noise)
{
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    Passages passages;

    // Loud comes first so the silent passage starts with the filters still ringing from the noise.
    for (const bool loud : { true, false })
    {
        for (int32_t b = 0; b < blocksPerPassage; ++b)
        {
            for (int c = 0; c < 2; ++c)
            {
                // Block (b * 2 + c) % 16 of the pool gives each channel its own noise, repeating
                // every 8 blocks and staying inside the 16-block vector. For example, b = 9 and c
                // = 1 gives 19 % 16 = 3, the samples from 3 * 512.
                if (loud)
                    std::copy_n(noise.data() + (size_t) ((b * 2 + c) % 16) * blockSize, blockSize, block.getWritePointer(c));
                else
                    block.clear(c, 0, blockSize);
            }

            // Only processBlock falls inside the timing; the copying and clearing of the input do
            // not.
            const auto start = Clock::now();
            processor.processBlock(block, midi);
            (loud ? passages.loudSeconds : passages.silenceSeconds) += secondsSince(start);
        }
    }
    return passages;
}
} // namespace

void addDenormalSection(Table& table)
{
    juce::Random random(48000);
    // Sixteen blocks of noise; nextFloat() lies in [0, 1), so each sample lies in [-1, 1).
    std::vector<float> noise((size_t) 16 * blockSize);
    for (auto& sample : noise)
        sample = random.nextFloat() * 2.0f - 1.0f;

    AudioProcessor processor;
    processor.prepareToPlay(sampleRate, blockSize);

    // Per program the median over several loud-then-silent cycles; the programs are summed.
    double loudTotal = 0.0, silenceTotal = 0.0, worstRatio = 0.0;
    int32_t worstProgram = 0;
    for (int32_t program = 0; program < processor.getNumPrograms(); ++program)
    {
        processor.setCurrentProgram(program);
        // The result is discarded, so this pass does not count.
        timePassages(processor, noise); // the waves are rebuilt and the filters filled

        std::vector<double> loud, silence;
        for (int32_t run = 0; run < runs; ++run)
        {
            const auto passages = timePassages(processor, noise);
            loud.push_back(passages.loudSeconds);
            silence.push_back(passages.silenceSeconds);
        }

        const double loudMedian = median(loud), silenceMedian = median(silence);
        loudTotal += loudMedian;
        silenceTotal += silenceMedian;
        // Only a strictly larger ratio replaces the worst; with equal ratios the earlier program
        // stays.
        if (silenceMedian / loudMedian > worstRatio)
        {
            worstRatio = silenceMedian / loudMedian;
            worstProgram = program;
        }
    }

    // Each program's median covers blocksPerPassage blocks, so this count turns the totals into an
    // average per block. With 10 programs that is 1880 blocks, and a loud total of 0.94 s gives
    // 500 us.
    const double blocks = (double) processor.getNumPrograms() * blocksPerPassage;
    const double ratio = silenceTotal / loudTotal;

    table.addSection("6 Denormals: every factory program, 2 s loud noise, then 2 s silence (48 kHz)");
    table.addRow("  time per block, loud", format("%.2f us", 1.0e6 * loudTotal / blocks), "", true);
    table.addRow("  time per block, silence after it", format("%.2f us", 1.0e6 * silenceTotal / blocks), "", true);
    table.addRow("  silence / loud (time)", format("%.2f", ratio), format("<= %.1f", goalRatio), ratio <= goalRatio);
    table.addRow("  worst program: " + processor.getProgramName(worstProgram).toStdString(), format("%.2f", worstRatio),
                 format("<= %.1f", goalRatio), worstRatio <= goalRatio);
}

} // namespace veld::bench
