/*
 * Drives the processor base through its host-facing entry points and checks what each one leaves
 * behind. BlockRecorder logs the rendering hooks, showing how a host block is cut into sub-blocks
 * and how the transport advances between them. The WithEditor fixture pairs a TestProcessor with
 * an event recorder and a recording editor. With it, each parameter or program change can be
 * checked for its stored value, the events it posts and what the editor was handed. Later groups
 * cover program switching, program changes that must not wait for the program store, and the saved
 * state: its byte layout, the zoom and selected-program tail blocks, upgrades from version 4, and
 * rejected data.
 */
#include "AllocationGuard.h"
#include "TestProcessor.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <gtest/gtest.h>
#include <limits>

using namespace veld;
using veld::test::EventRecorder;
using veld::test::RecordingEditor;
using veld::test::TestProcessor;

namespace
{
//==================================================================================================
// Host blocks and sub-blocks

// Records every rendering hook call and the song time that the sub-block sees.
struct BlockRecorder : AudioProcessorBase
{
    // One record per hook call. first and second hold the hook's arguments (start and length for a
    // sub-block, the sample count for prepare and end), and songTime holds the transport's song
    // time when the hook ran.
    struct Call
    {
        char hook; // b(egin), p(repare), s(ub-block), e(nd)
        int32_t first;
        int32_t second;
        double songTime;
    };

    // Reserving room keeps push_back from allocating inside processBlock, which the allocation
    // test needs. A 1500-sample block cut at 512 makes three sub-blocks, so six calls, well under
    // 16.
    BlockRecorder() { calls.reserve(16); }

    void beginBlock(juce::MidiBuffer&) override { calls.push_back({ 'b', 0, 0, math->getSongTime() }); }
    void prepareBlock(int32_t n) override { calls.push_back({ 'p', n, 0, math->getSongTime() }); }
    void processSubBlock(juce::AudioSampleBuffer&, juce::MidiBuffer&, int32_t start, int32_t length) override
    {
        calls.push_back({ 's', start, length, math->getSongTime() });
    }
    void endBlock(int32_t n) override { calls.push_back({ 'e', n, 0, math->getSongTime() }); }

    std::vector<Call> calls;
};

// The host block length, and the (start, length) pairs the sub-block hook should see for it, in
// order.
struct BlockCase
{
    int32_t hostBlock;
    std::vector<std::pair<int32_t, int32_t>> subBlocks;
};

class HostBlocks : public ::testing::TestWithParam<BlockCase>
{
};
} // namespace

TEST_P(HostBlocks, AreCutIntoSubBlocksOfAtMost512WithTheTransportAdvancedAfterEach)
{
    const auto& expected = GetParam();
    BlockRecorder processor;
    // At 48000 Hz, song time in seconds is the number of samples already rendered divided by
    // 48000.
    processor.prepareToPlay(48000.0, 1024);
    juce::AudioBuffer<float> buffer(2, expected.hostBlock);
    juce::MidiBuffer midi;

    processor.processBlock(buffer, midi);

    const auto& calls = processor.calls;
    // Begin, prepare and end wrap the sub-blocks, hence the three extra calls; a zero-length block
    // still gets those three and no sub-block.
    ASSERT_EQ(calls.size(), expected.subBlocks.size() + 3);
    EXPECT_EQ(calls[0].hook, 'b');
    EXPECT_EQ(calls[1].hook, 'p');
    EXPECT_EQ(calls[1].first, expected.hostBlock);

    // Without a play head the tempo is 120 and song time and position run on from 0.
    int32_t done = 0;
    for (size_t i = 0; i < expected.subBlocks.size(); ++i)
    {
        const auto& call = calls[i + 2];
        EXPECT_EQ(call.hook, 's');
        EXPECT_EQ(call.first, expected.subBlocks[i].first);
        EXPECT_EQ(call.second, expected.subBlocks[i].second);
        // Each sub-block sees only the samples before it. The second sub-block of a 700-sample
        // block sees 512 / 48000, about 0.0107 s.
        EXPECT_DOUBLE_EQ(call.songTime, done / 48000.0);
        done += call.second;
    }

    EXPECT_EQ(calls.back().hook, 'e');
    EXPECT_EQ(calls.back().first, expected.hostBlock);
    // The end hook runs after the last advance, so it sees the whole block.
    EXPECT_DOUBLE_EQ(calls.back().songTime, expected.hostBlock / 48000.0);
    // Song position is in beats at 120 per minute: 1024 samples give 1024 × 120 / 2 880 000, about
    // 0.0427 beats.
    EXPECT_DOUBLE_EQ(processor.getMath()->getSongPosition(), expected.hostBlock * 120.0 / (48000.0 * 60.0));
}

