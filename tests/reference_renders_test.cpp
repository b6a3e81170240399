// The product's sound, pinned down: fingerprints of renders through every factory program and
// every filter type, at the sample rates that take different paths through the filters, and of
// a saved state. Restructuring the code must leave every one of them as it is; a change of sound
// on purpose updates them (run with VELD_PRINT_REFERENCES=1 to print the new table).

#include "HostStandIns.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

using namespace veld;

namespace
{
namespace P = veld::ParameterIndex;

// FNV-1a over the bytes of every sample, channel by channel.
uint64_t fingerprint(const void* data, size_t size, uint64_t hash = 14695981039346656037ull)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Noise with a low sine under it, so that the filters' whole range has something to work on.
juce::AudioBuffer<float> testInput(int length, double rate)
{
    juce::AudioBuffer<float> audio(2, length);
    juce::Random random(1234);
    for (int i = 0; i < length; ++i)
    {
        const float sine = 0.5f * (float) std::sin(2.0 * juce::MathConstants<double>::pi * 110.0 * i / rate);
        audio.setSample(0, i, sine + 0.4f * (random.nextFloat() * 2.0f - 1.0f));
        audio.setSample(1, i, sine + 0.4f * (random.nextFloat() * 2.0f - 1.0f));
    }
    return audio;
}

// Renders the input in host blocks of 512 with the transport playing at 126 BPM from bar 2, the
// filters' moving coefficients computed on the given path.
juce::AudioBuffer<float> renderAudio(AudioProcessor& processor, double rate, double seconds, kernel::CoefficientPath path)
{
    processor.getMath()->coefficientPath = path;
    test::ScriptedPlayHead head;
    head.tempo = 126.0;
    head.position = 4.0;
    head.seconds = head.position * 60.0 / head.tempo;
    processor.setPlayHead(&head);
    processor.prepareToPlay(rate, 512);

    auto audio = testInput((int) (rate * seconds), rate);
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += 512)
    {
        const int length = std::min(512, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock(block, midi);
        head.position += length * head.tempo / (60.0 * rate);
        head.seconds += length / rate;
    }
    processor.setPlayHead(nullptr);
    return audio;
}

// The fingerprint of a render on the exact path, which every reference is made with.
uint64_t render(AudioProcessor& processor, double rate, double seconds)
{
    const auto audio = renderAudio(processor, rate, seconds, kernel::CoefficientPath::exact);
    uint64_t hash = fingerprint(audio.getReadPointer(0), sizeof(float) * (size_t) audio.getNumSamples());
    return fingerprint(audio.getReadPointer(1), sizeof(float) * (size_t) audio.getNumSamples(), hash);
}

bool printing()
{
    return std::getenv("VELD_PRINT_REFERENCES") != nullptr;
}

struct Reference
{
    const char* name;
    uint64_t fingerprint;
};

template <size_t N>
void check(const Reference (&references)[N], const std::string& name, uint64_t actual)
{
    if (printing())
    {
        std::printf("    { \"%s\", 0x%016llxull },\n", name.c_str(), (unsigned long long) actual);
        return;
    }
    const auto* reference = std::find_if(std::begin(references), std::end(references), [&](auto& r) { return name == r.name; });
    ASSERT_NE(reference, std::end(references)) << name;
    EXPECT_EQ(actual, reference->fingerprint) << name;
}

// Each factory program as it comes, two seconds at 44.1 kHz.
const Reference programReferences[] = {
    { "program 0", 0x196e31615fd870eaull },
    { "program 1", 0x48ad81ee8d941bbcull },
    { "program 2", 0x5bb4c28fef42a313ull },
    { "program 3", 0x0a06a8dd05377150ull },
    { "program 4", 0x95e8e8f8ff370c56ull },
    { "program 5", 0x5fe64fbf784452faull },
    { "program 6", 0xed4ab20ef9e9e7aeull },
    { "program 7", 0xc7d7a6c35e1d328bull },
    { "program 8", 0xc1df9e4214edf75full },
    { "program 9", 0x48ad81ee8d941bbcull },
    { "program 10", 0x28a935a19090fddaull },
    { "program 11", 0x48eb8316e788f19eull },
    { "program 12", 0xedadbe127e1879ceull },
    { "program 13", 0x3ac0536fe1595ec5ull },
    { "program 14", 0xbd0f7418019195e1ull },
    { "program 15", 0x1f9cdb679eb8805cull },
    { "program 16", 0xe57cb047a9edd80bull },
    { "program 17", 0x0a96bcbbc4c3b975ull },
    { "program 18", 0x99379412b40d8144ull },
    { "program 19", 0x6b92cf0ca95073aeull },
    { "program 20", 0x765d294bb45d751dull },
    { "program 21", 0xb64089426a34908eull },
    { "program 22", 0x8140ae7d5eb31b62ull },
    { "program 23", 0x48ad81ee8d941bbcull },
    { "program 24", 0x921be11aa9d0c7fdull },
    { "program 25", 0x0244a8f428ddbf63ull },
    { "program 26", 0x777508c43fa95a9full },
    { "program 27", 0x601e26828ae0745full },
    { "program 28", 0x907a6812bcd1ec5bull },
    { "program 29", 0xf2fa77c34d20a233ull },
    { "program 30", 0x566b301160ccdd8dull },
    { "program 31", 0x48ad81ee8d941bbcull },
};

// Filter 1 of the "Init" program set to each type with resonance, its cutoff swept by LFO 1, at
// 48 kHz (one recursion step per sample) and 22.05 kHz (several steps per sample).
const Reference filterReferences[] = {
    { "type 0 at 48000", 0x0579a6a5e497cef4ull },
    { "type 1 at 48000", 0x1944f5a9b64383ceull },
    { "type 2 at 48000", 0xc2c3ec54f1e5e56bull },
    { "type 3 at 48000", 0xbf1583f9171dc708ull },
    { "type 4 at 48000", 0xb3df600495b517b8ull },
    { "type 5 at 48000", 0x46e254f48c34fb4eull },
    { "type 6 at 48000", 0x658e33bed4d43c3aull },
    { "type 7 at 48000", 0x0c909699a8883df7ull },
    { "type 8 at 48000", 0xe31b4e164763cec9ull },
    { "type 9 at 48000", 0xd77636eefb0c72acull },
    { "type 10 at 48000", 0x72bf718911340e8eull },
    { "type 0 at 22050", 0x611373e7f41dcfeeull },
    { "type 1 at 22050", 0x23910ff0f28fc4fdull },
    { "type 2 at 22050", 0x3ca659428f94c033ull },
    { "type 3 at 22050", 0xfacd84784ed1ceecull },
    { "type 4 at 22050", 0x9f71658734655fcfull },
    { "type 5 at 22050", 0x88101ab239f87c56ull },
    { "type 6 at 22050", 0x718516c08df577c2ull },
    { "type 7 at 22050", 0xf0e9a36047a12317ull },
    { "type 8 at 22050", 0x40859f1cc912f60bull },
    { "type 9 at 22050", 0xc66b3dfd1bcf6fc1ull },
    { "type 10 at 22050", 0x901e910307ee5b58ull },
};

// Program 5 edited and renamed, program 9 current.
const Reference stateReferences[] = {
    { "edited state", 0x79d8459e7d8c417aull },
};

int32_t programNamed(AudioProcessor& processor, const char* name)
{
    for (int32_t p = 0; p < processor.getNumPrograms(); ++p)
        if (processor.getProgramName(p) == name)
            return p;
    return -1;
}
} // namespace

