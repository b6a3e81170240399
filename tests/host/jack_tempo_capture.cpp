// A JACK timebase master at a fixed tempo that plays a test signal into a plug-in host and records
// what comes back, both placed by the transport's frame: the song from position 0 in, the song
// from position 0 out, so that they line up with an offline render of the same input.
//
// usage: veld_jack_tempo_capture BPM SECONDS HOST_CLIENT IN.wav OUT.wav
//
// It connects its output to HOST_CLIENT's two audio inputs and HOST_CLIENT's two audio outputs to
// its input, locates the transport to 0, starts it, and stops it after SECONDS of song. The signal
// is a 1 kHz sine at half scale while the transport rolls, silence while it stands. The feed and
// the capture are two clients, so that the graph feed -> host -> capture runs within one cycle.
// A cycle that a client misses (an xrun on a busy machine) is written as NaN, which the comparison
// leaves out; more than a tenth of the song missed fails.

#include "FloatWav.h"

#include <jack/jack.h>
#include <jack/transport.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
double bpm = 90.0;
constexpr int beatsPerBar = 4;
constexpr double ticksPerBeat = 1920.0;

jack_client_t* feedClient = nullptr;
jack_client_t* captureClient = nullptr;
jack_port_t* feedPorts[2] = {};
jack_port_t* capturePorts[2] = {};
std::vector<float> fed[2], captured[2];
std::vector<uint8_t> got;
std::atomic<bool> rolledPastEnd { false };
std::atomic<bool> shutDown { false };
int64_t songFrames = 0;
double sampleRate = 48000.0;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "jack_tempo_capture: %s\n", message.c_str());
    if (feedClient != nullptr)
        jack_client_close(feedClient);
    if (captureClient != nullptr)
        jack_client_close(captureClient);
    std::exit(1);
}

float signalAt(int64_t frame) { return 0.5f * (float) std::sin(2.0 * M_PI * 1000.0 * (double) frame / sampleRate); }

// The musical position of a frame at the fixed tempo, as a timebase master reports it.
void timebase(jack_transport_state_t, jack_nframes_t, jack_position_t* position, int, void*)
{
    const double beats = (double) position->frame / position->frame_rate * bpm / 60.0;
    const double bars = std::floor(beats / beatsPerBar);
    const double beatInBar = beats - bars * beatsPerBar;
    position->valid = JackPositionBBT;
    position->bar = (int32_t) bars + 1;
    position->beat = (int32_t) beatInBar + 1;
    position->tick = (int32_t) ((beatInBar - std::floor(beatInBar)) * ticksPerBeat);
    position->bar_start_tick = bars * beatsPerBar * ticksPerBeat;
    position->beats_per_bar = beatsPerBar;
    position->beat_type = 4;
    position->ticks_per_beat = ticksPerBeat;
    position->beats_per_minute = bpm;
}

int feed(jack_nframes_t frames, void*)
{
    jack_position_t position;
    const bool rolling = jack_transport_query(feedClient, &position) == JackTransportRolling;
    for (int c = 0; c < 2; ++c)
    {
        auto* out = static_cast<float*>(jack_port_get_buffer(feedPorts[c], frames));
        for (jack_nframes_t i = 0; i < frames; ++i)
        {
            const int64_t frame = (int64_t) position.frame + i;
            out[i] = rolling ? signalAt(frame) : 0.0f;
        }
    }
    return 0;
}

int capture(jack_nframes_t frames, void*)
{
    jack_position_t position;
    if (jack_transport_query(captureClient, &position) != JackTransportRolling)
        return 0;
    for (int c = 0; c < 2; ++c)
    {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(capturePorts[c], frames));
        for (jack_nframes_t i = 0; i < frames; ++i)
            if ((int64_t) position.frame + i < songFrames)
            {
                captured[c][(size_t) position.frame + i] = in[i];
                got[(size_t) position.frame + i] = 1;
            }
    }
    if ((int64_t) position.frame + frames >= songFrames)
        rolledPastEnd = true;
    return 0;
}

void serverGone(void*) { shutDown = true; }

void writeWav(const std::string& path, const std::vector<float>* channels)
{
    if (! veld::test::writeStereoFloatWav(path, channels[0], channels[1], sampleRate))
        fail("cannot write " + path);
}