// The cases are an empty block, a block with a short last sub-block, a longer one, and one that
// splits into exactly two full sub-blocks.
INSTANTIATE_TEST_SUITE_P(ProcessorBase, HostBlocks,
                         ::testing::Values(BlockCase { 0, {} },
                                           BlockCase { 700, { { 0, 512 }, { 512, 188 } } },
                                           BlockCase { 1000, { { 0, 512 }, { 512, 488 } } },
                                           BlockCase { 1024, { { 0, 512 }, { 512, 512 } } }));

TEST(ProcessorBase, ProcessBlockAllocatesNothing)
{
    BlockRecorder processor;
    // 1500 samples needs more than two sub-blocks, so the sub-block loop runs several times while
    // the guard counts.
    juce::AudioBuffer<float> buffer(2, 1500);
    juce::MidiBuffer midi;

    veld::test::AllocationGuard guard;
    processor.processBlock(buffer, midi);
    EXPECT_EQ(guard.count(), 0);
}

TEST(ProcessorBase, PrepareAndReleaseAnnounceThemselves)
{
    TestProcessor processor;
    EventRecorder events(processor.getDispatcher());
    // Only these two codes are recorded, so other actions posted during prepare or release do not
    // count.
    events.listen(actionCategory, { ActionCode::ProcessingPrepared, ActionCode::ProcessingStopped });

    processor.prepareToPlay(96000.0, 256);
    processor.releaseResources();

    EXPECT_EQ(processor.getMath()->sampleRate, 96000.0);
    ASSERT_EQ(events.records.size(), 2u);
    // Prepare's record comes first and release's second, matching the order of the calls.
    EXPECT_EQ(events.records[0].code, 54);
    EXPECT_EQ(events.records[1].code, 53);
}

//==================================================================================================
// Setting parameters: what is stored, posted and handed to the editor

struct WithEditor : ::testing::Test
{
    // Listening starts before the editor is created. The fixture owns the editor and deletes it in
    // the destructor, so a test that replaces or deletes it must update the member.
    WithEditor()
    {
        events.listen(parameterCategory, { 67, 68, 85 });
        events.listen(infoCategory, { InfoCode::message, InfoCode::ProgramNameChanged, InfoCode::StateLoaded });
        editor = dynamic_cast<RecordingEditor*>(processor.createEditorIfNeeded());
    }

    ~WithEditor() override { delete editor; }

    // Starts every case from known values and an empty record.
    void startFrom(std::initializer_list<std::pair<int32_t, float>> values)
    {
        for (auto [index, value] : values)
            processor.setParameterValue(index, value, true);
        events.records.clear();
        editor->queued.clear();
    }

    // Reads the live value on the parameter object, not the copy in the document.
    float value(int32_t index) { return processor.getParameterObject(index)->getValue(); }

    std::vector<float> allValues()
    {
        std::vector<float> values;
        for (int32_t i = 0; i < processor.getParameterCount(); ++i)
            values.push_back(value(i));
        return values;
    }

    TestProcessor processor;
    EventRecorder events { processor.getDispatcher() };
    RecordingEditor* editor = nullptr;
};

using ParameterSetting = WithEditor;

TEST_F(ParameterSetting, NewEditorReceivesEveryCurrentValueInIndexOrder)
{
    // Cutoff is set while no editor exists, which changes only the stored value. The new editor
    // must still start from it, so entry 0, cutoff's index, holds 0.25.
    RecordingEditor* second = nullptr;
    delete editor;
    editor = nullptr;
    processor.setParameter(TestProcessor::cutoff, 0.25f);

    second = dynamic_cast<RecordingEditor*>(processor.createEditorIfNeeded());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->queued.size(), (size_t) TestProcessor::count);
    for (int32_t i = 0; i < TestProcessor::count; ++i)
    {
        EXPECT_EQ(second->queued[(size_t) i].index, i);
        EXPECT_EQ(second->queued[(size_t) i].value, value(i));
    }
    EXPECT_EQ(second->queued[0].value, 0.25f);
    // Handing the new editor to the fixture lets the destructor delete it.
    editor = second;
}

TEST_F(ParameterSetting, AClosedEditorIsNoLongerReached)
{
    delete editor;
    editor = nullptr;
    processor.setParameter(TestProcessor::cutoff, 0.3f); // would touch freed memory if still connected
    EXPECT_EQ(value(TestProcessor::cutoff), 0.3f);
}

TEST_F(ParameterSetting, TheCurrentValueAgainDoesNothing)
{
    // A continuous value, a discrete choice and a wave point are each set below to the value they
    // already hold.
    startFrom({ { TestProcessor::cutoff, 0.4f }, { TestProcessor::lfoWave, 0.3f }, { TestProcessor::firstWavePoint, 0.2f } });

    processor.setParameter(TestProcessor::cutoff, 0.4f);
    processor.setParameter(TestProcessor::lfoWave, 0.3f);
    processor.setParameter(TestProcessor::firstWavePoint, 0.2f);

    EXPECT_TRUE(events.records.empty());
    EXPECT_TRUE(editor->queued.empty());
}

