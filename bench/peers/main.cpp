// Prints the product's VST3 and LV2 bundles beside other makers' filter plug-ins, all loaded into
// this one process through JUCE's own hosting code, as a new user would meet them: one table at
// host blocks of 512 and one at 64 (what a producer tracking at low latency runs), the fixed cost
// of a block of one sample, and the memory and construction time of an instance.
// Every contender filters the same noise in host blocks, in turns, round after round; the figures
// are medians, and the ratios are taken round by round, so a slow spell of the machine falls on
// all contenders alike.
//
//   veld_peer_bench                                 all of it
//   veld_peer_bench memory vst3|lv2|engine|URI      one contender's memory, in a process of its own
//   veld_peer_bench profile vst3|lv2|engine BLOCK SECONDS
//                                                   one contender alone, for callgrind or perf

#include "FloorFilters.h"
#include "HostedPlugins.h"
#include "Scenes.h"
#include "Stopwatch.h"
#include "Table.h"

#include "dsp/ZeroedSamples.h"
#include "processor/AudioProcessor.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

namespace veld::bench
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int rounds = 21;
constexpr int poolSamples = 32768; // 0.7 s of noise, cycled through each turn; a whole number of blocks of every size timed

// The goals of one table; a goal of 0 is reported without one.
struct BlockGoals
{
    int blockSize;
    double secondsPerTurn;
    double singleVsCalf, staticVsCalf, heavyVsCalf;
    double staticVsFloor, wrapperVsEngine;
};

const BlockGoals at512 { 512, 20.0, 2.0, 1.5, 0.6, 1.15, 1.05 };
const BlockGoals at64 { 64, 20.0, 1.5, 1.2, 0.4, 0.0, 0.0 };

constexpr double fixedCostSecondsPerTurn = 0.5; // 24000 blocks of one sample
constexpr double goalFixedCostMicroseconds = 0.3;

constexpr int memoryInstances = 50;
constexpr int memoryBlocks = 8; // a wave's rebuild takes two blocks: after eight, an instance holds what it holds while playing
constexpr double goalMegabytesPerInstance = 2.0;

constexpr double requiredHighBandDropDb = 6.0;

const char* const calfUri = "http://calf.sourceforge.net/plugins/Filter";
const char* const lspUri = "http://lsp-plug.in/plugins/lv2/para_equalizer_x16_stereo";
const char* const x42Uri = "http://gareus.org/oss/lv2/fil4#stereo";
const char* const productUri = "urn:veldmark:morvane2";

// Stereo noise at -12 dBFS peak that every turn cycles through.
class Noise
{
public:
    Noise() : pool(2, poolSamples)
    {
        std::mt19937 random(12345u);
        std::uniform_real_distribution<float> noise(-0.25f, 0.25f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < pool.getNumSamples(); ++i)
                pool.setSample(c, i, noise(random));
    }

    void copyBlock(int block, juce::AudioBuffer<float>& into) const
    {
        const int length = into.getNumSamples();
        for (int c = 0; c < 2; ++c)
            std::memcpy(into.getWritePointer(c), pool.getReadPointer(c, (int) (((int64_t) block * length) % poolSamples)),
                        sizeof(float) * (size_t) length);
    }

private:
    juce::AudioBuffer<float> pool;
};

// One thing that filters host blocks in place: a hosted plug-in, the engine, or a bare loop.
struct Contender
{
    std::string name;
    std::function<void(juce::AudioBuffer<float>&)> process;
    std::vector<double> seconds; // per round
};

class Contest
{
public:
    Contest(const Noise& noiseToUse, int blockSizeToUse, double secondsPerTurnToUse)
        : noise(noiseToUse), blockSize(blockSizeToUse), secondsPerTurn(secondsPerTurnToUse), work(2, blockSizeToUse)
    {
    }

    int add(std::string name, std::function<void(juce::AudioBuffer<float>&)> process)
    {
        contenders.push_back({ std::move(name), std::move(process), {} });
        return (int) contenders.size() - 1;
    }

    void run()
    {
        for (auto& contender : contenders)
            turn(contender, secondsPerTurn / 20.0);
        for (int round = 0; round < rounds; ++round)
            for (auto& contender : contenders)
                contender.seconds.push_back(turn(contender, secondsPerTurn));
    }

    double realtimeFactor(int c) const { return secondsPerTurn / median(contenders[(size_t) c].seconds); }

