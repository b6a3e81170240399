// A small LV2 host on lilv that plays the part of a host whose transport reports reach the plug-in
// only when they change, as jalv's do, and compares the plug-in's output with morvane-render
// following the same transport as a script (--transport).
//
// usage: veld_lv2_transport_host BUNDLE_DIR MORVANE_RENDER PROGRAM_NAME changes|beat|every|bar-beat|wide-options
//
// One song in blocks of 512 at 48000 Hz: rolling at 90 BPM from bar 3 (4/4), four seconds without
// a word from the host, a relocation, a tempo change to 140 BPM, a stop. Each change reaches the
// plug-in as one time:Position in the block where it happens.
//   changes: the fields jalv sends (frame, speed, bar, barBeat, beatsPerBar, beatUnit,
//            beatsPerMinute): the plug-in works the position out from the frame and the tempo.
//   beat:    the same and time:beat, the song position in beats, which the plug-in takes as it is;
//            after the tempo change it is no longer the time at the current tempo.
//   every:   the jalv fields in every block, as hosts that report each block do.
//   bar-beat: as Qtractor reports: the jalv fields and time:beat holding the number of the beat
//            within the bar, sent with every change and whenever that number changes. It is no
//            song position, and the plug-in works the position out from the frame and the tempo.
//   wide-options: the jalv fields, to an instance made with the maximum block length as Audacity
//            gives it, an atom:Int of 8 bytes.
// The outputs must agree bit for bit: the plug-in and the renderer carry a report forward with the
// same arithmetic in the same order.

#include "FloatWav.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int totalBlocks = 700;
constexpr int beatsPerBar = 4;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "lv2_transport_host: %s\n", message.c_str());
    std::exit(1);
}

// urid:map and unmap over one table.
struct Urids
{
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;

    LV2_URID map(const char* uri)
    {
        const auto found = ids.find(uri);
        if (found != ids.end())
            return found->second;
        uris.emplace_back(uri);
        return ids[uri] = (LV2_URID) uris.size();
    }

    static LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri) { return static_cast<Urids*>(handle)->map(uri); }
    static const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        auto* self = static_cast<Urids*>(handle);
        return urid >= 1 && urid <= self->uris.size() ? self->uris[urid - 1].c_str() : nullptr;
    }
};

// What the host's transport says at the start of a block.
struct Transport
{
    int64_t frame = 0;
    bool rolling = false;
    float bpm = 120.0f;
    double beat = 0.0; // song position in beats, kept by the host
};

// A change of the transport at the start of a block.
struct Change
{
    int block;
    enum Kind { start, relocate, tempo, stop } kind;
    double value; // the frame to start or relocate at, or the new tempo
};

// Rolling at 90 BPM from bar 3, four seconds without a report, then a relocation, a tempo change
// and a stop.
const Change changes[] = {
    { 0, Change::start, 2.0 * beatsPerBar * 60.0 / 90.0 * sampleRate },
    { 400, Change::relocate, 480000.0 },
    { 500, Change::tempo, 140.0 },
    { 600, Change::stop, 0.0 },
};

// The same input on every run: full-scale noise, its own on each side.
std::vector<float> makeInput(int length, uint32_t seed)
{
    std::vector<float> samples((size_t) length);
    uint32_t state = seed;
    for (auto& sample : samples)
    {
        state = state * 1664525u + 1013904223u;
        sample = (float) ((double) (state >> 8) / (double) (1u << 23) - 1.0);
    }
    return samples;
}

void writeFloatWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right)
{
    if (! veld::test::writeStereoFloatWav(path, left, right, sampleRate))
        fail("cannot write " + path);
}

// The samples of a stereo 32-bit float WAV, as morvane-render writes it.
void readFloatWav(const std::string& path, std::vector<float>& left, std::vector<float>& right)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        fail("cannot read " + path);
    std::vector<char> bytes;
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        fail(path + " is not a WAV file");
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        uint32_t size;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0)
        {
            const size_t frames = std::min<size_t>(size, bytes.size() - at - 8) / 8;
            left.resize(frames);
            right.resize(frames);
            for (size_t i = 0; i < frames; ++i)
            {
                std::memcpy(&left[i], bytes.data() + at + 8 + i * 8, 4);
                std::memcpy(&right[i], bytes.data() + at + 12 + i * 8, 4);
            }
            return;
        }
        at += 8 + size + (size & 1);
    }
    fail(path + " has no samples");
}

