// What a careless or broken host may hand the effect: any sample rate from 8 kHz to 384 kHz, any
// block size, changing from call to call, full-scale noise, DC, silence, a single NaN or infinite
// sample, and a transport that reports no usable tempo or position.

#include "DspTestNodes.h"
#include "HostStandIns.h"
#include "dsp/Chamberlin12Db.h"
#include "dsp/Osc.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace veld;
using namespace veld::test;
namespace P = veld::ParameterIndex;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
const double lowSampleRates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0 };
constexpr int32_t initProgram = 31; // both filters and every LFO off, unity volume, centred

float choice(int32_t step, int32_t steps) { return (float) step / (float) steps; }

// A state-variable filter fed by test sources.
struct SvfRig
{
    SvfRig(AudioNode& root, std::unique_ptr<Chamberlin12Db> filterToUse)
        : sources(root), filter(std::move(filterToUse)), cutoff(sources.control(0.0f)), resonance(sources.control(0.0f)),
          audio(sources.audio())
    {
        cutoff.out->connect(*filter->cutoff);
        resonance.out->connect(*filter->resonance);
        audio.out->connect(*filter->input);
        filter->output->allocateBuffers();
    }

    Sources sources;
    std::unique_ptr<Chamberlin12Db> filter;
    Source& cutoff;
    Source& resonance;
    Source& audio;
};

std::unique_ptr<Chamberlin12Db> makeSvf(int kind, AudioNode* parent)
{
    switch (kind)
    {
        case 0: return std::make_unique<Chamberlin12DbLp>(parent);
        case 1: return std::make_unique<Chamberlin12DbHp>(parent);
        case 2: return std::make_unique<Chamberlin12DbBp>(parent);
        case 3: return std::make_unique<Chamberlin12DbNotch>(parent);
        default: return std::make_unique<Chamberlin12DbPeak>(parent);
    }
}

// Wave `wave` becomes a triangle: from the bottom at the start of the period to the top half-way.
void drawTriangle(AudioProcessor& processor, int32_t wave)
{
    for (int32_t point = 0; point < AudioProcessor::pointsPerWave; ++point)
        processor.setParameter(ParameterIndex::wavePoint(wave, point, P::pointType), 0.0f);
    const float points[2][2] = { { 0.0f, 0.0f }, { 0.5f, 1.0f } };
    for (int32_t point = 0; point < 2; ++point)
    {
        processor.setParameter(ParameterIndex::wavePoint(wave, point, P::pointX), points[point][0]);
        processor.setParameter(ParameterIndex::wavePoint(wave, point, P::pointY), points[point][1]);
        processor.setParameter(ParameterIndex::wavePoint(wave, point, P::pointType), 1.0f); // sharp
    }
}

void process(AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}
} // namespace

//==================================================================================================
// Below 36.2 kHz the top of the cutoff law lies above the Nyquist frequency, where 2 sin(omega)
// falls again and, above the sample rate, turns negative: the filter then diverged to infinity.
TEST(HostileHost, StateVariableFilterStaysStableAtLowSampleRates)
{
    for (const double sampleRate : lowSampleRates)
        for (int kind = 0; kind < 5; ++kind)
            for (const float r : { 0.0f, 0.5f, 0.995f })
                for (const bool cutoffLive : { false, true })
                {
                    SCOPED_TRACE(testing::Message() << sampleRate << " Hz, kind " << kind << ", r " << r << ", live " << cutoffLive);
                    RootNode root;
                    root.getMath()->setSampleRate(sampleRate);
                    SvfRig rig(root, makeSvf(kind, &root));
                    rig.resonance.fill(r);

                    uint32_t seed = 1;
                    for (int chunk = 0; chunk < 100; ++chunk)
                    {
                        // A varying cutoff arrives smoothed, as the product's smoother delivers it:
                        // here a sweep up and down between 0.5 and 1.
                        if (cutoffLive)
                        {
                            std::vector<float> sweep((size_t) maxBlockLength);
                            for (int32_t i = 0; i < maxBlockLength; ++i)
                                sweep[(size_t) i] = 0.75f - 0.25f * (float) std::cos((chunk * maxBlockLength + i) * 0.0005);
                            rig.cutoff.fill(sweep).live(true);
                        }
                        else
                        {
                            rig.cutoff.fill(1.0f);
                        }
                        rig.audio.fill(noise(seed), 0).fill(noise(seed + 7), 1);
                        ++seed;
                        rig.filter->process(maxBlockLength);

                        for (int32_t c = 0; c < 2; ++c)
                            for (const float s : samplesOf(*rig.filter->output, c))
                                ASSERT_TRUE(std::abs(s) < 1000.0f) << "chunk " << chunk << ": " << s;
                    }
                }
}