TEST_F(ParameterSetting, ValuesAreClampedButTheEditorGetsThemAsPassed)
{
    startFrom({ { TestProcessor::cutoff, 0.5f } });

    // Out-of-range inputs are clamped before they are stored: 1.7 becomes 1.0 and -0.5 becomes
    // 0.0.
    processor.setParameter(TestProcessor::cutoff, 1.7f);
    EXPECT_EQ(value(TestProcessor::cutoff), 1.0f);
    processor.setParameter(TestProcessor::cutoff, -0.5f);
    EXPECT_EQ(value(TestProcessor::cutoff), 0.0f);

    ASSERT_EQ(editor->queued.size(), 2u);
    EXPECT_EQ(editor->queued[0].index, TestProcessor::cutoff);
    EXPECT_EQ(editor->queued[0].value, 1.7f);
    EXPECT_EQ(editor->queued[1].value, -0.5f);
    EXPECT_TRUE(events.records.empty()); // code 0 posts nothing
}

TEST_F(ParameterSetting, DiscreteChoiceEventsFollowTheStepIndexNotTheValue)
{
    startFrom({ { TestProcessor::lfoWave, 0.0f } });

    // LFO 1 Wave has 11 steps. 0.05 gives (0.05 + 0.00001) × 11, about 0.55, which is still step 0
    // and posts nothing. 0.1 gives about 1.1, step 1, which posts the new step.
    processor.setParameter(TestProcessor::lfoWave, 0.05f);
    EXPECT_EQ(value(TestProcessor::lfoWave), 0.05f);
    EXPECT_TRUE(events.records.empty());

    processor.setParameter(TestProcessor::lfoWave, 0.1f);
    ASSERT_EQ(events.records.size(), 1u);
    EXPECT_EQ(events.records[0].category, parameterCategory);
    EXPECT_EQ(events.records[0].code, 68);
    EXPECT_EQ(events.records[0].index, TestProcessor::lfoWave);
    EXPECT_EQ(events.records[0].value, 1);

    // Both changes reached the editor, the silent one included.
    ASSERT_EQ(editor->queued.size(), 2u);
    EXPECT_EQ(editor->queued[0].value, 0.05f);
    EXPECT_EQ(editor->queued[1].value, 0.1f);
}

TEST_F(ParameterSetting, ForceAnnouncesADiscreteChoiceEvenWhenItStays)
{
    startFrom({ { TestProcessor::visibleWave, 0.35f } });

    // The forced set posts even though the step stays the same. The unforced 0.36 stays on the
    // same step and posts nothing, yet the editor receives both.
    processor.setParameterValue(TestProcessor::visibleWave, 0.35f, true);
    processor.setParameter(TestProcessor::visibleWave, 0.36f); // step 3 still, not forced

    ASSERT_EQ(events.records.size(), 1u);
    EXPECT_EQ(events.records[0].code, 85);
    EXPECT_EQ(events.records[0].value, 3);
    EXPECT_EQ(editor->queued.size(), 2u);
}

TEST_F(ParameterSetting, WavePointsAnnounceEveryChange)
{
    // A wave point posts on every value change; the event's value is 0 because wave points have no
    // steps.
    startFrom({ { TestProcessor::firstWavePoint + 1, 0.5f } });

    processor.setParameter(TestProcessor::firstWavePoint + 1, 0.51f);
    processor.setParameter(TestProcessor::firstWavePoint + 1, 0.52f);

    ASSERT_EQ(events.records.size(), 2u);
    for (const auto& record : events.records)
    {
        EXPECT_EQ(record.code, 67);
        EXPECT_EQ(record.index, TestProcessor::firstWavePoint + 1);
        EXPECT_EQ(record.value, 0);
    }
}

TEST_F(ParameterSetting, ReservedSlotsChangeOnlyWithForceButTheEditorHearsEveryAttempt)
{
    // firstReserved + 5 is one of the reserved slots, which lie between firstReserved and
    // firstWavePoint.
    const int32_t reserved = TestProcessor::firstReserved + 5;
    startFrom({ { reserved, 0.25f } });
    EXPECT_EQ(value(reserved), 0.25f);

    // An unforced set leaves a reserved slot as it was and posts nothing, but the editor still
    // hears of the attempt.
    processor.setParameter(reserved, 0.75f);
    EXPECT_EQ(value(reserved), 0.25f);

    ASSERT_EQ(editor->queued.size(), 1u);
    EXPECT_EQ(editor->queued[0].index, reserved);
    EXPECT_EQ(editor->queued[0].value, 0.75f);
    EXPECT_TRUE(events.records.empty());
}