    // How many times as long `a` took as `b`, round by round.
    double timeRatio(int a, int b) const
    {
        std::vector<double> ratios;
        for (size_t round = 0; round < contenders[(size_t) a].seconds.size(); ++round)
            ratios.push_back(contenders[(size_t) a].seconds[round] / contenders[(size_t) b].seconds[round]);
        return median(std::move(ratios));
    }

    double microsecondsPerBlock(int c) const { return 1.0e6 * median(contenders[(size_t) c].seconds) / blocksPerTurn(); }

    // How much longer a block of `a` took than one of `b`, round by round.
    double extraMicrosecondsPerBlock(int a, int b) const
    {
        std::vector<double> differences;
        for (size_t round = 0; round < contenders[(size_t) a].seconds.size(); ++round)
            differences.push_back(1.0e6 * (contenders[(size_t) a].seconds[round] - contenders[(size_t) b].seconds[round]) / blocksPerTurn());
        return median(std::move(differences));
    }

    const std::string& name(int c) const { return contenders[(size_t) c].name; }

private:
    int blocksPerTurn(double audioSeconds) const { return (int) (audioSeconds * sampleRate / blockSize); }
    int blocksPerTurn() const { return blocksPerTurn(secondsPerTurn); }

    // Audio seconds of noise in host blocks; a host sets flush-to-zero around its callbacks.
    double turn(Contender& contender, double audioSeconds)
    {
        const int blocks = blocksPerTurn(audioSeconds);
        juce::ScopedNoDenormals noDenormals;
        const auto start = Clock::now();
        for (int b = 0; b < blocks; ++b)
        {
            noise.copyBlock(b, work);
            contender.process(work);
        }
        return secondsSince(start);
    }

    const Noise& noise;
    const int blockSize;
    const double secondsPerTurn;
    juce::AudioBuffer<float> work;
    std::vector<Contender> contenders;
};

using Scene = void (*)(AudioProcessor&);

struct SceneInfo
{
    const char* title;
    Scene apply;
};

const SceneInfo scenes[] = {
    { "one 24 dB low-pass near 1 kHz (filter 1 alone, LFOs off)", applySingleLowPassScene },
    { "static: serial 12dB LP then 24dB LP, LFOs off", applyStaticScene },
    { "heavy: parallel 24dB LP + 24dB BP, 4 LFOs, all 40 depths", applyHeavyScene },
};
constexpr int sceneCount = 3;

std::unique_ptr<AudioProcessor> makeEngine(Scene scene, int blockSize)
{
    auto engine = std::make_unique<AudioProcessor>();
    engine->prepareToPlay(sampleRate, blockSize);
    scene(*engine);
    return engine;
}

std::function<void(juce::AudioBuffer<float>&)> processing(juce::AudioProcessor& processor)
{
    return [&processor](juce::AudioBuffer<float>& buffer) {
        static juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
    };
}

std::string times(double factor) { return format("%.0fx", factor); }

PluginLoader makeLoader()
{
    const juce::File lv2Bundle(VELD_LV2_BUNDLE);
    return PluginLoader(juce::StringArray(lv2Bundle.getParentDirectory().getFullPathName()));
}

// The other makers' filters, each as one 24 dB (or its steepest) low-pass at 1 kHz.
struct Peer
{
    const char* name;
    const char* uri;
    std::vector<PeerSetting> settings;
};

const std::vector<Peer>& peers()
{
    static const std::vector<Peer> list {
        { "Calf Filter, 24dB/oct Lowpass", calfUri,
          { { "mode", 0.0f, "24dB/oct Lowpass" }, { "freq", 1000.0f }, { "res", 0.707f }, { "bypass", 0.0f } } },
        { "LSP Parametric EQ x16 Stereo, one Lo-pass x2", lspUri,
          { { "mode", 0.0f, "IIR" }, { "ft_0", 0.0f, "Lo-pass" }, { "fm_0", 0.0f, "RLC (BT)" }, { "s_0", 0.0f, "x2" }, { "f_0", 1000.0f } } },
        // fil4's "enable" port is the one JUCE's host drives as its own bypass: it stays as the host sets it.
        { "x42 fil4 Stereo, Lowpass", x42Uri,
          { { "HighPass", 0.0f }, { "LowPass", 1.0f }, { "LPfreq", 1000.0f }, { "LPQ", 0.7f } } },
    };
    return list;
}