// Below 44.1 kHz the cutoff law reaches up to the Nyquist frequency and the cutoff smoother's
// corner (4150 Hz) comes close to it. An LFO on the cutoff or the resonance then moved the filter's
// coefficient through its whole range at audio rate, and the resonant recursion rang up by 20 and
// more orders of magnitude, at times to infinity.
TEST(HostileHost, FastModulationAtLowSampleRatesStaysBounded)
{
    for (const double sampleRate : lowSampleRates)
        for (const int32_t type : { 3, 5, 8 }) // "12dB LP", "12dB BP", "24dB LP"
            for (const float speed : { 0.6f, 0.8f, 1.0f }) // about 110 Hz, 430 Hz and 5.2 kHz
                for (const float resonance : { 0.9f, 0.99f })
                    for (const int32_t target : { P::lfo1ToCut1, P::lfo1ToRes1 })
                    {
                        SCOPED_TRACE(testing::Message() << sampleRate << " Hz, type " << type << ", speed " << speed
                                                        << ", resonance " << resonance << ", target " << target);
                        AudioProcessor processor;
                        processor.prepareToPlay(sampleRate, 512);
                        processor.setCurrentProgram(initProgram);
                        drawTriangle(processor, 0);
                        processor.setParameter(P::lfo1Wave, choice(1, 11));
                        processor.setParameter(P::lfo1SpeedType, 1.0f); // "Fixed"
                        processor.setParameter(P::lfo1Speed, speed);
                        processor.setParameter(target, 1.0f);
                        processor.setParameter(P::filter1Type, choice(type, 11));
                        processor.setParameter(P::filter1Cutoff, 0.6f);
                        processor.setParameter(P::filter1Res, resonance);

                        juce::AudioBuffer<float> buffer(2, 1024);
                        juce::Random random(3);
                        for (int block = 0; block < 20; ++block)
                        {
                            fill(buffer, Signal::noise, random);
                            process(processor, buffer);
                            ASSERT_TRUE(allFinite(buffer)) << "block " << block;
                            ASSERT_LT(peakOf(buffer), 1000.0f) << "block " << block;
                        }
                    }
}

// Turning the cutoff up never lowers the filter's frequency coefficient at any sample rate, but
// for the step of the stability limit (F jumps from just below 2 - q to 2 - q - 0.01).
TEST(HostileHost, StateVariableFilterCoefficientRisesWithTheCutoffAtLowSampleRates)
{
    for (const double sampleRate : lowSampleRates)
    {
        SCOPED_TRACE(testing::Message() << sampleRate << " Hz");
        RootNode root;
        root.getMath()->setSampleRate(sampleRate);
        SvfRig rig(root, std::make_unique<Chamberlin12DbBp>(&root));
        rig.resonance.fill(0.995f); // the lowest damping, so the stability limit stays out of the way longest

        double previous = 0.0;
        for (int step = 0; step <= 256; ++step)
        {
            rig.cutoff.fill((float) step / 256.0f);
            rig.filter->process(1);
            const double f = rig.filter->getFrequencyCoefficient();
            ASSERT_GE(f, previous - (double) 0.01f) << "x " << step << "/256";
            ASSERT_LT(f, 2.0 - rig.filter->getDamping());
            previous = f;
        }
    }
}

// Should a filter's recursion ever run away, or take in a NaN from wherever, it starts afresh with
// the next chunk instead of staying silent for the rest of the session.
TEST(HostileHost, StateVariableFilterRecoversFromARunawayState)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f })
        for (int kind = 0; kind < 5; ++kind)
        {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", sample " << bad);
            RootNode root;
            SvfRig rig(root, makeSvf(kind, &root));
            rig.cutoff.fill(0.5f);
            rig.resonance.fill(0.5f);

            auto input = noise(1);
            input[100] = bad;
            rig.audio.fill(input, 0).fill(noise(2), 1);
            rig.filter->process(maxBlockLength);

            rig.audio.fill(noise(3), 0).fill(noise(4), 1);
            rig.filter->process(maxBlockLength);
            for (int32_t c = 0; c < 2; ++c)
                for (const float s : samplesOf(*rig.filter->output, c))
                    ASSERT_TRUE(std::abs(s) < 1000.0f) << s;
        }
}

