// Prints one table: the realtime factors of a static and a heavy setting, how far they are from a
// bare loop doing the same filter arithmetic, the cost of a wave rebuild, and what constructing,
// loading and holding one instance costs. Every figure is the median of several runs.

#include "Denormals.h"
#include "FloorFilters.h"
#include "NoisePool.h"
#include "Scenes.h"
#include "Stopwatch.h"
#include "Table.h"
#include "MainEditor.h"
#include "WaveEditor.h"

#include "dsp/Osc.h"
#include "dsp/Port.h"
#include "dsp/Wave.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sys/mman.h>

#include <juce_events/juce_events.h>

namespace veld::bench
{
namespace
{

constexpr double sampleRate = 44100.0;
constexpr int32_t blockSize = 512;
constexpr int32_t poolBlocks = 32;   // 0.37 s of audio, small enough to stay in the core's cache
constexpr int32_t passesPerRun = 8;  // about 3 s of audio per run
constexpr int32_t realtimeRuns = 21;
constexpr int32_t rebuildRuns = 21;
constexpr int32_t lifecycleRuns = 11;
constexpr int32_t memoryRuns = 5;

constexpr double goalStatic = 1500.0;
constexpr double goalHeavy = 150.0;
constexpr double goalFloorRatio = 1.15;
constexpr double goalRebuildMicroseconds = 500.0;
constexpr double goalLifecycleMilliseconds = 10.0;
constexpr double goalMemoryBytes = 8.0e6;

constexpr double rebuildBlockMicroseconds = 512.0 / 48000.0 * 1.0e6;

std::unique_ptr<AudioProcessor> makePreparedProcessor()
{
    auto processor = std::make_unique<AudioProcessor>();
    processor->prepareToPlay(sampleRate, blockSize);
    return processor;
}

// One pass over the pool in host blocks; only the processing is timed.
double timeProductPass(AudioProcessor& processor, NoisePool& pool)
{
    pool.refill();
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;

    const auto start = Clock::now();
    for (int32_t b = 0; b < pool.getBlockCount(); ++b)
    {
        block.setDataToReferTo(pool.getChannels(), 2, b * blockSize, blockSize);
        processor.processBlock(block, midi);
    }
    return secondsSince(start);
}

// Several ways of processing the pool, timed in turns: every run gives each of them the same
// number of passes, so that a slow spell of the machine falls on all of them alike and the ratios
// between them hold even when the absolute figures drift.
class Contest
{
public:
    using Pass = std::function<double()>; // one pass over the pool; returns the seconds it took

    explicit Contest(const NoisePool& poolToUse) : pool(poolToUse) {}

    int32_t add(Pass pass)
    {
        passes.push_back(std::move(pass));
        seconds.emplace_back();
        return (int32_t) passes.size() - 1;
    }

    void run()
    {
        for (auto& pass : passes)
            for (int32_t warmUp = 0; warmUp < 2; ++warmUp)
                pass();

        for (int32_t run = 0; run < realtimeRuns; ++run)
            for (size_t c = 0; c < passes.size(); ++c)
            {
                double total = 0.0;
                for (int32_t p = 0; p < passesPerRun; ++p)
                    total += passes[c]();
                seconds[c].push_back(total);
            }
    }

    // Seconds of audio per second of processing.
    double realtimeFactor(int32_t contender) const
    {
        const double audioSeconds = passesPerRun * pool.getLength() / sampleRate;
        return audioSeconds / median(seconds[(size_t) contender]);
    }

