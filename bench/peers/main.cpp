// Prints one table: the product's VST3 and LV2 bundles beside other makers' filter plug-ins, all
// loaded into this one process through JUCE's own hosting code, as a new user would meet them.
// Every contender filters the same noise in host blocks, in turns, round after round; the figures
// are medians, and the ratios are taken round by round, so a slow spell of the machine falls on
// all contenders alike.

#include "FloorFilters.h"
#include "HostedPlugins.h"
#include "Scenes.h"
#include "Stopwatch.h"
#include "Table.h"

#include "processor/AudioProcessor.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

namespace veld::bench
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double secondsPerTurn = 20.0;
constexpr int rounds = 21;
constexpr int poolBlocks = 64; // 0.7 s of noise, cycled through each turn

constexpr double goalSingleVsCalf = 2.0;
constexpr double goalStaticVsCalf = 1.5;
constexpr double goalHeavyVsCalf = 0.6;
constexpr double goalStaticVsFloor = 1.15;
constexpr double goalWrapperVsEngine = 1.05;
constexpr double requiredHighBandDropDb = 6.0;

const char* const calfUri = "http://calf.sourceforge.net/plugins/Filter";
const char* const lspUri = "http://lsp-plug.in/plugins/lv2/para_equalizer_x16_stereo";
const char* const x42Uri = "http://gareus.org/oss/lv2/fil4#stereo";

// Stereo noise at -12 dBFS peak that every turn cycles through.
class Noise
{
public:
    Noise() : pool(2, poolBlocks * blockSize)
    {
        std::mt19937 random(12345u);
        std::uniform_real_distribution<float> noise(-0.25f, 0.25f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < pool.getNumSamples(); ++i)
                pool.setSample(c, i, noise(random));
    }