TEST_F(ParameterSetting, NotANumberIsIgnoredEntirely)
{
    startFrom({ { TestProcessor::cutoff, 0.5f }, { TestProcessor::lfoWave, 0.5f }, { TestProcessor::firstWavePoint, 0.5f } });
    // A snapshot of every value, so any change a NaN makes anywhere would show.
    const auto before = allValues();

    for (int32_t index : { TestProcessor::cutoff, TestProcessor::lfoWave, TestProcessor::firstWavePoint })
    {
        // Both paths, forced and unforced, must drop NaN before storing, posting or telling the
        // editor.
        processor.setParameter(index, std::numeric_limits<float>::quiet_NaN());
        processor.setParameterValue(index, std::numeric_limits<float>::quiet_NaN(), true);
    }

    EXPECT_EQ(allValues(), before);
    EXPECT_TRUE(events.records.empty());
    EXPECT_TRUE(editor->queued.empty());
}

TEST_F(ParameterSetting, InfinitiesAreClampedToTheEnds)
{
    const float infinity = std::numeric_limits<float>::infinity();
    for (int32_t index : { TestProcessor::cutoff, TestProcessor::lfoWave, TestProcessor::firstWavePoint })
    {
        // Starting each round from 0.5 makes both infinities real changes, so the editor hears of
        // both.
        startFrom({ { index, 0.5f } });
        processor.setParameter(index, infinity);
        EXPECT_EQ(value(index), 1.0f) << index;
        processor.setParameter(index, -infinity);
        EXPECT_EQ(value(index), 0.0f) << index;

        // The editor hears of both, as passed in.
        ASSERT_GE(editor->queued.size(), 2u);
        // The editor gets the unclamped values, infinities included.
        EXPECT_EQ(editor->queued[editor->queued.size() - 2].value, infinity);
        EXPECT_EQ(editor->queued.back().value, -infinity);
    }
}

//==================================================================================================
// Programs

using Programs = WithEditor;

TEST_F(Programs, ThirtyTwoProgramsWithTheDocumentsNames)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    EXPECT_EQ(processor.getNumPrograms(), 32);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    // Program names come from the document the processor holds at construction.
    EXPECT_EQ(processor.getProgramName(0), "Make A Move");
    EXPECT_EQ(processor.getProgramName(31), "Init");
    // Program indices outside 0..31 give an empty name.
    EXPECT_EQ(processor.getProgramName(40), "");
    EXPECT_EQ(processor.getProgramName(-1), "");
    EXPECT_EQ(processor.getName(), "Morvane2");
    EXPECT_EQ(processor.getInputChannelName(1), "2");
    EXPECT_EQ(processor.getOutputChannelName(0), "1");
    EXPECT_TRUE(processor.isInputChannelStereoPair(0));
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

TEST_F(Programs, RenamingStoresTheNameAndAnnouncesIt)
{
    processor.changeProgramName(2, "My Sweep");
    EXPECT_EQ(processor.getProgramName(2), "My Sweep");
    ASSERT_EQ(events.records.size(), 1u);
    EXPECT_EQ(events.records[0].category, infoCategory);
    EXPECT_EQ(events.records[0].code, 5);
    EXPECT_EQ(events.records[0].text, "My Sweep");

    // A copy of the whole document image, so out-of-range renames can be shown to write no byte.
    const std::vector<uint8_t> image(processor.getDocument().getImage(), processor.getDocument().getImage() + Document::documentSize);
    processor.changeProgramName(40, "Nowhere");
    processor.changeProgramName(-1, "Nowhere");
    EXPECT_EQ(std::memcmp(image.data(), processor.getDocument().getImage(), Document::documentSize), 0);
    EXPECT_EQ(events.records.size(), 1u);
}

TEST_F(Programs, SwitchingAwayKeepsTheEditsOfTheOutgoingProgram)
{
    processor.setCurrentProgram(3);
    // Only the live value changes here. The switch to program 5 writes it into program 3's part of
    // the document, and switching back reads it again.
    processor.setParameter(TestProcessor::cutoff, 0.123f);

    processor.setCurrentProgram(5);
    EXPECT_EQ(processor.getCurrentProgram(), 5);
    EXPECT_EQ(value(TestProcessor::cutoff), processor.getDocument().getValue(5, TestProcessor::cutoff));
    EXPECT_EQ(processor.getDocument().getValue(3, TestProcessor::cutoff), 0.123f);

    processor.setCurrentProgram(3);
    EXPECT_EQ(value(TestProcessor::cutoff), 0.123f);
}