TEST(ReferenceRenders, EveryFactoryProgramSoundsAsBefore)
{
    for (int32_t program = 0; program < AudioProcessorBase::programCount; ++program)
    {
        AudioProcessor processor;
        processor.setCurrentProgram(program);
        check(programReferences, "program " + std::to_string(program), render(processor, 44100.0, 2.0));
    }
}

TEST(ReferenceRenders, EveryFilterTypeSoundsAsBeforeAtEveryRecursionPath)
{
    for (const double rate : { 48000.0, 22050.0 })
    {
        for (int32_t type = 0; type < 11; ++type)
        {
            AudioProcessor processor;
            processor.setCurrentProgram(programNamed(processor, "Init"));
            processor.setParameter(P::filter1Type, (float) type / 11.0f);
            processor.setParameter(P::filter1Cutoff, 0.55f);
            processor.setParameter(P::filter1Res, 0.85f);
            processor.setParameter(P::lfo1Wave, 1.0f / 11.0f);
            processor.setParameter(P::lfo1ToCut1, 0.8f);
            processor.setParameter(P::lfo1ToRes1, 0.6f);
            processor.setParameter(P::lfo1LoopLength, 4.0f / 18.0f);

            check(filterReferences, "type " + std::to_string(type) + " at " + std::to_string((int) rate), render(processor, rate, 1.0));
        }
    }
}

// The vector path's coefficients are a few ulps off the exact ones; the samples it gives must stay
// within 1e-5 of the references', wherever a factory program takes the filters.
TEST(ReferenceRenders, EveryFactoryProgramOnTheVectorPathStaysWithinAHundredThousandthOfExact)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        float worst = 0.0f;
        for (int32_t program = 0; program < AudioProcessorBase::programCount; ++program)
        {
            AudioProcessor exactProcessor, vectorProcessor;
            exactProcessor.setCurrentProgram(program);
            vectorProcessor.setCurrentProgram(program);
            const auto exact = renderAudio(exactProcessor, rate, 0.5, kernel::CoefficientPath::exact);
            const auto vector = renderAudio(vectorProcessor, rate, 0.5, kernel::CoefficientPath::vector);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < exact.getNumSamples(); ++i)
                    worst = std::max(worst, std::abs(exact.getSample(c, i) - vector.getSample(c, i)));
            ASSERT_LE(worst, 1.0e-5f) << "program " << program << " at " << rate;
        }
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.3g", (double) worst);
        RecordProperty("worst difference at " + std::to_string((int) rate), figure);
    }
}

TEST(ReferenceRenders, ASavedStateHoldsTheSameBytesAsBefore)
{
    AudioProcessor processor;
    processor.setCurrentProgram(5);
    processor.setParameter(P::filter2Cutoff, 0.123f);
    processor.setParameter(P::lfo3Wave, 0.9f);
    processor.changeProgramName(5, "Edited");
    processor.setCurrentProgram(9);
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    ASSERT_EQ(state.getSize(), Document::documentSize + 8);
    check(stateReferences, "edited state", fingerprint(state.getData(), Document::documentSize));

    // After the programs, the selected program: a tag and a little-endian word.
    const uint8_t selected[8] { 'P', 'r', 'o', 'g', 9, 0, 0, 0 };
    EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(state.getData()) + Document::documentSize, selected, 8), 0);
}