    // How many times longer `slower` took than `faster`, run by run.
    double timeRatio(int32_t slower, int32_t faster) const
    {
        std::vector<double> ratios;
        for (size_t run = 0; run < seconds[(size_t) slower].size(); ++run)
            ratios.push_back(seconds[(size_t) slower][run] / seconds[(size_t) faster][run]);
        return median(std::move(ratios));
    }

private:
    const NoisePool& pool;
    std::vector<Pass> passes;
    std::vector<std::vector<double>> seconds; // per contender, per run
};

std::unique_ptr<AudioProcessor> makeProcessorFor(void (*applyScene)(AudioProcessor&))
{
    auto processor = makePreparedProcessor();
    applyScene(*processor);
    return processor;
}

// What the heavy setting really runs: whether all four LFOs play after a few blocks, and the
// output's peak, which must stay finite for the timing to mean anything.
std::string describeHeavyScene(NoisePool& pool)
{
    auto processor = makePreparedProcessor();
    applyHeavyScene(*processor);
    timeProductPass(*processor, pool);

    int32_t running = 0;
    for (int32_t k = 0; k < AudioProcessor::lfoCount; ++k)
        running += processor->getOscillator(k).output->isActive() ? 1 : 0;

    float peak = 0.0f;
    bool finite = true;
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t i = 0; i < pool.getLength(); ++i)
        {
            const float sample = pool.getChannels()[c][i];
            finite = finite && std::isfinite(sample);
            peak = std::max(peak, std::abs(sample));
        }

    return format("Heavy setting: %d of 4 LFOs running; output peak %.1f dBFS from noise peaking at -12 dBFS%s.",
                  running, 20.0 * std::log10(std::max(peak, 1.0e-9f)), finite ? "" : ", NOT FINITE");
}

// How the static bare loops are arranged: all stages in one loop (the floor), one loop per stage
// (as the filter nodes run), or the 12 dB stage and then the 24 dB pair in one loop.
enum class StaticLoops
{
    single,
    perStage,
    pairFused
};

void runStaticFloor(StaticFloor& floor, NoisePool& pool, StaticLoops loops)
{
    float* const* channels = pool.getChannels();
    for (int32_t offset = 0; offset < pool.getLength(); offset += blockSize)
    {
        float* left = channels[0] + offset;
        float* right = channels[1] + offset;
        switch (loops)
        {
            case StaticLoops::single: floor.process(left, right, blockSize); break;
            case StaticLoops::perStage: floor.processStageByStage(left, right, blockSize); break;
            case StaticLoops::pairFused: floor.processPairFused(left, right, blockSize); break;
        }
    }
}

StaticFloor makeStaticFloor()
{
    return StaticFloor(sampleRate, StaticScene::cutoff1, StaticScene::resonance1, StaticScene::cutoff2, StaticScene::resonance2);
}

double timeStaticFloorPass(StaticFloor& floor, NoisePool& pool, StaticLoops loops)
{
    pool.refill();
    const auto start = Clock::now();
    runStaticFloor(floor, pool, loops);
    return secondsSince(start);
}

// Control signals like those the heavy case's LFOs make: cutoffs swinging about an octave and a
// half, resonances moving around 0.8.
struct HeavyControls
{
    explicit HeavyControls(int32_t length)
    {
        const float bases[2] = { HeavyScene::cutoff1, HeavyScene::cutoff2 };
        for (int32_t f = 0; f < 2; ++f)
        {
            cutoff[f].resize((size_t) length);
            resonance[f].resize((size_t) length);
            for (int32_t i = 0; i < length; ++i)
            {
                const double t = i / sampleRate;
                const double swing = std::sin(2.0 * M_PI * (8.0 + 3.0 * f) * t);
                cutoff[f][(size_t) i] = (float) std::min(1.0, bases[f] * (1.0 + 0.6 * swing));
                resonance[f][(size_t) i] = (float) (HeavyScene::resonance * (1.0 + 0.1 * std::sin(2.0 * M_PI * 3.0 * t)));
            }
        }
    }