TEST_F(Programs, ReselectingTheCurrentProgramReappliesOnlyWhatDiffers)
{
    processor.setCurrentProgram(3);
    const float storedCutoff = processor.getDocument().getValue(3, TestProcessor::cutoff);
    const float storedWave = processor.getDocument().getValue(3, TestProcessor::lfoWave);
    // Picks a cutoff that surely differs from the stored one: 0.25 if the stored value is 0.5,
    // otherwise 0.5.
    processor.setParameter(TestProcessor::cutoff, storedCutoff == 0.5f ? 0.25f : 0.5f);
    // A stored LFO wave under 0.5 is step 5 or lower, while 0.95 is step 10. A stored value of 0.5
    // or more is step 5 or higher, while 0.05 is step 0. Either way the step changes, so
    // reapplying must post.
    processor.setParameter(TestProcessor::lfoWave, storedWave < 0.5f ? 0.95f : 0.05f);
    events.records.clear();
    editor->queued.clear();

    // Reselecting compares each stored value with the live one and sets only those that differ.
    processor.setCurrentProgram(3);

    EXPECT_EQ(value(TestProcessor::cutoff), storedCutoff);
    EXPECT_EQ(value(TestProcessor::lfoWave), storedWave);

    // Reserved slots, which only a forced load sets, may still differ and are offered again.
    std::vector<int32_t> offered;
    for (const auto& change : editor->queued)
        if (change.index < TestProcessor::firstReserved || change.index >= TestProcessor::firstWavePoint)
            offered.push_back(change.index);
    EXPECT_EQ(offered, (std::vector<int32_t> { TestProcessor::cutoff, TestProcessor::lfoWave }));
    ASSERT_EQ(events.records.size(), 1u);
    // Cutoff posts nothing, so the LFO's step change is the only event.
    EXPECT_EQ(events.records[0].code, 68);
}

TEST_F(Programs, IndicesOutsideTheBankAreIgnored)
{
    processor.setCurrentProgram(4);
    const auto before = allValues();
    editor->queued.clear();

    // 32 is one past the last of the 32 programs, and -1 lies before the first.
    processor.setCurrentProgram(32);
    processor.setCurrentProgram(-1);
    // A forced load of an index outside the bank is refused as well.
    processor.loadProgram(1000, true);

    EXPECT_EQ(processor.getCurrentProgram(), 4);
    EXPECT_EQ(allValues(), before);
    EXPECT_TRUE(editor->queued.empty());
}

// A program change may come on the host's audio thread, so it never waits for the program store:
// while another thread holds the store (here one stopped in the middle of its own program change),
// it leaves its request, allocates nothing and returns; the holder applies it before letting go.
// A save meanwhile does not wait either.
TEST(ProgramChanges, NeverWaitForTheProgramStore)
{
    // Stops the thread that is applying a program once, after its values are applied and before it
    // lets go of the store, so another thread meets a held store.
    struct StoppingProcessor : TestProcessor
    {
        void programValuesApplied() override
        {
            // exchange clears the flag, so only the first call stops; a later call, such as the
            // one applying the left request, goes straight through.
            if (! stopNext.exchange(false))
                return;
            stopped.set_value();
            goOn.get_future().wait();
        }

        std::atomic<bool> stopNext { false };
        std::promise<void> stopped, goOn;
    };

    StoppingProcessor processor;
    processor.stopNext = true;
    // The holder switches to program 3 and stops inside the hook. Waiting for stopped makes sure
    // the store is held before the audio thread starts.
    std::thread holder([&] { processor.setCurrentProgram(3); });
    processor.stopped.get_future().wait();

    // Run on a thread of its own so that a wait shows as a call that does not come back.
    auto audioThread = std::async(std::launch::async, [&] {
        // The guard's count is returned, so allocations made during the program change can be
        // checked.
        test::AllocationGuard guard;
        processor.setCurrentProgram(5);
        return guard.count();
    });
    // The 20-second limit turns a call that waits into a failure instead of a hang. goOn is
    // released in any case, so the holder thread can finish and be joined.
    const bool returned = audioThread.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    juce::MemoryBlock saved;
    if (returned)
        processor.getStateInformation(saved);
    processor.goOn.set_value();
    holder.join();

    ASSERT_TRUE(returned) << "the program change waited for the store";
    EXPECT_EQ(audioThread.get(), 0) << "allocations";
    // The save, made while program 3 was being announced, holds it; then program 5 was applied.
    EXPECT_EQ(std::memcmp(static_cast<const char*>(saved.getData()) + Document::documentSize, "Prog\3\0\0\0", 8), 0);
    EXPECT_EQ(processor.getCurrentProgram(), 5);
    // Releasing goOn let the holder apply the left request, so the live cutoff is program 5's.
    EXPECT_EQ(processor.getParameterObject(TestProcessor::cutoff)->getValue(), processor.getDocument().getValue(5, TestProcessor::cutoff));
}