    void copyBlock(int block, juce::AudioBuffer<float>& into) const
    {
        for (int c = 0; c < 2; ++c)
            std::memcpy(into.getWritePointer(c), pool.getReadPointer(c, (block % poolBlocks) * blockSize), sizeof(float) * blockSize);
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
    explicit Contest(const Noise& noiseToUse) : noise(noiseToUse) {}

    int add(std::string name, std::function<void(juce::AudioBuffer<float>&)> process)
    {
        contenders.push_back({ std::move(name), std::move(process), {} });
        return (int) contenders.size() - 1;
    }

    void run()
    {
        for (auto& contender : contenders)
            turn(contender, 1.0);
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

    const std::string& name(int c) const { return contenders[(size_t) c].name; }

private:
    // Audio seconds of noise in host blocks; a host sets flush-to-zero around its callbacks.
    double turn(Contender& contender, double audioSeconds)
    {
        const int blocks = (int) (audioSeconds * sampleRate / blockSize);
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
    juce::AudioBuffer<float> work { 2, blockSize };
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

std::unique_ptr<AudioProcessor> makeEngine(Scene scene)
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

void run()
{
    std::printf("veld_peer_bench: plug-ins loaded through JUCE's hosting code into one process; 48 kHz stereo, "
                "blocks of %d, %.0f s of noise per turn, %d rounds in turns, medians.\n\n",
                blockSize, secondsPerTurn, rounds);

    const juce::File lv2Bundle(VELD_LV2_BUNDLE);
    PluginLoader loader(juce::StringArray(lv2Bundle.getParentDirectory().getFullPathName()));

    Noise noise;
    Contest contest(noise);
    Table table;
    std::vector<std::string> notes;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> hosted;
    std::vector<std::unique_ptr<AudioProcessor>> engines;

    // Checks that a contender filters before it is timed; a plug-in that does not is left out.
    auto admit = [&](juce::AudioProcessor& processor, const std::string& name) {
        const auto check = checkFiltering(processor, sampleRate, blockSize);
        const bool filters = check.differs && check.finite && check.highBandDropDb >= requiredHighBandDropDb;
        notes.push_back(format("%s: output %s the input, band above 8 kHz %.1f dB down%s.", name.c_str(),
                               check.differs ? "differs from" : "EQUALS", check.highBandDropDb,
                               filters ? "" : " -- NOT FILTERING, left out"));
        return filters;
    };

    // The other makers' filters, each as one 24 dB (or its steepest) low-pass at 1 kHz.
    struct Peer
    {
        const char* name;
        const char* uri;
        std::vector<PeerSetting> settings;
    };
    const Peer peers[] = {
        { "Calf Filter, 24dB/oct Lowpass", calfUri,
          { { "mode", 0.0f, "24dB/oct Lowpass" }, { "freq", 1000.0f }, { "res", 0.707f }, { "bypass", 0.0f } } },
        { "LSP Parametric EQ x16 Stereo, one Lo-pass x2", lspUri,
          { { "mode", 0.0f, "IIR" }, { "ft_0", 0.0f, "Lo-pass" }, { "fm_0", 0.0f, "RLC (BT)" }, { "s_0", 0.0f, "x2" }, { "f_0", 1000.0f } } },
        // fil4's "enable" port is the one JUCE's host drives as its own bypass: it stays as the host sets it.
        { "x42 fil4 Stereo, Lowpass", x42Uri,
          { { "HighPass", 0.0f }, { "LowPass", 1.0f }, { "LPfreq", 1000.0f }, { "LPQ", 0.7f } } },
    };

    int calf = -1;
    std::vector<int> peerContenders;
    for (const auto& peer : peers)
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

    // The product: both bundles and the engine itself, each scene in an instance of its own.
    int vst3[sceneCount], lv2[sceneCount], engine[sceneCount];
    for (int s = 0; s < sceneCount; ++s)
    {
        auto source = makeEngine(scenes[s].apply);
        for (int format = 0; format < 2; ++format)
        {
            const bool isVst3 = format == 0;
            const std::string name = std::string("Morvane2 ") + (isVst3 ? "VST3" : "LV2");
            juce::String error;
            auto instance = isVst3 ? loader.loadVst3(VELD_VST3_BUNDLE, sampleRate, blockSize, error)
                                   : loader.loadLv2("urn:veldmark:morvane2", sampleRate, blockSize, error);
            std::string copyError;
            if (instance == nullptr || ! copyProductParameters(*source, *instance, copyError))
            {
                std::fprintf(stderr, "%s did not load: %s%s\n", name.c_str(), error.toRawUTF8(), copyError.c_str());
                std::exit(1);
            }
            if (s == 0)
                admit(*instance, name + ", " + scenes[s].title);
            (isVst3 ? vst3 : lv2)[s] = contest.add(name, processing(*instance));
            hosted.push_back(std::move(instance));
        }
        engines.push_back(makeEngine(scenes[s].apply));
        if (s == 0)
            admit(*engines.back(), std::string("Morvane2 engine, ") + scenes[s].title);
        engine[s] = contest.add("Morvane2 engine", processing(*engines.back()));
    }

    auto floor = std::make_unique<StaticFloor>(sampleRate, StaticScene::cutoff1, StaticScene::resonance1, StaticScene::cutoff2,
                                               StaticScene::resonance2);
    const int floorRun = contest.add("bare loop of the static arithmetic", [&floor](juce::AudioBuffer<float>& buffer) {
        floor->process(buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples());
    });

    contest.run();

    auto vsCalf = [&](int c) { return calf >= 0 ? contest.timeRatio(calf, c) : 0.0; };
    auto factorAndRatio = [&](int c) {
        return calf >= 0 ? format("%5.0fx = %.2f Calf", contest.realtimeFactor(c), vsCalf(c)) : times(contest.realtimeFactor(c));
    };
    // The goal holds for the slower bundle.
    auto bundleRows = [&](int s, double goal) {
        for (const int c : { vst3[s], lv2[s] })
            table.addRow("  " + contest.name(c), factorAndRatio(c), goal > 0.0 ? format(">= %.1f Calf", goal) : "",
                         goal <= 0.0 || (calf >= 0 && vsCalf(c) >= goal));
        table.addRow("  " + contest.name(engine[s]), factorAndRatio(engine[s]), "", true);
    };

    table.addSection(std::string("1 ") + scenes[0].title);
    for (const int c : peerContenders)
        table.addRow("  " + contest.name(c), factorAndRatio(c), "", true);
    bundleRows(0, goalSingleVsCalf);

    table.addSection(std::string("2 ") + scenes[1].title);
    bundleRows(1, goalStaticVsCalf);
    table.addRow("  " + contest.name(floorRun), factorAndRatio(floorRun), "", true);
    const double engineVsFloor = contest.timeRatio(engine[1], floorRun);
    table.addRow("  engine / bare loop (time)", format("%.2f", engineVsFloor), format("<= %.2f", goalStaticVsFloor),
                 engineVsFloor <= goalStaticVsFloor);

    table.addSection(std::string("3 ") + scenes[2].title);
    bundleRows(2, goalHeavyVsCalf);

    table.addSection("4 What the wrappers cost: bundle / engine (time), same scene");
    const char* const shortTitles[] = { "one 24 dB LP", "static", "heavy" };
    for (int s = 0; s < sceneCount; ++s)
        for (const int c : { vst3[s], lv2[s] })
        {
            const double ratio = contest.timeRatio(c, engine[s]);
            table.addRow(format("  %s, %s", contest.name(c).c_str(), shortTitles[s]), format("%.3f", ratio),
                         format("<= %.2f", goalWrapperVsEngine), ratio <= goalWrapperVsEngine);
        }

    table.addNote("Realtime factor: seconds of audio per second of processing; \"Calf\": how many times as fast as");
    table.addNote("  the Calf Filter's 24 dB low-pass, taken round by round.");
    for (const auto& note : notes)
        table.addNote(note);
    table.addNote("The bundles' scenes are the engine's parameter values, sent in runs of no samples (48 at a time).");
    table.print();

    // Instances go before the loader that loaded their modules.
    hosted.clear();
}

} // namespace
} // namespace veld::bench

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    veld::bench::run();
    return 0;
}