std::unique_ptr<juce::AudioPluginInstance> loadProduct(PluginLoader& loader, bool isVst3, int blockSize, juce::String& error)
{
    return isVst3 ? loader.loadVst3(VELD_VST3_BUNDLE, sampleRate, blockSize, error)
                  : loader.loadLv2(productUri, sampleRate, blockSize, error);
}

// Everything one table times, loaded at its block size, and the notes on what was left out.
struct Lineup
{
    PluginLoader& loader;
    int blockSize;
    Contest contest;
    std::vector<std::string> notes;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> hosted;
    std::vector<std::unique_ptr<AudioProcessor>> engines;
    int calf = -1;
    std::vector<int> peerContenders;

    Lineup(PluginLoader& loaderToUse, const Noise& noise, int blockSizeToUse, double secondsPerTurn)
        : loader(loaderToUse), blockSize(blockSizeToUse), contest(noise, blockSizeToUse, secondsPerTurn)
    {
    }

    // Instances go before the loader that loaded their modules.
    ~Lineup() { hosted.clear(); }

    // Checks that a contender filters before it is timed; a plug-in that does not is left out.
    bool admit(juce::AudioProcessor& processor, const std::string& name)
    {
        const auto check = checkFiltering(processor, sampleRate, blockSize);
        const bool filters = check.differs && check.finite && check.highBandDropDb >= requiredHighBandDropDb;
        notes.push_back(format("%s: output %s the input, band above 8 kHz %.1f dB down%s.", name.c_str(),
                               check.differs ? "differs from" : "EQUALS", check.highBandDropDb,
                               filters ? "" : " -- NOT FILTERING, left out"));
        return filters;
    }

    void addPeers()
    {
        for (const auto& peer : peers())
        {
            juce::String error;
            auto instance = loader.loadLv2(peer.uri, sampleRate, blockSize, error);
            std::string settingError;
            if (instance == nullptr || ! applyPeerSettings(*instance, peer.settings, settingError))
            {
                notes.push_back(format("%s: NOT LOADED (%s%s).", peer.name, error.toRawUTF8(), settingError.c_str()));
                continue;
            }
            if (! admit(*instance, peer.name))
                continue;
            const int c = contest.add(peer.name, processing(*instance));
            hosted.push_back(std::move(instance));
            peerContenders.push_back(c);
            if (std::strcmp(peer.uri, calfUri) == 0)
                calf = c;
        }
    }

    // The product's bundle in `scene`, given the engine's own parameter values.
    int addBundle(bool isVst3, const SceneInfo& scene, bool check)
    {
        auto source = makeEngine(scene.apply, blockSize);
        const std::string name = std::string("Morvane2 ") + (isVst3 ? "VST3" : "LV2");
        juce::String error;
        auto instance = loadProduct(loader, isVst3, blockSize, error);
        std::string copyError;
        if (instance == nullptr || ! copyProductParameters(*source, *instance, copyError))
        {
            std::fprintf(stderr, "%s did not load: %s%s\n", name.c_str(), error.toRawUTF8(), copyError.c_str());
            std::exit(1);
        }
        if (check)
            admit(*instance, name + ", " + scene.title);
        const int c = contest.add(name, processing(*instance));
        hosted.push_back(std::move(instance));
        return c;
    }

    int addEngine(const SceneInfo& scene, bool check)
    {
        engines.push_back(makeEngine(scene.apply, blockSize));
        if (check)
            admit(*engines.back(), std::string("Morvane2 engine, ") + scene.title);
        return contest.add("Morvane2 engine", processing(*engines.back()));
    }

    double vsCalf(int c) const { return calf >= 0 ? contest.timeRatio(calf, c) : 0.0; }

    std::string factorAndRatio(int c) const
    {
        return calf >= 0 ? format("%5.0fx = %.2f Calf", contest.realtimeFactor(c), vsCalf(c)) : times(contest.realtimeFactor(c));
    }
};