//==================================================================================================
// Saved state

using State = WithEditor;

namespace
{
// The bank starts with a 4-byte version word, followed by 32 programs of 5164 bytes, each with its
// values from byte 28 at four bytes per index. For program 7, index 0, the offset is 4 + 36148 +
// 28 = 36180. memcpy reads the float without an unaligned access.
float storedValue(const juce::MemoryBlock& state, int32_t program, int32_t index)
{
    float value;
    std::memcpy(&value, static_cast<const char*>(state.getData()) + 4 + 5164 * program + 28 + 4 * index, 4);
    return value;
}

int32_t versionWord(const juce::MemoryBlock& block)
{
    int32_t version;
    std::memcpy(&version, block.getData(), 4);
    return version;
}
} // namespace

TEST_F(State, SavingTakesTheLiveValuesOfTheCurrentProgram)
{
    processor.setCurrentProgram(7);
    processor.setParameter(TestProcessor::cutoff, 0.625f);

    juce::MemoryBlock state;
    processor.getStateInformation(state);
    // The 8 extra bytes are the selected-program block; at zoom 100 no zoom block is written.
    ASSERT_EQ(state.getSize(), Document::documentSize + 8); // and the selected program
    EXPECT_EQ(versionWord(state), 6);
    EXPECT_EQ(storedValue(state, 7, TestProcessor::cutoff), 0.625f);

    // Changed after the save, so the single program must carry the newer live value.
    processor.setParameter(TestProcessor::cutoff, 0.375f);
    juce::MemoryBlock program;
    processor.getCurrentProgramStateInformation(program);
    ASSERT_EQ(program.getSize(), 5164u);
    EXPECT_EQ(versionWord(program), 6);
    // The name is read as a zero-terminated UTF-8 string from byte 4 of the program.
    EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(program.getData()) + 4), processor.getProgramName(7));
    float value;
    std::memcpy(&value, static_cast<const char*>(program.getData()) + 28, 4);
    EXPECT_EQ(value, 0.375f);
}

TEST_F(State, LoadingAppliesTheCurrentProgramOfTheNewStateAndAnnouncesIt)
{
    processor.setCurrentProgram(2);
    juce::MemoryBlock state;
    processor.getStateInformation(state);

    // Edit the saved bytes: program 2 now plays wave 3 on the LFO and has another cutoff.
    auto* bytes = static_cast<char*>(state.getData());
    const float wave3 = 3.0f / 11.0f, cutoff = 0.8125f;
    std::memcpy(bytes + 4 + 5164 * 2 + 28 + 4 * TestProcessor::lfoWave, &wave3, 4);
    std::memcpy(bytes + 4 + 5164 * 2 + 28 + 4 * TestProcessor::cutoff, &cutoff, 4);
    // A live LFO wave of step 0 makes the loaded step 3 a change that posts.
    processor.setParameter(TestProcessor::lfoWave, 0.0f);
    events.records.clear();

    processor.setStateInformation(state.getData(), (int) state.getSize());

    EXPECT_EQ(processor.getCurrentProgram(), 2);
    EXPECT_EQ(value(TestProcessor::cutoff), cutoff);
    EXPECT_EQ(value(TestProcessor::lfoWave), wave3);
    // Only the LFO's step change posts a parameter event, since cutoff's code is 0. The info
    // record with empty text follows once the state is in place.
    ASSERT_EQ(events.records.size(), 2u);
    EXPECT_EQ(events.records[0].code, 68);
    EXPECT_EQ(events.records[0].value, 3);
    EXPECT_EQ(events.records[1].category, infoCategory);
    EXPECT_EQ(events.records[1].code, 6);
    EXPECT_EQ(events.records[1].text, "");
}

TEST_F(State, AnOlderVersionIsUpgradedAndApplied)
{
    // A version-4 bank: discrete values still hold their step index, here "LFO 1 Wave" = 3.
    juce::MemoryBlock bank(88452, true);
    auto* bytes = static_cast<char*>(bank.getData());
    const int32_t version = 4;
    std::memcpy(bytes, &version, 4);
    for (int32_t p = 0; p < 32; ++p)
        std::memcpy(bytes + 4 + 2764 * p, &version, 4);
    const float stepThree = 3.0f, cutoff = 0.25f;
    // These writes land in program 0's values, the current program of a freshly built
    // TestProcessor.
    std::memcpy(bytes + 4 + 28 + 4 * TestProcessor::lfoWave, &stepThree, 4);
    std::memcpy(bytes + 4 + 28 + 4 * TestProcessor::cutoff, &cutoff, 4);

    processor.setStateInformation(bank.getData(), (int) bank.getSize());

    // The upgrade turns the stored step index 3 into 3/11, the value that decodes back to step 3
    // of 11.
    EXPECT_EQ(value(TestProcessor::lfoWave), 3.0f / 11.0f);
    EXPECT_EQ(value(TestProcessor::cutoff), 0.25f);
    ASSERT_FALSE(events.records.empty());
    EXPECT_EQ(events.records.back().code, InfoCode::StateLoaded);
}