//==================================================================================================
// A filter holds a NaN or an infinity in its state for ever: before the group's input guard, one
// such sample silenced (or filled with NaN) every later block of the session.
TEST(HostileHost, OneBadSampleDoesNotSilenceTheEffect)
{
    const float badSamples[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity() };

    AudioProcessor processor;
    processor.prepareToPlay(44100.0, 512);
    processor.setCurrentProgram(initProgram);
    processor.setParameter(P::filter1Res, 0.8f);
    processor.setParameter(P::filter2Res, 0.3f);
    processor.setParameter(P::filter1Cutoff, 0.7f);
    processor.setParameter(P::filter2Cutoff, 0.6f);

    juce::AudioBuffer<float> buffer(2, 700);
    juce::Random random(5);
    for (const int32_t routing : { 0, 1 })
        for (int32_t type = 0; type < 11; ++type)
            for (const float bad : badSamples)
            {
                SCOPED_TRACE(testing::Message() << "routing " << routing << ", type " << type << ", sample " << bad);
                processor.setParameter(P::filterRouting, choice(routing, 2));
                processor.setParameter(P::filter1Type, choice(type, 11));
                processor.setParameter(P::filter2Type, choice((type + 3) % 11, 11));

                // The bad sample sits in the second sub-block, in one channel only.
                fill(buffer, Signal::noise, random);
                buffer.setSample(1, 600, bad);
                process(processor, buffer);
                EXPECT_TRUE(allFinite(buffer));

                for (int block = 0; block < 4; ++block)
                {
                    fill(buffer, Signal::noise, random);
                    process(processor, buffer);
                    ASSERT_TRUE(allFinite(buffer)) << "block " << block << " after the bad sample";
                }
                EXPECT_GT(peakOf(buffer), 0.01f);
            }
}

//==================================================================================================
// Tempo, song position and time as a host may report them. Before the transport was checked, a
// negative tempo ran the LFOs backwards out of their tables, a huge one wrapped the phase for ever
// and a position that is not a number indexed the tables with a NaN.
TEST(HostileHost, TransportThatIsNotUsableLeavesTheLfosInTheirTables)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Report
    {
        double tempo, position, seconds;
    };
    const Report reports[] = {
        { 0.0, 0.0, 0.0 },       { -120.0, 10.0, 5.0 },  { nan, 10.0, 5.0 },      { inf, 10.0, 5.0 },
        { -inf, 10.0, 5.0 },     { 1.0e300, 1.0, 1.0 },  { 1.0e6, 3.0, 1.5 },     { 1.0e-300, 3.0, 1.5 },
        { 120.0, nan, nan },     { 120.0, inf, -inf },   { 120.0, -1.0e300, -1.0e300 },
        { 120.0, 1.0e300, 1.0e300 }, { 120.0, 1.7e308, 1.7e308 }, { 120.0, -12345.6, -98.7 },
    };

    for (const auto& report : reports)
        for (const double sampleRate : { 8000.0, 44100.0, 384000.0 })
        {
            SCOPED_TRACE(testing::Message() << "tempo " << report.tempo << ", position " << report.position << ", time "
                                            << report.seconds << ", " << sampleRate << " Hz");
            AudioProcessor processor;
            processor.prepareToPlay(sampleRate, 512);
            ScriptedPlayHead playHead;
            playHead.tempo = report.tempo;
            playHead.position = report.position;
            playHead.seconds = report.seconds;
            processor.setPlayHead(&playHead);

            // Two LFOs follow the song position ("1/128" and "32 Bars"), two play at fixed rates.
            processor.setCurrentProgram(initProgram);
            const float loopLengths[] = { choice(0, 18), choice(17, 18) };
            for (int32_t k = 0; k < 4; ++k)
            {
                processor.setParameter(P::lfoWave(k), choice(k + 1, 11));
                processor.setParameter(P::lfoSpeedType(k), k < 2 ? 0.0f : 1.0f);
                processor.setParameter(P::lfoLoopLength(k), loopLengths[k % 2]);
                processor.setParameter(P::lfoSpeed(k), k == 2 ? 1.0f : 0.3f);
            }
            processor.setParameter(P::filter1Type, choice(3, 11));
            processor.setParameter(P::lfo1ToCut1, 1.0f);
            processor.setParameter(P::lfo3ToPan, 0.0f);
            processor.setParameter(P::interpolation, choice(2, 3));

            juce::AudioBuffer<float> buffer(2, 1000);
            juce::Random random(11);
            for (int block = 0; block < 4; ++block)
            {
                fill(buffer, Signal::noise, random);
                process(processor, buffer);
                ASSERT_TRUE(allFinite(buffer)) << "block " << block;
                for (int32_t k = 0; k < 4; ++k)
                {
                    const double phase = processor.getOscillator(k).getPhase();
                    ASSERT_TRUE(phase >= 0.0 && phase < 8192.0) << "LFO " << k << " phase " << phase;
                }
            }

            const double tempo = processor.getMath()->getTempo();
            EXPECT_TRUE(tempo > 0.0 && tempo <= AudioMath::maxTempo);
            EXPECT_TRUE(std::isfinite(processor.getMath()->getSongPosition()));
            EXPECT_TRUE(std::isfinite(processor.getMath()->getSongTime()));
            processor.setPlayHead(nullptr);
        }
}