// The side-by-side table at one host block size.
void compare(PluginLoader& loader, const Noise& noise, const BlockGoals& goals)
{
    std::printf("Host blocks of %d: 48 kHz stereo, %.0f s of noise per turn, %d rounds in turns, medians.\n\n", goals.blockSize,
                goals.secondsPerTurn, rounds);

    Lineup lineup(loader, noise, goals.blockSize, goals.secondsPerTurn);
    auto& contest = lineup.contest;
    lineup.addPeers();

    // The product: both bundles and the engine itself, each scene in an instance of its own.
    int vst3[sceneCount], lv2[sceneCount], engine[sceneCount];
    for (int s = 0; s < sceneCount; ++s)
    {
        vst3[s] = lineup.addBundle(true, scenes[s], s == 0);
        lv2[s] = lineup.addBundle(false, scenes[s], s == 0);
        engine[s] = lineup.addEngine(scenes[s], s == 0);
    }

    auto floor = std::make_unique<StaticFloor>(sampleRate, StaticScene::cutoff1, StaticScene::resonance1, StaticScene::cutoff2,
                                               StaticScene::resonance2);
    const int floorRun = contest.add("bare loop of the static arithmetic", [&floor](juce::AudioBuffer<float>& buffer) {
        floor->process(buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples());
    });

    contest.run();

    Table table;
    // The goal holds for the slower bundle.
    auto bundleRows = [&](int s, double goal) {
        for (const int c : { vst3[s], lv2[s] })
            table.addRow("  " + contest.name(c), lineup.factorAndRatio(c), goal > 0.0 ? format(">= %.1f Calf", goal) : "",
                         goal <= 0.0 || (lineup.calf >= 0 && lineup.vsCalf(c) >= goal));
        table.addRow("  " + contest.name(engine[s]), lineup.factorAndRatio(engine[s]), "", true);
    };

    table.addSection(format("1 %s, blocks of %d", scenes[0].title, goals.blockSize));
    for (const int c : lineup.peerContenders)
        table.addRow("  " + contest.name(c), lineup.factorAndRatio(c), "", true);
    bundleRows(0, goals.singleVsCalf);

    table.addSection(std::string("2 ") + scenes[1].title);
    bundleRows(1, goals.staticVsCalf);
    table.addRow("  " + contest.name(floorRun), lineup.factorAndRatio(floorRun), "", true);
    const double engineVsFloor = contest.timeRatio(engine[1], floorRun);
    table.addRow("  engine / bare loop (time)", format("%.2f", engineVsFloor),
                 goals.staticVsFloor > 0.0 ? format("<= %.2f", goals.staticVsFloor) : "", engineVsFloor <= goals.staticVsFloor);

    table.addSection(std::string("3 ") + scenes[2].title);
    bundleRows(2, goals.heavyVsCalf);

    table.addSection("4 What the wrappers cost: bundle / engine (time), same scene");
    const char* const shortTitles[] = { "one 24 dB LP", "static", "heavy" };
    for (int s = 0; s < sceneCount; ++s)
        for (const int c : { vst3[s], lv2[s] })
        {
            const double ratio = contest.timeRatio(c, engine[s]);
            table.addRow(format("  %s, %s", contest.name(c).c_str(), shortTitles[s]), format("%.3f", ratio),
                         goals.wrapperVsEngine > 0.0 ? format("<= %.2f", goals.wrapperVsEngine) : "",
                         ratio <= goals.wrapperVsEngine);
        }

    table.addNote("Realtime factor: seconds of audio per second of processing; \"Calf\": how many times as fast as");
    table.addNote("  the Calf Filter's 24 dB low-pass, taken round by round.");
    for (const auto& note : lineup.notes)
        table.addNote(note);
    table.addNote("The bundles' scenes are the engine's parameter values, sent in runs of no samples (48 at a time).");
    table.print();
    std::printf("\n");
}