namespace
{
// Reads an 8-byte block at offset at: a 4-character tag, then a 32-bit value. It returns an empty
// tag when the state ends before the block does.
juce::String tailBlock(const juce::MemoryBlock& state, size_t at, int32_t& value)
{
    if (state.getSize() < at + 8)
        return {};
    const auto* bytes = static_cast<const char*>(state.getData()) + at;
    std::memcpy(&value, bytes + 4, 4);
    return juce::String(bytes, 4);
}
} // namespace

// The editor's zoom rides after the programs, only when it is not 100 %, and before the block of
// the selected program: builds that know the zoom look for it right after the programs.
TEST_F(State, TheEditorsZoomTravelsInABlockThatReadersOfTheProgramsSkip)
{
    processor.setCurrentProgram(3);
    juce::MemoryBlock atHundred;
    processor.getStateInformation(atHundred);
    // At zoom 100 only the selected-program block follows the programs.
    ASSERT_EQ(atHundred.getSize(), Document::documentSize + 8);
    int32_t value = 0;
    EXPECT_EQ(tailBlock(atHundred, Document::documentSize, value), "Prog");
    EXPECT_EQ(value, 3);

    processor.setEditorZoom(150);
    juce::MemoryBlock atHundredFifty;
    processor.getStateInformation(atHundredFifty);
    ASSERT_EQ(atHundredFifty.getSize(), Document::documentSize + 16);
    // The program bytes are identical whether or not the zoom block is present.
    EXPECT_EQ(std::memcmp(atHundredFifty.getData(), atHundred.getData(), Document::documentSize), 0);
    EXPECT_EQ(tailBlock(atHundredFifty, Document::documentSize, value), "Zoom");
    EXPECT_EQ(value, 150);
    EXPECT_EQ(tailBlock(atHundredFifty, Document::documentSize + 8, value), "Prog");
    EXPECT_EQ(value, 3);

    // A reader of the programs alone takes the longer state as it took the shorter one.
    Document reader;
    // The document reads the programs and takes no notice of the blocks after them.
    ASSERT_TRUE(reader.setState(atHundredFifty.getData(), atHundredFifty.getSize()));
    EXPECT_EQ(std::memcmp(reader.getImage(), atHundred.getData(), Document::documentSize), 0);

    // Both ways: the zoom comes back with its state, and a state without the block means 100 %.
    TestProcessor other;
    other.setStateInformation(atHundredFifty.getData(), (int) atHundredFifty.getSize());
    EXPECT_EQ(other.getEditorZoom(), 150);
    other.setEditorZoom(200);
    other.setStateInformation(atHundred.getData(), (int) atHundred.getSize());
    EXPECT_EQ(other.getEditorZoom(), 100);

    // Zooms the product does not offer, in the block or asked for, change nothing.
    const int32_t oddZoom = 175;
    // 175 is written into the zoom block in place of 150. Loading it leaves the zoom at 200, and
    // asking for 0 is refused too.
    std::memcpy(static_cast<char*>(atHundredFifty.getData()) + Document::documentSize + 4, &oddZoom, 4);
    other.setEditorZoom(200);
    other.setStateInformation(atHundredFifty.getData(), (int) atHundredFifty.getSize());
    EXPECT_EQ(other.getEditorZoom(), 200);
    other.setEditorZoom(0);
    EXPECT_EQ(other.getEditorZoom(), 200);
}

