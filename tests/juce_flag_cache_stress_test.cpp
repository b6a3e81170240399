// JUCE's VST3 and LV2 wrappers (and its hosts) keep one change flag per parameter in a FlagCache and
// read all of them once per audio block. The build patches it (tools/juce) so that a block with no
// change reads one word instead of exchanging every one; these tests hold the patched cache to what
// the wrappers rely on: every flag set is reported once, also when it is set during a read.
#include <juce_core/juce_core.h>
#include <juce_audio_processors/utilities/juce_FlagCache.h>

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr size_t parameterCount = 1284;

// The LV2 wrapper's layout: three flag bits per parameter, eight parameters per word.
using Flags = juce::FlagCache<3>;

std::map<size_t, uint32_t> readAll(Flags& flags)
{
    std::map<size_t, uint32_t> seen;
    flags.ifSet([&seen](size_t index, uint32_t bits) { seen[index] |= bits; });
    return seen;
}
} // namespace

TEST(JuceFlagCache, ReportsEachSetFlagOnceAndKeepsPendingFlagsWhenMoved)
{
    Flags flags(parameterCount);
    EXPECT_TRUE(readAll(flags).empty());

    flags.set(0, 1);
    flags.set(7, 2);
    flags.set(8, 4);
    flags.set(parameterCount - 1, 1);
    flags.set(parameterCount - 1, 2);
    const std::map<size_t, uint32_t> expected { { 0, 1 }, { 7, 2 }, { 8, 4 }, { parameterCount - 1, 3 } };
    EXPECT_EQ(readAll(flags), expected);
    EXPECT_TRUE(readAll(flags).empty());

    flags.set(500, 1);
    Flags moved(std::move(flags));
    EXPECT_EQ(readAll(moved), (std::map<size_t, uint32_t> { { 500, 1 } }));

    Flags assigned;
    moved.set(9, 2);
    assigned = std::move(moved);
    EXPECT_EQ(readAll(assigned), (std::map<size_t, uint32_t> { { 9, 2 } }));

    assigned.set(3, 1);
    assigned.clear();
    EXPECT_TRUE(readAll(assigned).empty());
}

// The message thread sets one flag and waits until the audio thread, reading in a loop, reports it.
// A flag lost between the quick check and the scan would leave the writer waiting.
TEST(JuceFlagCacheStress, AFlagSetWhileTheAudioThreadReadsIsNeverLost)
{
    constexpr int changes = 20000;
    auto flags = std::make_unique<Flags>(parameterCount);
    std::vector<std::atomic<bool>> reported(parameterCount);
    std::atomic<bool> done { false };

    std::thread audio([&] {
        while (! done.load())
            flags->ifSet([&reported](size_t index, uint32_t) { reported[index].store(true); });
    });

    int lost = 0;
    for (int k = 0; k < changes && lost == 0; ++k)
    {
        const auto index = (size_t) (k * 37) % parameterCount;
        flags->set(index, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (! reported[index].exchange(false))
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ++lost;
                break;
            }
            std::this_thread::yield();
        }
    }

    done.store(true);
    audio.join();
    EXPECT_EQ(lost, 0);
}