    std::vector<float> cutoff[2];
    std::vector<float> resonance[2];
};

double timeHeavyFloorPass(HeavyFloor& floor, const HeavyControls& controls, NoisePool& pool)
{
    pool.refill();
    float* const* channels = pool.getChannels();
    const auto start = Clock::now();
    for (int32_t offset = 0; offset < pool.getLength(); offset += blockSize)
    {
        const float* cutoff[2] = { controls.cutoff[0].data() + offset, controls.cutoff[1].data() + offset };
        const float* resonance[2] = { controls.resonance[0].data() + offset, controls.resonance[1].data() + offset };
        floor.process(channels[0] + offset, channels[1] + offset, cutoff, resonance, blockSize);
    }
    return secondsSince(start);
}

// Whether a static bare loop computes exactly the product's samples, so that the two are doing
// the same work.
bool staticFloorMatchesProduct(NoisePool& pool, StaticLoops loops)
{
    auto processor = makePreparedProcessor();
    applyStaticScene(*processor);
    timeProductPass(*processor, pool);
    std::vector<float> product[2];
    for (int32_t c = 0; c < 2; ++c)
        product[c].assign(pool.getChannels()[c], pool.getChannels()[c] + pool.getLength());

    pool.refill();
    auto floor = makeStaticFloor();
    runStaticFloor(floor, pool, loops);

    for (int32_t c = 0; c < 2; ++c)
        if (std::memcmp(product[c].data(), pool.getChannels()[c], product[c].size() * sizeof(float)) != 0)
            return false;
    return true;
}

struct RebuildTimes
{
    double renderMicroseconds = 0.0;
    double levelsMicroseconds = 0.0;
    bool phasesAsExpected = true;
};

// Lets a wave finish any rebuild it has pending.
void settle(Wave& wave)
{
    for (int32_t step = 0; step < 4 && (wave.isDirty() || wave.getRebuildPhase() != 0); ++step)
        wave.process(0);
}

// Times the two phases of a rebuild the wave has been asked for, one block each.
void timeRebuildPhases(Wave& wave, std::vector<double>& render, std::vector<double>& levels, RebuildTimes& times)
{
    auto start = Clock::now();
    wave.process(0);
    render.push_back(secondsSince(start) * 1.0e6);
    times.phasesAsExpected = times.phasesAsExpected && wave.getRebuildPhase() == 1;

    start = Clock::now();
    wave.process(0);
    levels.push_back(secondsSince(start) * 1.0e6);
    times.phasesAsExpected = times.phasesAsExpected && wave.getRebuildPhase() == 0;
}

// The two phases of one wave's rebuild, each in the block where the processor would run it.
RebuildTimes measureWaveRebuild()
{
    auto processor = makePreparedProcessor();
    constexpr int32_t waveIndex = 9;
    drawWave(*processor, waveIndex, AudioProcessor::pointsPerWave, 977u);

    Wave& wave = processor->getWave(waveIndex);
    settle(wave);

    RebuildTimes times;
    std::vector<double> render, levels;
    for (int32_t run = 0; run < rebuildRuns; ++run)
    {
        wave.requestRender();
        timeRebuildPhases(wave, render, levels, times);
    }
    times.renderMicroseconds = median(render);
    times.levelsMicroseconds = median(levels);
    return times;
}

// The same two phases when a wave is drawn for the first time. An empty wave leaves its tables as
// fresh pages, so this rebuild also pays the kernel for each page it writes first: 32 in the
// render, 88 in the tables. Each run takes a fresh processor.
RebuildTimes measureFirstWaveRebuild()
{
    constexpr int32_t waveIndex = 9; // empty in program 0
    RebuildTimes times;
    std::vector<double> render, levels;
    for (int32_t run = 0; run < rebuildRuns; ++run)
    {
        auto processor = makePreparedProcessor();
        Wave& wave = processor->getWave(waveIndex);
        settle(wave);
        drawWave(*processor, waveIndex, AudioProcessor::pointsPerWave, 977u);
        timeRebuildPhases(wave, render, levels, times);
    }
    times.renderMicroseconds = median(render);
    times.levelsMicroseconds = median(levels);
    return times;
}

// Construction into memory the process has never touched, as when a host loads the plug-in: each
// instance stays alive until all are made, so that none reuses the pages of another. Every new
// page costs the kernel a fault, so this figure depends on the machine as much as on the code.
double medianFreshConstructionMilliseconds()
{
    std::vector<std::unique_ptr<AudioProcessor>> keep;
    return medianOf(memoryRuns, [&] {
        const auto start = Clock::now();
        keep.push_back(std::make_unique<AudioProcessor>());
        return secondsSince(start) * 1.0e3;
    });
}

// What writing `bytes` of pages new to the process costs on this machine, for comparison with
// the fresh construction above.
double medianFreshPagesMilliseconds(size_t bytes)
{
    return medianOf(memoryRuns, [bytes] {
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            return 0.0;
        const auto start = Clock::now();
        std::memset(pages, 0, bytes);
        const double seconds = secondsSince(start);
        munmap(pages, bytes);
        return seconds * 1.0e3;
    });
}

struct ProgramChangeBlocks
{
    double renderBlockMicroseconds = 0.0;
    double levelsBlockMicroseconds = 0.0;
};

// The two host blocks after a program or state change that redraws all ten waves: the first
// renders ten periods, the second builds ten sets of tables, on top of the heavy case's audio.
ProgramChangeBlocks measureProgramChangeBlocks(NoisePool& pool)
{
    auto processor = makePreparedProcessor();
    applyHeavyScene(*processor);
    for (int32_t w = 0; w < AudioProcessor::waveCount; ++w)
        drawWave(*processor, w, AudioProcessor::pointsPerWave, 300u + (uint32_t) w);

    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    auto processBlockAt = [&](int32_t b) {
        block.setDataToReferTo(pool.getChannels(), 2, (b % pool.getBlockCount()) * blockSize, blockSize);
        const auto start = Clock::now();
        processor->processBlock(block, midi);
        return secondsSince(start) * 1.0e6;
    };

    pool.refill();
    for (int32_t b = 0; b < 4; ++b)
        processBlockAt(b);

    std::vector<double> render, levels;
    for (int32_t run = 0; run < rebuildRuns; ++run)
    {
        if (run % 4 == 0)
            pool.refill();
        for (int32_t w = 0; w < AudioProcessor::waveCount; ++w)
            processor->getWave(w).requestRender();
        render.push_back(processBlockAt(2 * run));
        levels.push_back(processBlockAt(2 * run + 1));
    }
    return { median(render), median(levels) };
}

double medianConstructionMilliseconds()
{
    return medianOf(lifecycleRuns, [] {
        const auto start = Clock::now();
        auto processor = std::make_unique<AudioProcessor>();
        const double seconds = secondsSince(start);
        processor.reset();
        return seconds * 1.0e3;
    });
}

// Loads the heavy case's state into a freshly made processor, as a host restoring a session does.
double medianStateLoadMilliseconds(bool& loaded, size_t& stateBytes)
{
    juce::MemoryBlock state;
    {
        auto source = makePreparedProcessor();
        applyHeavyScene(*source);
        source->getStateInformation(state);
    }
    stateBytes = state.getSize();

    loaded = true;
    return medianOf(lifecycleRuns, [&] {
        auto processor = makePreparedProcessor();
        const auto start = Clock::now();
        processor->setStateInformation(state.getData(), (int) state.getSize());
        const double seconds = secondsSince(start);
        loaded = loaded && processor->getParameter(ParameterIndex::filterRouting) == 0.5f;
        return seconds * 1.0e3;
    });
}

// Heap in use plus the long sample buffers the engine maps outside the heap.
size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd + ZeroedSamples::getMappedBytes();
}