jack_client_t* open(const char* name)
{
    jack_status_t status;
    auto* client = jack_client_open(name, JackNoStartServer, &status);
    if (client == nullptr)
        fail(std::string("cannot connect to the JACK server as ") + name);
    jack_on_shutdown(client, serverGone, nullptr);
    return client;
}

// The host's audio ports of one direction, in port order.
std::vector<std::string> hostPorts(const std::string& host, unsigned long flags)
{
    std::vector<std::string> names;
    const char** ports = jack_get_ports(feedClient, (host + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE, flags);
    for (int i = 0; ports != nullptr && ports[i] != nullptr; ++i)
        if (std::strncmp(ports[i], (host + ":").c_str(), host.size() + 1) == 0)
            names.emplace_back(ports[i]);
    jack_free(ports);
    return names;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        fail("usage: veld_jack_tempo_capture BPM SECONDS HOST_CLIENT IN.wav OUT.wav");
    bpm = std::atof(argv[1]);
    const double seconds = std::atof(argv[2]);
    const std::string host = argv[3];
    if (! (bpm >= 1.0 && bpm <= 999.0) || ! (seconds > 0.0 && seconds <= 600.0))
        fail("BPM must be from 1 to 999 and SECONDS above 0 and at most 600");

    feedClient = open("veld_feed");
    captureClient = open("veld_capture");
    sampleRate = jack_get_sample_rate(feedClient);
    songFrames = (int64_t) std::llround(seconds * sampleRate);
    got.assign((size_t) songFrames, 0);
    for (int c = 0; c < 2; ++c)
    {
        fed[c].resize((size_t) songFrames);
        for (int64_t i = 0; i < songFrames; ++i)
            fed[c][(size_t) i] = signalAt(i);
        captured[c].assign((size_t) songFrames, 0.0f);
        const auto name = "audio_" + std::to_string(c + 1);
        feedPorts[c] = jack_port_register(feedClient, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        capturePorts[c] = jack_port_register(captureClient, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (feedPorts[c] == nullptr || capturePorts[c] == nullptr)
            fail("cannot register ports");
    }
    jack_set_process_callback(feedClient, feed, nullptr);
    jack_set_process_callback(captureClient, capture, nullptr);
    if (jack_set_timebase_callback(feedClient, 0, timebase, nullptr) != 0)
        fail("cannot become the timebase master");
    jack_transport_stop(feedClient);
    jack_transport_locate(feedClient, 0);
    if (jack_activate(feedClient) != 0 || jack_activate(captureClient) != 0)
        fail("cannot activate");

    const auto hostInputs = hostPorts(host, JackPortIsInput), hostOutputs = hostPorts(host, JackPortIsOutput);
    if (hostInputs.size() != 2 || hostOutputs.size() != 2)
        fail("expected two audio inputs and two audio outputs on client '" + host + "', found " + std::to_string(hostInputs.size())
             + " and " + std::to_string(hostOutputs.size()));
    for (int c = 0; c < 2; ++c)
        if (jack_connect(feedClient, jack_port_name(feedPorts[c]), hostInputs[(size_t) c].c_str()) != 0
            || jack_connect(captureClient, hostOutputs[(size_t) c].c_str(), jack_port_name(capturePorts[c])) != 0)
            fail("cannot connect to " + host);

    // A few cycles standing at 0 first, so that the host has seen the stopped transport.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    jack_transport_start(feedClient);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * 2.0 + 10.0);
    while (! rolledPastEnd && ! shutDown && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    jack_transport_stop(feedClient);
    jack_deactivate(captureClient);
    jack_deactivate(feedClient);
    jack_client_close(captureClient);
    jack_client_close(feedClient);
    captureClient = feedClient = nullptr;
    if (shutDown)
        fail("the JACK server went away");
    if (! rolledPastEnd)
        fail("the transport did not roll through " + std::string(argv[2]) + " s in time");
    int64_t missed = 0;
    for (int64_t i = 0; i < songFrames; ++i)
        if (! got[(size_t) i])
        {
            ++missed;
            captured[0][(size_t) i] = captured[1][(size_t) i] = std::nanf("");
        }
    if (missed > 0)
        std::fprintf(stderr, "jack_tempo_capture: %lld of %lld frames missed (xruns), left out of the comparison\n", (long long) missed,
                     (long long) songFrames);
    if (missed * 10 > songFrames)
        fail("too many frames missed");

    writeWav(argv[4], fed);
    writeWav(argv[5], captured);
    return 0;
}