// What a block costs a bundle whatever it holds: blocks of one sample, where the engine's own
// arithmetic is least, beside the engine in the same scene.
void fixedCost(PluginLoader& loader, const Noise& noise)
{
    constexpr int blockSize = 1;
    std::printf("Blocks of one sample: 48 kHz stereo, %.1f s of noise per turn, %d rounds in turns, medians.\n\n",
                fixedCostSecondsPerTurn, rounds);

    Lineup lineup(loader, noise, blockSize, fixedCostSecondsPerTurn);
    auto& contest = lineup.contest;
    lineup.addPeers();
    const int vst3 = lineup.addBundle(true, scenes[0], true);
    const int lv2 = lineup.addBundle(false, scenes[0], true);
    const int engine = lineup.addEngine(scenes[0], true);
    contest.run();

    Table table;
    table.addSection(std::string("5 The fixed cost of a block of one sample, ") + scenes[0].title);
    for (const int c : lineup.peerContenders)
        table.addRow("  " + contest.name(c) + ", per block", format("%.2f us", contest.microsecondsPerBlock(c)), "", true);
    table.addRow("  Morvane2 engine, per block", format("%.2f us", contest.microsecondsPerBlock(engine)), "", true);
    for (const int c : { vst3, lv2 })
    {
        const double extra = contest.extraMicrosecondsPerBlock(c, engine);
        table.addRow("  " + contest.name(c) + ", per block", format("%.2f us", contest.microsecondsPerBlock(c)), "", true);
        table.addRow("    beyond the engine", format("%.2f us", extra), format("<= %.1f us", goalFixedCostMicroseconds),
                     extra <= goalFixedCostMicroseconds);
        table.addRow("    bundle / engine (time)", format("%.2f", contest.timeRatio(c, engine)), "", true);
    }
    table.addNote("Beyond the engine: the bundle's time per block less the engine's in the same scene, round by round.");
    for (const auto& note : lineup.notes)
        table.addNote(note);
    table.print();
    std::printf("\n");
}

// Resident memory of this process, in bytes.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return (double) resident * (double) sysconf(_SC_PAGESIZE);
}

const char* const memoryTag = "veld-memory";

// Child side: one instance first (the module, its shared data and the host's own are then in),
// then memoryInstances more, each constructed, prepared and run for a few blocks, as a host adds them.
int measureMemory(const juce::String& which)
{
    auto loader = makeLoader();
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    std::vector<std::unique_ptr<juce::AudioProcessor>> instances;
    double constructionSeconds = 0.0;
    auto addInstance = [&]() {
        juce::String error;
        const auto start = Clock::now();
        std::unique_ptr<juce::AudioProcessor> instance;
        if (which == "engine")
            instance = makeEngine([](AudioProcessor&) {}, blockSize);
        else if (which == "vst3" || which == "lv2")
            instance = loadProduct(loader, which == "vst3", blockSize, error);
        else
            instance = loader.loadLv2(which, sampleRate, blockSize, error);
        constructionSeconds += secondsSince(start);
        if (instance == nullptr)
            return false;
        for (int block = 0; block < memoryBlocks; ++block)
        {
            buffer.clear();
            instance->processBlock(buffer, midi);
        }
        instances.push_back(std::move(instance));
        return true;
    };

    if (! addInstance())
        return 1;
    const double before = residentBytes();
    const double mappedBefore = (double) ZeroedSamples::getMappedBytes();
    constructionSeconds = 0.0;
    for (int i = 0; i < memoryInstances; ++i)
        if (! addInstance())
            return 1;
    const double after = residentBytes();
    // The engine's own mapped channels; a bundle's are counted in its own copy of the library.
    const double mapped = (double) ZeroedSamples::getMappedBytes() - mappedBefore;
    std::printf("%s %.0f %.9f %.0f\n", memoryTag, (after - before) / memoryInstances, constructionSeconds / memoryInstances,
                mapped / memoryInstances);
    std::fflush(stdout);
    instances.clear();
    return 0;
}