// Heap bytes in use (small blocks plus mapped large ones) added by one instance that has been
// constructed, prepared and has processed a block. An instance made beforehand has already paid
// for anything the library or JUCE sets up once per process.
double medianInstanceBytes(NoisePool& pool)
{
    auto first = makePreparedProcessor();
    timeProductPass(*first, pool);

    return medianOf(memoryRuns, [&] {
        const size_t before = heapInUse();
        auto processor = makePreparedProcessor();
        juce::AudioBuffer<float> block(pool.getChannels(), 2, blockSize);
        juce::MidiBuffer midi;
        processor->processBlock(block, midi);
        const size_t after = heapInUse();
        return (double) after - (double) before;
    });
}

std::string cpuName()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown";
}

// Other work on the machine lowers every figure; the load average shows whether there was any.
std::string loadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    loadavg >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string times(double factor) { return format("%.0fx", factor); }

void run()
{
    NoisePool pool(poolBlocks, blockSize, 12345u);
    Table table;

    std::printf("veld_bench: one instance on one core, 44.1 kHz stereo, host blocks of 512 samples.\n");
    std::printf("CPU: %s; load average before the run: %s.\n", cpuName().c_str(), loadAverage().c_str());
    std::printf("Medians: realtime factors of %d runs of %.1f s of audio each, all seven taken in turns; wave rebuilds of %d; "
                "construction and state load of %d; fresh construction and memory of %d.\n\n",
                realtimeRuns, passesPerRun * pool.getLength() / sampleRate, rebuildRuns, lifecycleRuns, memoryRuns);

    const double freshConstructionMs = medianFreshConstructionMilliseconds();
    const double instanceBytes = medianInstanceBytes(pool);
    const double freshPagesMs = medianFreshPagesMilliseconds((size_t) instanceBytes);

    auto staticProcessor = makeProcessorFor(applyStaticScene);
    auto heavyProcessor = makeProcessorFor(applyHeavyScene);
    auto heavyExactProcessor = makeProcessorFor(applyHeavyScene);
    heavyExactProcessor->getMath()->coefficientPath = kernel::CoefficientPath::exact;
    auto staticFloor = makeStaticFloor(), staticPerStage = makeStaticFloor(), staticPairFused = makeStaticFloor();
    HeavyFloor heavyFloor(sampleRate);
    const HeavyControls heavyControls(pool.getLength());

    Contest contest(pool);
    const int32_t staticRun = contest.add([&] { return timeProductPass(*staticProcessor, pool); });
    const int32_t heavyRun = contest.add([&] { return timeProductPass(*heavyProcessor, pool); });
    const int32_t heavyExactRun = contest.add([&] { return timeProductPass(*heavyExactProcessor, pool); });
    const int32_t staticFloorRun = contest.add([&] { return timeStaticFloorPass(staticFloor, pool, StaticLoops::single); });
    const int32_t perStageRun = contest.add([&] { return timeStaticFloorPass(staticPerStage, pool, StaticLoops::perStage); });
    const int32_t pairFusedRun = contest.add([&] { return timeStaticFloorPass(staticPairFused, pool, StaticLoops::pairFused); });
    const int32_t heavyFloorRun = contest.add([&] { return timeHeavyFloorPass(heavyFloor, heavyControls, pool); });
    contest.run();

    const double staticFactor = contest.realtimeFactor(staticRun);
    const double heavyFactor = contest.realtimeFactor(heavyRun);
    const double staticRatio = contest.timeRatio(staticRun, staticFloorRun);
    const bool floorMatches = staticFloorMatchesProduct(pool, StaticLoops::single)
                              && staticFloorMatchesProduct(pool, StaticLoops::perStage)
                              && staticFloorMatchesProduct(pool, StaticLoops::pairFused);
    const auto heavyDescription = describeHeavyScene(pool);
    const auto rebuild = measureWaveRebuild();
    const auto firstRebuild = measureFirstWaveRebuild();
    const auto programChange = measureProgramChangeBlocks(pool);
    const double constructionMs = medianConstructionMilliseconds();
    bool stateLoaded = false;
    size_t stateBytes = 0;
    const double stateLoadMs = medianStateLoadMilliseconds(stateLoaded, stateBytes);

    table.addSection("1 Static: serial, 12dB LP then 24dB LP, LFOs off");
    table.addRow("  realtime factor", times(staticFactor), format(">= %.0fx", goalStatic), staticFactor >= goalStatic);

    table.addSection("2 Heavy: parallel 24dB LP + 24dB BP, res 0.8, 4 LFOs cubic, all 40 depths");
    table.addRow("  realtime factor", times(heavyFactor), format(">= %.0fx", goalHeavy), heavyFactor >= goalHeavy);
    table.addRow("  realtime factor, exact coefficients", times(contest.realtimeFactor(heavyExactRun)), "", true);
    table.addRow("  vector / exact coefficients (time)", format("%.2f", contest.timeRatio(heavyRun, heavyExactRun)), "", true);

    table.addSection("3 Floor: the same filter arithmetic as one bare loop");
    table.addRow("  static floor realtime factor", times(contest.realtimeFactor(staticFloorRun)), "", true);
    table.addRow("  static product / floor (time)", format("%.2f", staticRatio), format("<= %.2f", goalFloorRatio),
                 staticRatio <= goalFloorRatio);
    table.addRow("  heavy floor realtime factor", times(contest.realtimeFactor(heavyFloorRun)), "", true);
    table.addRow("  heavy product / floor (time)", format("%.2f", contest.timeRatio(heavyRun, heavyFloorRun)), "", true);
    table.addSection("  where the static time goes (bare loops, same samples):");
    table.addRow("  one loop per stage, as the nodes run", times(contest.realtimeFactor(perStageRun)), "", true);
    table.addRow("  product / one loop per stage (time)", format("%.2f", contest.timeRatio(staticRun, perStageRun)), "", true);
    table.addRow("  12 dB loop, then the 24 dB pair in one", times(contest.realtimeFactor(pairFusedRun)), "", true);

    table.addSection("4 Wave rebuild, 40 points (fraction of a 512-sample block at 48 kHz)");
    table.addRow("  phase 1, render",
                 format("%.1f us = %.2f%%", rebuild.renderMicroseconds, 100.0 * rebuild.renderMicroseconds / rebuildBlockMicroseconds),
                 format("< %.0f us", goalRebuildMicroseconds), rebuild.renderMicroseconds < goalRebuildMicroseconds);
    table.addRow("  phase 2, levels and tables",
                 format("%.1f us = %.2f%%", rebuild.levelsMicroseconds, 100.0 * rebuild.levelsMicroseconds / rebuildBlockMicroseconds),
                 format("< %.0f us", goalRebuildMicroseconds), rebuild.levelsMicroseconds < goalRebuildMicroseconds);
    table.addRow("  phase 1, a wave drawn the first time",
                 format("%.1f us = %.2f%%", firstRebuild.renderMicroseconds, 100.0 * firstRebuild.renderMicroseconds / rebuildBlockMicroseconds),
                 format("< %.0f us", goalRebuildMicroseconds), firstRebuild.renderMicroseconds < goalRebuildMicroseconds);
    table.addRow("  phase 2, a wave drawn the first time",
                 format("%.1f us = %.2f%%", firstRebuild.levelsMicroseconds, 100.0 * firstRebuild.levelsMicroseconds / rebuildBlockMicroseconds),
                 format("< %.0f us", goalRebuildMicroseconds), firstRebuild.levelsMicroseconds < goalRebuildMicroseconds);

    table.addRow("  whole heavy block after all 10 waves changed",
                 format("%.0f us = %.1f%%", programChange.renderBlockMicroseconds,
                        100.0 * programChange.renderBlockMicroseconds / rebuildBlockMicroseconds), "", true);
    table.addRow("  the block after that (10 table builds)",
                 format("%.0f us = %.1f%%", programChange.levelsBlockMicroseconds,
                        100.0 * programChange.levelsBlockMicroseconds / rebuildBlockMicroseconds), "", true);

    table.addSection("5 Lifecycle and memory");
    table.addRow("  construction", format("%.2f ms", constructionMs), format("< %.0f ms", goalLifecycleMilliseconds),
                 constructionMs < goalLifecycleMilliseconds);
    table.addRow("  construction into fresh pages", format("%.2f ms", freshConstructionMs),
                 format("< %.0f ms", goalLifecycleMilliseconds), freshConstructionMs < goalLifecycleMilliseconds);
    table.addRow("    (writing that many fresh pages alone)", format("%.2f ms", freshPagesMs), "", true);
    table.addRow("  state load (setStateInformation)", format("%.2f ms", stateLoadMs),
                 format("< %.0f ms", goalLifecycleMilliseconds), stateLoadMs < goalLifecycleMilliseconds);
    table.addRow("  memory allocated by one instance", format("%.2f MB", instanceBytes / 1.0e6),
                 format("< %.0f MB", goalMemoryBytes / 1.0e6), instanceBytes < goalMemoryBytes);

    addDenormalSection(table);
    addWaveEditorSection(table);
    addMainEditorSection(table);

    table.addNote("Realtime factor: seconds of audio processed per second of processing time.");
    table.addNote(heavyDescription);
    table.addNote("Heavy: moving filter coefficients on the vector path (xsimd, SSE2 lanes); exact: the standard");
    table.addNote("  library's exp and sin one sample at a time, as the reference renders are made. The heavy floor");
    table.addNote("  computes its coefficients the exact way.");
    table.addNote("Bare loops: both channels of each stage in the two lanes of an SSE2 register, as the product");
    table.addNote("  runs them.");
    table.addNote(format("The three static bare loops reproduce the product's output bit for bit: %s.", floorMatches ? "yes" : "NO"));
    table.addNote("Heavy floor: cutoff smoother, per-sample coefficients, two stages per filter and the branch sum,");
    table.addNote("  fed ready-made control signals; the LFOs, modulation, volume and pan stages are not in it.");
    table.addNote(format("Wave phases ran in order (render, then tables): %s.",
                         rebuild.phasesAsExpected && firstRebuild.phasesAsExpected ? "yes" : "NO"));
    table.addNote("A wave drawn the first time: an empty wave's tables stay fresh pages until then, so that rebuild");
    table.addNote("  also pays for the pages it writes first; a fresh processor for each of the runs.");
    table.addNote("Construction: median of repeated constructions, which reuse the memory freed by the last;");
    table.addNote("  into fresh pages: each instance kept alive, as a host's first load meets it.");
    table.addNote(format("State load: the heavy setting's %zu-byte state into a fresh instance; values arrived: %s.",
                         stateBytes, stateLoaded ? "yes" : "NO"));
    table.addNote("Memory: growth of mallinfo2() uordblks + hblkhd (heap plus mapped blocks) plus the engine's own");
    table.addNote("  mapped sample buffers, over constructing,");
    table.addNote("  preparing and running one block of a second instance; 1 MB = 10^6 bytes. Mapped buffers count");
    table.addNote("  whole although only the pages written are resident (veld_peer_bench memory engine measures that).");

    table.print();
}