// A session reopens on the program it was saved with, edits and all, whichever program the
// instance that loads it has; a state from before the program was saved loads as it always did.
TEST_F(State, TheSelectedProgramComesBackWithItsState)
{
    processor.setCurrentProgram(8);
    // A live edit on program 8; the save must carry it.
    processor.setParameter(TestProcessor::cutoff, 0.3125f);
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);

    struct Case
    {
        const char* what;
        std::function<void(juce::MemoryBlock&)> change;
        int32_t expectedProgram; // in an instance that is on program 5 before it loads
    };
    // The loader starts on program 5. It moves to 8 only when a valid selected-program block is
    // found, skipping an unknown 8-byte block placed before that block.
    const Case cases[] {
        { "as saved", [](juce::MemoryBlock&) {}, 8 },
        { "from a build before the block", [](juce::MemoryBlock& state) { state.setSize(Document::documentSize); }, 5 },
        { "after a block this build does not know",
          [](juce::MemoryBlock& state) {
              juce::MemoryBlock withUnknown(state.getData(), Document::documentSize);
              // An 8-byte block with a tag this build does not know.
              withUnknown.append("Next\x01\0\0\0", 8);
              // The original selected-program block, now at an 8-byte offset.
              withUnknown.append(static_cast<const char*>(state.getData()) + Document::documentSize, 8);
              state = withUnknown;
          },
          8 },
        { "naming no program",
          [](juce::MemoryBlock& state) {
              // 32 is one past the last program, so the block is ignored and the loader stays on
              // 5.
              const int32_t outside = 32;
              std::memcpy(static_cast<char*>(state.getData()) + Document::documentSize + 4, &outside, 4);
          },
          5 },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock state(saved);
        c.change(state);
        TestProcessor fresh;
        fresh.setCurrentProgram(5);
        fresh.setStateInformation(state.getData(), (int) state.getSize());
        EXPECT_EQ(fresh.getCurrentProgram(), c.expectedProgram) << c.what;
        // The saved bank holds program 5 as this processor's document does, so that is the
        // expected cutoff when the loader stays on 5.
        const float expected = c.expectedProgram == 8 ? 0.3125f : processor.getDocument().getValue(5, TestProcessor::cutoff);
        EXPECT_EQ(fresh.getParameterObject(TestProcessor::cutoff)->getValue(), expected) << c.what;
    }

    // The loading instance's own edits belong to the document it had: they are not stored into
    // the loaded one.
    TestProcessor other;
    other.setCurrentProgram(8);
    other.setParameter(TestProcessor::cutoff, 0.75f);
    juce::MemoryBlock programsOnly(saved.getData(), Document::documentSize);
    // Without a selected-program block the loader stays on 8 and takes program 8 from the loaded
    // bank, 0.3125, not its own 0.75.
    other.setStateInformation(programsOnly.getData(), (int) programsOnly.getSize());
    EXPECT_EQ(other.getParameterObject(TestProcessor::cutoff)->getValue(), 0.3125f);
}

struct RejectedState
{
    const char* what;
    int32_t version;
    int size; // bytes handed over; the data is a version-6 image with this version word
    const char* message;
};

class RejectedStates : public WithEditor, public ::testing::WithParamInterface<RejectedState>
{
};

TEST_P(RejectedStates, LeaveTheDocumentAndEveryParameterAsTheyWere)
{
    const auto& c = GetParam();
    processor.setCurrentProgram(6);
    // A rejected load must not write this live edit into the document either.
    processor.setParameter(TestProcessor::cutoff, 0.7f); // a live edit not yet in the document

    juce::MemoryBlock data;
    processor.getStateInformation(data);
    // Overwrites the saved version word with the case's version.
    std::memcpy(data.getData(), &c.version, 4);
    // Makes the live value differ from the saved data, so any value a rejected load applied would
    // show.
    processor.setParameter(TestProcessor::cutoff, 0.9f);

    const std::vector<uint8_t> image(processor.getDocument().getImage(), processor.getDocument().getImage() + Document::documentSize);
    const auto values = allValues();
    events.records.clear();
    editor->queued.clear();

    // A size of 0 hands over a null pointer; a negative size hands over the real data with that
    // size.
    processor.setStateInformation(c.size != 0 ? data.getData() : nullptr, c.size);

    EXPECT_EQ(std::memcmp(image.data(), processor.getDocument().getImage(), Document::documentSize), 0);
    EXPECT_EQ(allValues(), values);
    EXPECT_EQ(processor.getCurrentProgram(), 6);
    EXPECT_TRUE(editor->queued.empty());
    ASSERT_EQ(events.records.size(), 1u);
    EXPECT_EQ(events.records[0].category, infoCategory);
    EXPECT_EQ(events.records[0].code, 1);
    EXPECT_EQ(events.records[0].text, c.message);
}

namespace
{
const char* const newer = "Unable to load bank. It has been saved with a newer version of the software.";
const char* const damaged = "Unable to load bank. The data is incomplete or damaged.";
} // namespace

// Versions 7 and -1 are both reported as newer; short or empty data of a known version is reported
// as damaged.
INSTANTIATE_TEST_SUITE_P(ProcessorBase, RejectedStates,
                         ::testing::Values(RejectedState { "version 7", 7, 165252, newer },
                                           RejectedState { "version minus 1", -1, 165252, newer },
                                           RejectedState { "version 6, one byte short", 6, 165251, damaged },
                                           RejectedState { "version 4, truncated", 4, 1000, damaged },
                                           RejectedState { "version 0, header only", 0, 4, damaged },
                                           RejectedState { "three bytes", 6, 3, damaged },
                                           RejectedState { "nothing", 6, 0, damaged },
                                           RejectedState { "negative size", 6, -5, damaged }),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character of the description is dropped.
                             auto name = juce::String(info.param.what).retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
                             return name.toStdString();
                         });
