// A long session at 48 kHz through every factory program in turn: loud passages (full-scale noise)
// and silences after them, in the block sizes hosts use. No sample may be non-finite and the audio
// thread may not allocate, so nothing can grow however long the session lasts. An hour renders in
// a few seconds of a Release build; VELD_SESSION_MINUTES asks for another length, for example ten
// hours by hand:
//
//     VELD_SESSION_MINUTES=600 build/tests/veld_tests --gtest_filter='LongSession.*'

#include "AllocationGuard.h"
#include "HostStandIns.h"
#include "processor/AudioProcessor.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

using namespace veld;
using namespace veld::test;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
double sessionMinutes()
{
    if (const char* minutes = std::getenv("VELD_SESSION_MINUTES"))
        return std::atof(minutes);
    return 60.0;
}

// Resident memory of this process in bytes, from /proc (0 where there is none).
long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (! (statm >> pages >> resident))
        return 0;
    return resident * sysconf(_SC_PAGESIZE);
}
} // namespace

TEST(LongSession, EveryFactoryProgramInTurn)
{
    constexpr double sampleRate = 48000.0;
    const int blockSizes[] = { 512, 480, 1024, 64, 441, 2048 };

    AudioProcessor processor;
    processor.prepareToPlay(sampleRate, 2048);
    ScriptedPlayHead playHead;
    processor.setPlayHead(&playHead);

    juce::AudioBuffer<float> buffer(2, 2048);
    juce::MidiBuffer midi;
    juce::Random random(60);

    const auto totalSamples = (int64_t) (sessionMinutes() * 60.0 * sampleRate);
    const int64_t samplesPerProgram = totalSamples / processor.getNumPrograms();
    int64_t rendered = 0, blocks = 0, allocations = 0;
    long residentAfterFirstProgram = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int32_t program = 0; program < processor.getNumPrograms(); ++program)
    {
        processor.setCurrentProgram(program);

        // Three quarters loud, then silence, in which the filters ring out towards denormal range.
        for (int64_t done = 0; done < samplesPerProgram; ++blocks)
        {
            const int length = (int) std::min<int64_t>(blockSizes[blocks % 6], samplesPerProgram - done);
            buffer.setSize(2, length, false, false, true);
            fill(buffer, done < samplesPerProgram * 3 / 4 ? Signal::noise : Signal::silence, random);

            {
                AllocationGuard guard;
                processor.processBlock(buffer, midi);
                allocations += guard.count();
            }
            ASSERT_TRUE(allFinite(buffer)) << "program " << program << " at sample " << done;

            done += length;
            rendered += length;
            playHead.position += length * playHead.tempo / (sampleRate * 60.0);
            playHead.seconds += length / sampleRate;
        }

        if (program == 0)
            residentAfterFirstProgram = residentBytes();
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long residentAtEnd = residentBytes();
    processor.setPlayHead(nullptr);

    EXPECT_EQ(allocations, 0);
    // Nothing allocates while rendering; what the process holds stays as it was after the first
    // program, give or take what the test framework itself does.
    EXPECT_LT(residentAtEnd - residentAfterFirstProgram, 4L << 20);

    std::cout << "rendered " << rendered / sampleRate / 60.0 << " minutes of audio at 48 kHz in " << blocks
              << " blocks, " << seconds << " s (" << rendered / sampleRate / seconds << " times real time); resident "
              << residentAfterFirstProgram / 1024 << " KiB after the first program, " << residentAtEnd / 1024
              << " KiB at the end\n";
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