TEST(HostileHost, SampleRateThatIsNotARateKeepsThePreviousOne)
{
    AudioProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    for (const double rate : { 0.0, -44100.0, 0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        processor.prepareToPlay(rate, 512);
        EXPECT_EQ(processor.getMath()->sampleRate, 48000.0) << rate;
    }
}

// A host may name a program in another encoding, so that the text ends in the first byte of a
// character whose other bytes are missing. The name used to take the bytes past the end of the
// text as that character's rest.
TEST(HostileHost, ProgramNameEndingInACutShortCharacter)
{
    AudioProcessor processor;
    const char* const names[] = { "Ab\xc3", "Ab\xe2\x82", "Ab\xf0\x9f\x8e", "\xf0" };
    const char* const kept[] = { "Ab", "Ab", "Ab", "" };
    for (size_t i = 0; i < std::size(names); ++i)
    {
        processor.changeProgramName(3, juce::String::fromUTF8(names[i]));
        EXPECT_EQ(processor.getProgramName(3), juce::String(kept[i])) << i;
    }
}

//==================================================================================================
// Every factory program, then random settings of every effect parameter, at a sample rate and a
// block size (0 ... 8192) drawn anew for every call, with noise, DC or silence.
TEST(HostileHost, SampleRatesAndBlockSizesChangingFromCallToCall)
{
    AudioProcessor processor;
    ScriptedPlayHead playHead;
    processor.setPlayHead(&playHead);
    juce::Random random(2024);
    juce::AudioBuffer<float> buffer(2, 8192);

    auto playBlocks = [&](int blocks, const juce::String& what) {
        for (int block = 0; block < blocks; ++block)
        {
            const double sampleRate = 8000.0 * std::pow(48.0, random.nextDouble()); // 8 ... 384 kHz
            processor.prepareToPlay(sampleRate, 512);
            const int length = random.nextInt(5) == 0 ? random.nextInt(4) : random.nextInt(8193);
            buffer.setSize(2, length, false, false, true);
            fill(buffer, (Signal) random.nextInt((int) Signal::count), random);
            process(processor, buffer);
            ASSERT_TRUE(allFinite(buffer)) << what << ", block " << block << ": " << length << " samples at " << sampleRate << " Hz";
            playHead.position += length / sampleRate * 2.0;
            playHead.seconds += length / sampleRate;
        }
    };

    for (int32_t program = 0; program < processor.getNumPrograms(); ++program)
    {
        processor.setCurrentProgram(program);
        playBlocks(12, "program " + juce::String(program));
    }

    for (int setting = 0; setting < 40; ++setting)
    {
        for (int32_t index = 0; index < P::firstReserved; ++index)
            processor.setParameter(index, random.nextFloat());
        // High cutoffs and resonances, where the filters are closest to their limits.
        for (int32_t f = 0; f < 2; ++f)
        {
            processor.setParameter(P::filterCutoff(f), 1.0f - 0.2f * random.nextFloat());
            processor.setParameter(P::filterRes(f), 1.0f - 0.2f * random.nextFloat());
        }
        playBlocks(4, "setting " + juce::String(setting));
    }

    processor.setPlayHead(nullptr);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