int runProgram(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        fail("cannot make a pipe");
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        if (output != nullptr)
            output->append(buffer, (size_t) got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

int programIndex(const std::string& renderer, const std::string& name)
{
    std::string list;
    if (runProgram({ renderer, "--list-programs" }, &list) != 0)
        fail("morvane-render --list-programs failed");
    size_t at = 0;
    for (size_t end; (end = list.find('\n', at)) != std::string::npos; at = end + 1)
    {
        const auto line = list.substr(at, end - at);
        const auto tab = line.find('\t');
        if (tab != std::string::npos && line.substr(tab + 1) == name)
            return std::atoi(line.c_str());
    }
    fail("no program named '" + name + "'");
}

struct Port
{
    std::vector<float> audio;
    std::vector<uint64_t> atom; // 8-byte aligned, as atoms must be
    float control = 0.0f;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        fail("usage: veld_lv2_transport_host BUNDLE_DIR MORVANE_RENDER PROGRAM_NAME changes|beat|every|bar-beat|wide-options");
    const std::string bundle = argv[1], renderer = argv[2], programName = argv[3], mode = argv[4];
    if (mode != "changes" && mode != "beat" && mode != "every" && mode != "bar-beat" && mode != "wide-options")
        fail("the mode must be changes, beat, every, bar-beat or wide-options, not '" + mode + "'");
    const bool withBeat = mode == "beat", everyBlock = mode == "every", beatInBar = mode == "bar-beat";
    // No window is opened: the plug-in's framework would otherwise tie the run to whatever X
    // display the environment names, and end with it.
    unsetenv("DISPLAY");
    const int program = programIndex(renderer, programName);

    char folderTemplate[] = "/tmp/veld-lv2-host-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr)
        fail("cannot make a temporary folder");
    const std::string folder = folderTemplate;

    Urids urids;
    LV2_URID_Map map { &urids, Urids::mapCallback };
    LV2_URID_Unmap unmap { &urids, Urids::unmapCallback };

    LilvWorld* world = lilv_world_new();
    LilvNode* bundleUri = lilv_new_file_uri(world, nullptr, (bundle + "/").c_str());
    lilv_world_load_bundle(world, bundleUri);
    LilvNode* pluginUri = lilv_new_uri(world, "urn:veldmark:morvane2");
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), pluginUri);
    if (plugin == nullptr)
        fail("no urn:veldmark:morvane2 in " + bundle);

    // The preset of the program, found by its name as a user would find it.
    LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    LilvNode* label = lilv_new_uri(world, LILV_NS_RDFS "label");
    LilvNodes* presets = lilv_plugin_get_related(plugin, presetClass);
    const LilvNode* preset = nullptr;
    LILV_FOREACH(nodes, i, presets)
    {
        const LilvNode* candidate = lilv_nodes_get(presets, i);
        lilv_world_load_resource(world, candidate);
        LilvNode* name = lilv_world_get(world, candidate, label, nullptr);
        if (name != nullptr && programName == lilv_node_as_string(name))
            preset = candidate;
        lilv_node_free(name);
    }
    if (preset == nullptr)
        fail("no preset named '" + programName + "'");

    // Ports: audio and atom buffers, every control port at its default (enabled on, not freewheeling).
    const uint32_t portCount = lilv_plugin_get_num_ports(plugin);
    std::vector<Port> ports(portCount);
    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* minimumSize = lilv_new_uri(world, LV2_RESIZE_PORT__minimumSize);
    std::vector<uint32_t> audioIn, audioOut;
    int atomIn = -1, atomOut = -1;
    uint32_t sequenceSize = 8192;
    for (uint32_t p = 0; p < portCount; ++p)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        const bool input = lilv_port_is_a(plugin, port, inputClass);
        if (lilv_port_is_a(plugin, port, audioClass))
            (input ? audioIn : audioOut).push_back(p);
        else if (lilv_port_is_a(plugin, port, atomClass))
        {
            LilvNodes* sizes = lilv_port_get_value(plugin, port, minimumSize);
            const uint32_t size = sizes != nullptr && lilv_nodes_size(sizes) > 0 ? (uint32_t) lilv_node_as_int(lilv_nodes_get_first(sizes)) : 8192;
            lilv_nodes_free(sizes);
            sequenceSize = std::max(sequenceSize, size);
            ports[p].atom.assign((size + 7) / 8, 0);
            (input ? atomIn : atomOut) = (int) p;
        }
        else if (lilv_port_is_a(plugin, port, controlClass))
        {
            LilvNode* defaultValue = nullptr;
            lilv_port_get_range(plugin, port, &defaultValue, nullptr, nullptr);
            ports[p].control = defaultValue != nullptr ? lilv_node_as_float(defaultValue) : 0.0f;
            lilv_node_free(defaultValue);
        }
        else
            fail("port " + std::to_string(p) + " is of a kind this host does not know");
    }
    if (audioIn.size() != 2 || audioOut.size() != 2 || atomIn < 0 || atomOut < 0)
        fail("expected two audio inputs, two audio outputs and an atom input and output");

    // The features JUCE's wrapper requires: urid:map, options with the block length, bounded blocks.
    const int32_t maxBlock = blockSize, minBlock = 1, sequenceBytes = (int32_t) sequenceSize;
    const size_t wideMaxBlock = blockSize;
    const LV2_URID atomInt = urids.map(LV2_ATOM__Int);
    const LV2_Options_Option options[] = {
        mode == "wide-options"
            ? LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(size_t), atomInt, &wideMaxBlock }
            : LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), atomInt, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), atomInt, &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__sequenceSize), sizeof(int32_t), atomInt, &sequenceBytes },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &map }, unmapFeature { LV2_URID__unmap, &unmap },
        optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options) },
        boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    LilvInstance* instance = lilv_plugin_instantiate(plugin, sampleRate, features);
    if (instance == nullptr)
        fail("cannot instantiate urn:veldmark:morvane2");

    const int totalFrames = totalBlocks * blockSize;
    const auto inLeft = makeInput(totalFrames, 1), inRight = makeInput(totalFrames, 2);
    std::vector<float> outLeft((size_t) totalFrames), outRight((size_t) totalFrames);
    for (auto p : audioIn)
        ports[p].audio.assign(blockSize, 0.0f);
    for (auto p : audioOut)
        ports[p].audio.assign(blockSize, 0.0f);
    for (uint32_t p = 0; p < portCount; ++p)
        lilv_instance_connect_port(instance, p,
                                   ! ports[p].audio.empty() ? (void*) ports[p].audio.data()
                                   : ! ports[p].atom.empty() ? (void*) ports[p].atom.data()
                                                             : (void*) &ports[p].control);

    LilvState* state = lilv_state_new_from_world(world, &map, preset);
    if (state == nullptr)
        fail("cannot read the preset '" + programName + "'");
    lilv_state_restore(state, instance, nullptr, nullptr, 0, features);
    lilv_instance_activate(instance);

    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &map);
    const LV2_URID timePosition = urids.map(LV2_TIME__Position), timeFrame = urids.map(LV2_TIME__frame),
                   timeSpeed = urids.map(LV2_TIME__speed), timeBar = urids.map(LV2_TIME__bar),
                   timeBarBeat = urids.map(LV2_TIME__barBeat), timeBeat = urids.map(LV2_TIME__beat),
                   timeBeatsPerBar = urids.map(LV2_TIME__beatsPerBar), timeBeatUnit = urids.map(LV2_TIME__beatUnit),
                   timeBpm = urids.map(LV2_TIME__beatsPerMinute), atomChunk = urids.map(LV2_ATOM__Chunk);

    const std::string scriptPath = folder + "/transport.txt";
    FILE* script = std::fopen(scriptPath.c_str(), "w");
    if (script == nullptr)
        fail("cannot write " + scriptPath);
    std::fprintf(script, "# FRAME play|stop BPM POSITION SECONDS: the reports of the %s run\n", mode.c_str());

    Transport transport;
    double reportedWholeBeat = -1.0;
    size_t nextChange = 0;
    for (int block = 0; block < totalBlocks; ++block)
    {
        bool changed = false;
        while (nextChange < std::size(changes) && changes[nextChange].block == block)
        {
            const auto& change = changes[nextChange++];
            changed = true;
            switch (change.kind)
            {
            case Change::start:
            case Change::relocate:
                transport.rolling = true;
                transport.frame = (int64_t) change.value;
                if (change.kind == Change::start)
                    transport.bpm = 90.0f;
                transport.beat = (double) transport.frame / sampleRate * transport.bpm / 60.0;
                break;
            case Change::tempo:
                transport.bpm = (float) change.value;
                break;
            case Change::stop:
                transport.rolling = false;
                break;
            }
        }

        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(ports[(size_t) atomIn].atom.data());
        const uint32_t capacity = (uint32_t) (ports[(size_t) atomIn].atom.size() * 8);
        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(sequence), capacity);
        LV2_Atom_Forge_Frame sequenceFrame;
        lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0);
        const double wholeBeat = std::floor(transport.beat);
        if (changed || everyBlock || (beatInBar && transport.rolling && wholeBeat != reportedWholeBeat))
        {
            reportedWholeBeat = wholeBeat;
            // As jalv writes it: the bar counted from 0, the beat within it from 0.
            const double bar = std::floor(transport.beat / beatsPerBar);
            LV2_Atom_Forge_Frame objectFrame;
            lv2_atom_forge_frame_time(&forge, 0);
            lv2_atom_forge_object(&forge, &objectFrame, 0, timePosition);
            lv2_atom_forge_key(&forge, timeFrame);
            lv2_atom_forge_long(&forge, transport.frame);
            lv2_atom_forge_key(&forge, timeSpeed);
            lv2_atom_forge_float(&forge, transport.rolling ? 1.0f : 0.0f);
            lv2_atom_forge_key(&forge, timeBar);
            lv2_atom_forge_long(&forge, (int64_t) bar);
            lv2_atom_forge_key(&forge, timeBarBeat);
            lv2_atom_forge_float(&forge, (float) (transport.beat - bar * beatsPerBar));
            if (withBeat || beatInBar)
            {
                lv2_atom_forge_key(&forge, timeBeat);
                lv2_atom_forge_double(&forge, withBeat ? transport.beat : wholeBeat - bar * beatsPerBar);
            }
            lv2_atom_forge_key(&forge, timeBeatsPerBar);
            lv2_atom_forge_float(&forge, (float) beatsPerBar);
            lv2_atom_forge_key(&forge, timeBeatUnit);
            lv2_atom_forge_int(&forge, 4);
            lv2_atom_forge_key(&forge, timeBpm);
            lv2_atom_forge_float(&forge, transport.bpm);
            lv2_atom_forge_pop(&forge, &objectFrame);

            // What the plug-in reads from it: the time from the frame, the position from time:beat
            // or else from the time at the tempo, the tempo as the float it was sent as.
            const double seconds = (double) transport.frame / sampleRate, bpm = transport.bpm;
            const double position = withBeat ? transport.beat : seconds * bpm / 60.0;
            std::fprintf(script, "%d %s %.17g %.17g %.17g\n", block * blockSize, transport.rolling ? "play" : "stop", bpm, position, seconds);
        }
        lv2_atom_forge_pop(&forge, &sequenceFrame);

        auto* output = reinterpret_cast<LV2_Atom*>(ports[(size_t) atomOut].atom.data());
        output->type = atomChunk;
        output->size = (uint32_t) (ports[(size_t) atomOut].atom.size() * 8 - sizeof(LV2_Atom));

        const size_t at = (size_t) block * blockSize;
        std::copy(inLeft.begin() + (long) at, inLeft.begin() + (long) at + blockSize, ports[audioIn[0]].audio.begin());
        std::copy(inRight.begin() + (long) at, inRight.begin() + (long) at + blockSize, ports[audioIn[1]].audio.begin());
        lilv_instance_run(instance, blockSize);
        std::copy(ports[audioOut[0]].audio.begin(), ports[audioOut[0]].audio.end(), outLeft.begin() + (long) at);
        std::copy(ports[audioOut[1]].audio.begin(), ports[audioOut[1]].audio.end(), outRight.begin() + (long) at);

        if (transport.rolling)
        {
            transport.frame += blockSize;
            transport.beat += (double) blockSize * transport.bpm / (60.0 * sampleRate);
        }
    }
    std::fclose(script);

    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
    lilv_state_free(state);

    writeFloatWav(folder + "/in.wav", inLeft, inRight);
    if (runProgram({ renderer, "--program", std::to_string(program), "--block", std::to_string(blockSize), "--transport", scriptPath,
                     folder + "/in.wav", folder + "/reference.wav" })
        != 0)
        fail("morvane-render failed on " + scriptPath);
    std::vector<float> refLeft, refRight;
    readFloatWav(folder + "/reference.wav", refLeft, refRight);
    if ((int) refLeft.size() != totalFrames)
        fail("the reference has " + std::to_string(refLeft.size()) + " frames, not " + std::to_string(totalFrames));

    int differing = 0, first = -1;
    double largest = 0.0;
    for (int i = 0; i < totalFrames; ++i)
    {
        const double difference = std::max(std::abs((double) outLeft[(size_t) i] - refLeft[(size_t) i]),
                                           std::abs((double) outRight[(size_t) i] - refRight[(size_t) i]));
        if (outLeft[(size_t) i] != refLeft[(size_t) i] || outRight[(size_t) i] != refRight[(size_t) i])
        {
            ++differing;
            if (first < 0)
                first = i;
        }
        largest = std::max(largest, difference);
    }

    lilv_node_free(minimumSize);
    lilv_node_free(inputClass);
    lilv_node_free(controlClass);
    lilv_node_free(atomClass);
    lilv_node_free(audioClass);
    lilv_nodes_free(presets);
    lilv_node_free(label);
    lilv_node_free(presetClass);
    lilv_node_free(pluginUri);
    lilv_node_free(bundleUri);
    lilv_world_free(world);

    if (differing > 0)
    {
        std::fprintf(stderr,
                     "lv2_transport_host: %s: %d of %d frames differ from morvane-render --transport (first at frame %d, block %d; "
                     "largest difference %g); files kept in %s\n",
                     mode.c_str(), differing, totalFrames, first, first / blockSize, largest, folder.c_str());
        return 1;
    }
    runProgram({ "/bin/rm", "-rf", folder });
    std::printf("lv2_transport_host: %s: %d frames of '%s' equal morvane-render --transport bit for bit\n", mode.c_str(), totalFrames,
                programName.c_str());
    return 0;
}