// Runs one setting alone for about ten seconds of processing and prints nothing, so that a profiler
// (perf record) sees only that setting's code.
int profile(const char* setting)
{
    void (*applyScene)(AudioProcessor&) = nullptr;
    if (std::strcmp(setting, "static") == 0)
        applyScene = applyStaticScene;
    else if (std::strcmp(setting, "heavy") == 0)
        applyScene = applyHeavyScene;
    else
    {
        std::fprintf(stderr, "veld_bench profile: unknown setting \"%s\" (static or heavy)\n", setting);
        return 2;
    }

    NoisePool pool(poolBlocks, blockSize, 12345u);
    auto processor = makeProcessorFor(applyScene);
    double seconds = 0.0;
    while (seconds < 10.0)
        seconds += timeProductPass(*processor, pool);
    return 0;
}

} // namespace
} // namespace veld::bench

// "veld_bench wave-editor" prints only the wave editor's section, "veld_bench main-editor" only the
// main editor's; "veld_bench profile static|heavy" runs one setting for a profiler.
int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc > 1 && std::strcmp(argv[1], "wave-editor") == 0)
    {
        veld::bench::Table table;
        veld::bench::addWaveEditorSection(table);
        table.print();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "main-editor") == 0)
    {
        veld::bench::Table table;
        veld::bench::addMainEditorSection(table);
        table.print();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "profile") == 0)
        return veld::bench::profile(argc > 2 ? argv[2] : "");
    veld::bench::run();
    return 0;
}
