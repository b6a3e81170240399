/*
 * Synthesises a stereo test song into one buffer: a chord pad across the whole length first, then
 * drum hits laid on top at each sixteenth note of a 16-step pattern. Every instrument helper mixes
 * into the buffer with addSample rather than overwriting it, so the order of the calls changes the
 * result only through the noise that the shared Random hands out. The fixed seed makes the snare
 * and hat noise, and so the whole song, come out the same on every run. Each hit stops at the
 * buffer's end, so hits near the end are cut short.
 */
#include "DemoSong.h"

#include <cmath>

namespace veld::render
{

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Equal-tempered pitch with note 69 at 440 Hz; note 57 gives 440 * 2^(-12/12) = 220 Hz.
double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds one drum hit of the given kind starting at sample `start`.
void addKick(juce::AudioBuffer<float>& out, int start, double rate)
{
    // The phase is summed sample by sample because the frequency changes every sample: the pitch
    // falls from 155 Hz at t = 0 toward 45 Hz, and summing keeps the sine continuous through that
    // sweep.
    double phase = 0.0;
    const int length = (int) (0.35 * rate);
    // Stops at the shorter of the hit's length (15435 samples at 44100 Hz) and the buffer's end,
    // so no sample is written past the buffer.
    for (int i = 0; i < length && start + i < out.getNumSamples(); ++i)
    {
        const double t = i / rate;
        const double frequency = 45.0 + 110.0 * std::exp(-t * 30.0);
        phase += twoPi * frequency / rate;
        const float sample = (float) (0.9 * std::sin(phase) * std::exp(-t * 9.0));
        out.addSample(0, start + i, sample);
        out.addSample(1, start + i, sample);
    }
}

void addSnare(juce::AudioBuffer<float>& out, int start, double rate, juce::Random& random)
{
    const int length = (int) (0.25 * rate);
    double lowPassed = 0.0;
    for (int i = 0; i < length && start + i < out.getNumSamples(); ++i)
    {
        const double t = i / rate;
        const double noise = random.nextFloat() * 2.0 - 1.0;
        // A one-pole low-pass with coefficient 0.5 dulls the white noise before it is mixed with
        // the decaying 185 Hz tone.
        lowPassed += 0.5 * (noise - lowPassed);
        const double tone = std::sin(twoPi * 185.0 * t) * std::exp(-t * 25.0);
        const double body = (0.45 * lowPassed * std::exp(-t * 14.0) + 0.35 * tone);
        out.addSample(0, start + i, (float) body);
        // The right channel gets 0.9 of the left, so the snare sits slightly to the left.
        out.addSample(1, start + i, (float) (body * 0.9));
    }
}

void addHat(juce::AudioBuffer<float>& out, int start, double rate, juce::Random& random, float pan)
{
    const int length = (int) (0.06 * rate);
    double previous = 0.0;
    for (int i = 0; i < length && start + i < out.getNumSamples(); ++i)
    {
        const double t = i / rate;
        const double noise = random.nextFloat() * 2.0 - 1.0;
        const double highPassed = noise - previous; // crude high-pass for a bright tick
        previous = noise;
        const double sample = 0.12 * highPassed * std::exp(-t * 60.0);
        // The left gain is 1 - pan and the right is pan: pan 0.35 sends 0.65 of the tick to the
        // left and 0.35 to the right.
        out.addSample(0, start + i, (float) (sample * (1.0f - pan)));
        out.addSample(1, start + i, (float) (sample * pan));
    }
}

// Detuned saw chords, one per bar: Am, F, C, G.
void addPad(juce::AudioBuffer<float>& out, double rate, double samplesPerBar)
{
    // Four MIDI notes per chord; the bar index wraps with % 4, so the progression repeats every
    // four bars.
    static const int chords[4][4] = { { 57, 60, 64, 69 }, { 53, 57, 60, 65 }, { 48, 55, 60, 64 }, { 55, 59, 62, 67 } };
    // Each voice keeps one phase per channel, counted in cycles from 0 to 1; the left runs 0.997
    // and the right 1.003 of the pitch, and that detune widens the pad.
    double phases[4][2] = {};
    double smoothed[2] = {};
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        const int bar = (int) (i / samplesPerBar);
        const double inBar = (i - bar * samplesPerBar) / samplesPerBar;
        // Rises linearly over the first twelfth of each bar, then falls to 0.6 at the bar's end;
        // at inBar 0.5 it is 1 * (1 - 0.2) = 0.8.
        const double envelope = std::min(1.0, inBar * 12.0) * (1.0 - 0.4 * inBar);
        double sum[2] = {};
        for (int v = 0; v < 4; ++v)
        {
            const double frequency = midiToHz(chords[bar % 4][v]);
            for (int c = 0; c < 2; ++c)
            {
                phases[v][c] += frequency * (c == 0 ? 0.997 : 1.003) / rate;
                // Wraps the phase back into [0, 1) so that it stays small over a long song.
                phases[v][c] -= std::floor(phases[v][c]);
                // Maps the phase to a saw from -1 to 1, so the four voices sum to between -4 and
                // 4.
                sum[c] += 2.0 * phases[v][c] - 1.0;
            }
        }
        for (int c = 0; c < 2; ++c)
        {
            smoothed[c] += 0.08 * (sum[c] - smoothed[c]); // soften the saws
            out.addSample(c, i, (float) (0.07 * envelope * smoothed[c]));
        }
    }
}
} // namespace

juce::AudioBuffer<float> makeDemoSong(double sampleRate, double tempo, double seconds)
{
    // At least one sample, so a tiny or zero length still gives a usable buffer; 8 s at 44100 Hz
    // gives 352800 samples.
    const int length = juce::jmax(1, (int) std::lround(seconds * sampleRate));
    juce::AudioBuffer<float> out(2, length);
    out.clear();

    // At 120 bpm and 44100 Hz this is 22050 samples, and a bar of four beats is 88200.
    const double samplesPerBeat = sampleRate * 60.0 / tempo;
    juce::Random random(20261212);
    addPad(out, sampleRate, samplesPerBeat * 4.0);

    // Each start is rounded from the exact fractional position rather than summed from rounded
    // steps, so rounding error does not build up over the song.
    for (int sixteenth = 0; sixteenth * samplesPerBeat / 4.0 < length; ++sixteenth)
    {
        const int start = (int) std::lround(sixteenth * samplesPerBeat / 4.0);
        // The pattern: kicks on steps 0, 8 and 10, snares on 4 and 12, and hats on every even
        // step, leaning left on steps divisible by 4 and right on the others.
        const int step = sixteenth % 16;
        if (step == 0 || step == 8 || step == 10)
            addKick(out, start, sampleRate);
        if (step == 4 || step == 12)
            addSnare(out, start, sampleRate, random);
        if (step % 2 == 0)
            addHat(out, start, sampleRate, random, step % 4 == 0 ? 0.35f : 0.65f);
    }
    // The drums and pad summed can go above 1.
    out.applyGain(0.7f); // leave headroom for resonant programs
    return out;
}

} // namespace veld::render