// Parent side: each contender in a fresh process, so that none finds memory another freed.
void memory()
{
    std::printf("Memory and construction: each contender in a process of its own, %d instances added after the first.\n\n",
                memoryInstances);
    struct Entry
    {
        std::string name, which;
        bool isProduct;
    };
    std::vector<Entry> entries { { "Morvane2 VST3", "vst3", true }, { "Morvane2 LV2", "lv2", true }, { "Morvane2 engine", "engine", false } };
    for (const auto& peer : peers())
        entries.push_back({ peer.name, peer.uri, false });

    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName();
    Table table;
    table.addSection("6 Memory per instance (growth of resident memory) and construction time per instance");
    for (const auto& entry : entries)
    {
        juce::ChildProcess child;
        double bytes = -1.0, seconds = 0.0, mapped = 0.0;
        if (child.start(juce::StringArray { self, "memory", entry.which.c_str() }, juce::ChildProcess::wantStdOut))
        {
            const auto output = child.readAllProcessOutput();
            child.waitForProcessToFinish(60000);
            for (const auto& line : juce::StringArray::fromLines(output))
                if (line.startsWith(memoryTag))
                    std::sscanf(line.toRawUTF8() + std::strlen(memoryTag), "%lf %lf %lf", &bytes, &seconds, &mapped);
        }
        if (bytes < 0.0)
        {
            table.addNote(entry.name + ": NOT MEASURED (the child process failed).");
            continue;
        }
        const double megabytes = bytes / 1.0e6;
        table.addRow("  " + entry.name + ", memory", format("%.2f MB", megabytes),
                     entry.isProduct ? format("<= %.1f MB", goalMegabytesPerInstance) : "", megabytes <= goalMegabytesPerInstance);
        if (entry.which == "engine")
            table.addRow("    of which mapped channels (wave tables)", format("%.2f MB", mapped / 1.0e6), "", true);
        table.addRow("  " + entry.name + ", construction", format("%.2f ms", 1.0e3 * seconds), "", true);
    }
    table.addNote(format("Memory: growth of /proc/self/statm's resident pages over %d instances, each constructed,", memoryInstances));
    table.addNote(format("  prepared (48 kHz, blocks of 512) and run for %d blocks, after a first one; 1 MB = 10^6 bytes.", memoryBlocks));
    table.addNote("Construction: the host's createInstanceFromDescription, bus layout and prepareToPlay, mean per instance;");
    table.addNote("  the engine: constructed and prepared in this process, no host. Mapped channels: bytes allocated, resident");
    table.addNote("  only where written.");
    table.print();
}

void runBlocks(juce::AudioProcessor& processor, const Noise& noise, int blockSize, int blocks)
{
    juce::AudioBuffer<float> work(2, blockSize);
    juce::MidiBuffer midi;
    juce::ScopedNoDenormals noDenormals;
    for (int b = 0; b < blocks; ++b)
    {
        noise.copyBlock(b, work);
        processor.processBlock(work, midi);
    }
}

// The blocks a profiler looks at, kept out of line so that it can be told to count this function
// and what it calls alone (callgrind's --toggle-collect).
__attribute__((noinline)) void profiledRun(juce::AudioProcessor& processor, const Noise& noise, int blockSize, int blocks)
{
    runBlocks(processor, noise, blockSize, blocks);
}

int profile(const juce::String& which, int blockSize, double seconds)
{
    auto loader = makeLoader();
    Noise noise;
    std::unique_ptr<AudioProcessor> engine;
    std::unique_ptr<juce::AudioPluginInstance> bundle;
    juce::AudioProcessor* processor = nullptr;
    if (which == "engine")
        processor = (engine = makeEngine(scenes[0].apply, blockSize)).get();
    else
    {
        juce::String error;
        std::string copyError;
        bundle = loadProduct(loader, which == "vst3", blockSize, error);
        auto source = makeEngine(scenes[0].apply, blockSize);
        if (bundle == nullptr || ! copyProductParameters(*source, *bundle, copyError))
            return 1;
        processor = bundle.get();
    }
    const int blocks = (int) (seconds * sampleRate / blockSize);
    // Half a second first: the waves of the program just loaded rebuild a step per block, and a
    // host that has been running has long finished them.
    runBlocks(*processor, noise, blockSize, (int) (0.5 * sampleRate / blockSize) + 1);
    const auto start = Clock::now();
    profiledRun(*processor, noise, blockSize, blocks);
    std::printf("%s, blocks of %d, %s: %d blocks, %.3f us per block\n", which.toRawUTF8(), blockSize, scenes[0].title, blocks,
                1.0e6 * secondsSince(start) / blocks);
    bundle.reset();
    return 0;
}

void run()
{
    std::printf("veld_peer_bench: plug-ins loaded through JUCE's hosting code into one process.\n\n");
    auto loader = makeLoader();
    Noise noise;
    compare(loader, noise, at512);
    compare(loader, noise, at64);
    fixedCost(loader, noise);
    memory();
}

} // namespace
} // namespace veld::bench

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::String mode = argc > 1 ? argv[1] : "";
    if (mode == "memory" && argc == 3)
        return veld::bench::measureMemory(argv[2]);
    if (mode == "profile" && argc == 5)
        return veld::bench::profile(argv[2], std::atoi(argv[3]), std::atof(argv[4]));
    if (argc != 1)
    {
        std::fprintf(stderr, "usage: veld_peer_bench [memory vst3|lv2|engine|URI | profile vst3|lv2|engine BLOCK SECONDS]\n");
        return 2;
    }
    veld::bench::run();
    return 0;
}
