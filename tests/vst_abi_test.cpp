// MorvaneVst as a VST 2.4 host sees it: the built module is loaded as hosts load it and driven through
// the C interface alone, the way a host does. The product's own processor, built into this test,
// is the reference for names, values and samples.

#include "HostStandIns.h"
#include "PluginLibrary.h"
#include "plugin/vst2sdk/pluginterfaces/vst2.x/aeffectx.h"
#include "processor/AudioProcessor.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using PluginMain = AEffect* (*) (audioMasterCallback);

constexpr int32_t vstMagic = ('V' << 24) | ('s' << 16) | ('t' << 8) | 'P';
constexpr int32_t uniqueIdVMM2 = ('V' << 24) | ('M' << 16) | ('M' << 8) | '2';
constexpr double sampleRate = 48000.0;
constexpr int32_t blockSize = 512;

// What the host tells the effect, and what the effect asked the host.
struct HostState
{
    VstTimeInfo time {};
    int timeQueries = 0;
    // Asked from the plug-in's message thread as well.
    std::atomic<int> displayUpdates { 0 }, automatedValues { 0 };
};

HostState host;

intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion:
            return kVstVersion;
        case audioMasterGetTime:
            ++host.timeQueries;
            return reinterpret_cast<intptr_t>(&host.time);
        case audioMasterUpdateDisplay:
            ++host.displayUpdates;
            return 1;
        case audioMasterAutomate:
            ++host.automatedValues;
            return 0;
        default:
            return 0;
    }
}

// A host that cannot tell its version.
intptr_t silentHostCallback(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

// The transport at a sample position: playing at 120 BPM from position 0.
void setTransport(int64_t samplePosition)
{
    host.time = {};
    host.time.samplePos = (double) samplePosition;
    host.time.sampleRate = sampleRate;
    host.time.tempo = 120.0;
    host.time.ppqPos = (double) samplePosition * 120.0 / (60.0 * sampleRate);
    host.time.timeSigNumerator = 4;
    host.time.timeSigDenominator = 4;
    host.time.flags = kVstTransportPlaying | kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid;
}


class VstModule : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static const veld::test::PluginLibrary module(VELD_VST_MODULE);
        ASSERT_TRUE(module.isLoaded()) << module.loadError();
        pluginMain = module.function<std::remove_pointer_t<PluginMain>>("VSTPluginMain");
    }

    void SetUp() override
    {
        ASSERT_NE(pluginMain, nullptr);
        effect = pluginMain(hostCallback);
        ASSERT_NE(effect, nullptr);
        dispatch(effOpen);
    }

    void TearDown() override
    {
        if (effect != nullptr)
        {
            EXPECT_EQ(dispatch(effClose), 1);
        }
    }

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    // A text answer, in a buffer much larger than the interface promises to fill.
    std::string text(int32_t opcode, int32_t index = 0)
    {
        char buffer[256];
        std::memset(buffer, 0x7f, sizeof buffer);
        dispatch(opcode, index, 0, buffer);
        buffer[sizeof buffer - 1] = 0;
        return buffer;
    }

    std::vector<uint8_t> chunk(bool currentProgramOnly)
    {
        void* data = nullptr;
        const auto size = dispatch(effGetChunk, currentProgramOnly ? 1 : 0, 0, &data);
        if (data == nullptr || size <= 0)
            return {};
        const auto* bytes = static_cast<const uint8_t*>(data);
        return { bytes, bytes + size };
    }

    void startProcessing()
    {
        dispatch(effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        dispatch(effSetBlockSize, 0, blockSize);
        dispatch(effMainsChanged, 0, 1);
    }

    static inline PluginMain pluginMain = nullptr;
    AEffect* effect = nullptr;
};

int32_t readLittleEndian(const uint8_t* bytes)
{
    return (int32_t) ((uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24));
}

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
juce::String referenceParameterName(veld::AudioProcessor& processor, int index) { return processor.getParameterName(index); }
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
} // namespace

//==================================================================================================
TEST(VstEntry, ReturnsNoEffectWhenTheHostCannotTellItsVersion)
{
    const veld::test::PluginLibrary module(VELD_VST_MODULE);
    ASSERT_TRUE(module.isLoaded()) << module.loadError();
    auto pluginMain = module.function<std::remove_pointer_t<PluginMain>>("VSTPluginMain");
    ASSERT_NE(pluginMain, nullptr);

    EXPECT_EQ(pluginMain(silentHostCallback), nullptr);
}

TEST(VstEntry, ExportsOnlyTheEntryPoint)
{
    const veld::test::PluginLibrary module(VELD_VST_MODULE);
    ASSERT_TRUE(module.isLoaded()) << module.loadError();

    // JUCE's own entry would reach the effect past the product's layer.
    for (const char* hidden : { "juceVstPluginMain", "createPluginFilter" })
        EXPECT_FALSE(module.exports(hidden)) << hidden;

#ifdef _WIN32
    // Older Windows hosts look for the entry by the name "main": there it is the layer's.
    EXPECT_EQ(module.function<std::remove_pointer_t<PluginMain>>("main"),
              module.function<std::remove_pointer_t<PluginMain>>("VSTPluginMain"));
#else
    // Elsewhere that name belongs to programs.
    EXPECT_FALSE(module.exports("main"));
#endif
}

TEST_F(VstModule, RecordCarriesTheProductIdentity)
{
    EXPECT_EQ(effect->magic, vstMagic);
    EXPECT_EQ(effect->uniqueID, uniqueIdVMM2);
    EXPECT_EQ(effect->version, 65536);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numPrograms, 32);
    EXPECT_EQ(effect->numParams, 1284);
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_NE(effect->processReplacing, nullptr);
    EXPECT_NE(effect->setParameter, nullptr);
    EXPECT_NE(effect->getParameter, nullptr);

    EXPECT_EQ(effect->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
}

TEST_F(VstModule, DispatcherAnswersTheProductNamesAndVersions)
{
    EXPECT_EQ(text(effGetEffectName), "Morvane2");
    EXPECT_EQ(text(effGetProductString), "Morvane2");
    EXPECT_EQ(text(effGetVendorString), "Veldmark");
    EXPECT_EQ(dispatch(effGetVendorVersion), 65536);
    EXPECT_EQ(dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ(dispatch(effGetNumMidiInputChannels), 0);
    EXPECT_EQ(dispatch(effGetNumMidiOutputChannels), 0);
}

TEST_F(VstModule, CapabilityQueriesGetTheProductsAnswers)
{
    const struct
    {
        const char* query;
        intptr_t answer;
    } cases[] = {
        { "receiveVstTimeInfo", 1 },
        { "conformsToWindowRules", 1 },
        { "receiveVstEvents", -1 },
        { "receiveVstMidiEvent", -1 },
        { "receiveVstMidiEvents", -1 },
        { "sendVstEvents", -1 },
        { "sendVstMidiEvent", -1 },
        { "sendVstMidiEvents", -1 },
        { "openCloseAnyThread", -1 },
        // JUCE's wrapper would answer these itself.
        { "bypass", 0 },
        { "supportsViewDpiScaling", 0 },
        { "hasCockosExtensions", 0 },
        { "hasCockosViewAsConfig", 0 },
        { "MPE", 0 },
        { "offline", 0 },
        { "", 0 },
        { "receiveVstTimeInfo ", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ(dispatch(effCanDo, 0, 0, const_cast<char*>(c.query)), c.answer) << '"' << c.query << '"';

    EXPECT_EQ(dispatch(effCanDo, 0, 0, nullptr), 0);

    // A host that asks for soft bypass anyway is told no (and the processing test below shows
    // that the effect goes on processing).
    EXPECT_EQ(dispatch(effSetBypass, 0, 1), 0);
}

TEST_F(VstModule, ChunkIsTheWholeVersion6StateAndRestoresIt)
{
    const int32_t index = 10;
    effect->setParameter(effect, index, 0.25f);
    const auto saved = chunk(false);
    ASSERT_EQ(saved.size(), 165252u + 8u); // the programs, then the selected program
    EXPECT_EQ(readLittleEndian(saved.data()), 6);
    EXPECT_EQ(std::string(saved.begin() + 165252, saved.begin() + 165256), "Prog");
    EXPECT_EQ(readLittleEndian(saved.data() + 165256), 0);

    effect->setParameter(effect, index, 0.75f);
    ASSERT_EQ(effect->getParameter(effect, index), 0.75f);

    auto copy = saved;
    dispatch(effSetChunk, 0, (intptr_t) copy.size(), copy.data());
    EXPECT_EQ(effect->getParameter(effect, index), 0.25f);
    EXPECT_EQ(chunk(false), saved);
}

TEST_F(VstModule, ProgramChunkIsTheProgramRecordAndRestoringOneDoesNothing)
{
    const auto record = chunk(true);
    ASSERT_EQ(record.size(), 5164u);

    const int32_t index = 10;
    const float before = effect->getParameter(effect, index);
    auto changed = record;
    std::memset(changed.data() + 4 + 24, 0, changed.size() - 28); // every value 0
    dispatch(effSetChunk, 1, (intptr_t) changed.size(), changed.data());

    EXPECT_EQ(effect->getParameter(effect, index), before);
    EXPECT_EQ(chunk(true), record);
}

TEST_F(VstModule, ProgramsSwitchWithTheirNamesAndValues)
{
    const veld::Document factory;

    for (int32_t program = 0; program < 32; ++program)
    {
        char name[64];
        std::memset(name, 0x7f, sizeof name);
        EXPECT_EQ(dispatch(effGetProgramNameIndexed, program, 0, name), 1);
        EXPECT_EQ(name[24], 0x7f) << "wrote past the host's 24-byte field, program " << program;
        EXPECT_EQ(juce::String::fromUTF8(name), factory.getProgramName(program).substring(0, 23));
    }
    EXPECT_EQ(text(effGetProgramNameIndexed, 0), "Make A Move");
    EXPECT_EQ(text(effGetProgramNameIndexed, 1), "-------- BASICS -------"); // 24 bytes in the program
    EXPECT_EQ(text(effGetProgramNameIndexed, 31), "Init");
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 32, 0, nullptr), 0);

    EXPECT_EQ(dispatch(effGetProgram), 0);
    dispatch(effSetProgram, 0, 4);
    EXPECT_EQ(dispatch(effGetProgram), 4);
    EXPECT_EQ(text(effGetProgramName), "Sidechain 2");
    for (int32_t index = 0; index < 1284; ++index)
        ASSERT_EQ(effect->getParameter(effect, index), factory.getValue(4, index)) << "parameter " << index;

    dispatch(effSetProgram, 0, 9);
    EXPECT_EQ(text(effGetProgramName), "-------- ADVANCED -----");
    dispatch(effSetProgram, 0, 4);

    char longName[] = "A name much longer than the host's field";
    dispatch(effSetProgramName, 0, 0, longName);
    EXPECT_EQ(text(effGetProgramName), "A name much longer than");
    EXPECT_EQ(text(effGetProgramNameIndexed, 4), "A name much longer than");
}

TEST_F(VstModule, ParametersHaveTheProductsNamesValuesAndTexts)
{
    veld::AudioProcessor reference;
    for (int32_t index = 0; index < 1284; ++index)
        ASSERT_EQ(juce::String(text(effGetParamName, index)), referenceParameterName(reference, index)) << "parameter " << index;

    EXPECT_EQ(dispatch(effCanBeAutomated, 0), 1);
    EXPECT_EQ(dispatch(effCanBeAutomated, 1283), 1);

    const int32_t cutoff = 0;
    effect->setParameter(effect, cutoff, 0.5f);
    EXPECT_EQ(effect->getParameter(effect, cutoff), 0.5f);
    EXPECT_EQ(text(effGetParamDisplay, cutoff), "0.50");

    effect->setParameter(effect, cutoff, 0.123f);
    EXPECT_EQ(text(effGetParamDisplay, cutoff), "0.12");

    effect->setParameter(effect, cutoff, 1.5f);
    EXPECT_EQ(effect->getParameter(effect, cutoff), 1.0f);
    effect->setParameter(effect, cutoff, -0.5f);
    EXPECT_EQ(effect->getParameter(effect, cutoff), 0.0f);
}

TEST_F(VstModule, ProcessesStereoBlocksWithTheHostsTransportLikeTheProcessorItself)
{
    dispatch(effSetBypass, 0, 1);
    startProcessing();
    const int32_t blocks = 40; // long enough for the LFOs of program 0 to move the filters

    veld::AudioProcessor reference;
    veld::test::ScriptedPlayHead playHead(120.0, 0.0); // the host's transport
    reference.setPlayHead(&playHead);
    reference.setRateAndBufferSizeDetails(sampleRate, blockSize);
    reference.prepareToPlay(sampleRate, blockSize);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> inLeft(blockSize), inRight(blockSize), outLeft(blockSize), outRight(blockSize);
    juce::AudioBuffer<float> expected(2, blockSize);
    juce::MidiBuffer midi;
    double energy = 0.0;
    host.timeQueries = 0;

    for (int32_t block = 0; block < blocks; ++block)
    {
        for (int32_t i = 0; i < blockSize; ++i)
        {
            inLeft[(size_t) i] = noise(random);
            inRight[(size_t) i] = noise(random);
            expected.setSample(0, i, inLeft[(size_t) i]);
            expected.setSample(1, i, inRight[(size_t) i]);
        }

        setTransport((int64_t) block * blockSize);
        float* inputs[] = { inLeft.data(), inRight.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        effect->processReplacing(effect, inputs, outputs, blockSize);
        reference.processBlock(expected, midi);
        playHead.advance(blockSize, sampleRate);

        for (int32_t i = 0; i < blockSize; ++i)
        {
            ASSERT_EQ(outLeft[(size_t) i], expected.getSample(0, i)) << "block " << block << ", sample " << i;
            ASSERT_EQ(outRight[(size_t) i], expected.getSample(1, i)) << "block " << block << ", sample " << i;
            energy += (double) outLeft[(size_t) i] * outLeft[(size_t) i];
        }
    }

    EXPECT_EQ(host.timeQueries, blocks);
    EXPECT_GT(energy, 1.0); // the effect let something through
    dispatch(effMainsChanged, 0, 0);
}

TEST_F(VstModule, AProgramChangeOrAStateLoadAsksTheHostToShowTheNewValuesWithoutAutomatingThem)
{
    // The plug-in's message thread tells the host; give it a second at most. On Windows that is
    // the host's user interface thread, this one, whose messages a host dispatches as it waits.
    const auto displayUpdatedSince = [](int before) {
        for (int wait = 0; wait < 100 && host.displayUpdates.load() == before; ++wait)
        {
#ifdef _WIN32
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
#endif
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return host.displayUpdates.load() > before;
    };
    startProcessing();
    std::vector<float> left(blockSize), right(blockSize);
    const auto processBlock = [&] {
        float* channels[] = { left.data(), right.data() };
        effect->processReplacing(effect, channels, channels, blockSize);
    };

    // The host's own change right after the program change or the state load, before and after
    // the plug-in has told it about the new values, is never undone by that.
    const int32_t cutoff = 0, masterVolume = 36;
    const auto automatedBefore = host.automatedValues.load();
    int updates = host.displayUpdates.load();
    dispatch(effSetProgram, 0, 3);
    effect->setParameter(effect, cutoff, 0.123f);
    EXPECT_TRUE(displayUpdatedSince(updates));
    processBlock();
    effect->setParameter(effect, masterVolume, 0.456f);
    processBlock();
    EXPECT_EQ(effect->getParameter(effect, cutoff), 0.123f);
    EXPECT_EQ(effect->getParameter(effect, masterVolume), 0.456f);
    EXPECT_EQ(effect->getParameter(effect, 1), veld::AudioProcessor().getDocument().getValue(3, 1));

    const auto state = chunk(false);
    ASSERT_FALSE(state.empty());
    dispatch(effSetProgram, 0, 0);
    updates = host.displayUpdates.load();
    dispatch(effSetChunk, 0, (intptr_t) state.size(), (void*) state.data());
    effect->setParameter(effect, cutoff, 0.789f);
    EXPECT_TRUE(displayUpdatedSince(updates));
    processBlock();
    EXPECT_EQ(effect->getParameter(effect, cutoff), 0.789f);
    EXPECT_EQ(effect->getParameter(effect, masterVolume), 0.456f);
    EXPECT_EQ(dispatch(effGetProgram), 3);
    EXPECT_EQ(host.automatedValues.load(), automatedBefore);
    dispatch(effMainsChanged, 0, 0);
}

// A session saved on program 8 with an edit reopens on program 8 with the edit in a fresh
// instance, also when the host sets the program number itself before or after the chunk.
TEST_F(VstModule, ASavedSessionReopensOnItsProgramWithItsEdits)
{
    const int32_t cutoff = 0;
    dispatch(effSetProgram, 0, 8);
    effect->setParameter(effect, cutoff, 0.3125f);
    auto saved = chunk(false);
    ASSERT_FALSE(saved.empty());

    for (const char* order : { "chunk alone", "program, then chunk", "chunk, then program" })
    {
        AEffect* fresh = pluginMain(hostCallback);
        ASSERT_NE(fresh, nullptr);
        const auto call = [fresh](int32_t opcode, int32_t index, intptr_t value, void* ptr) {
            return fresh->dispatcher(fresh, opcode, index, value, ptr, 0.0f);
        };
        call(effOpen, 0, 0, nullptr);
        if (std::string(order) == "program, then chunk")
            call(effSetProgram, 0, 8, nullptr);
        call(effSetChunk, 0, (intptr_t) saved.size(), saved.data());
        if (std::string(order) == "chunk, then program")
            call(effSetProgram, 0, 8, nullptr);

        EXPECT_EQ(call(effGetProgram, 0, 0, nullptr), 8) << order;
        EXPECT_EQ(fresh->getParameter(fresh, cutoff), 0.3125f) << order;
        call(effClose, 0, 0, nullptr);
    }
}

// Some hosts open the effect at one rate, switch it on, and set the rate of their project later
// without switching it off and on again (Audacity: 44.1 kHz, then its project's 48 kHz), then
// report a playing transport with a time and a tempo but no position. The effect runs at the new
// rate from the next block on, as if it had been switched on at it; at the old rate the LFOs ran
// fast inside each block and were pulled back to the host's time at the next.
TEST_F(VstModule, ARateSetWhileTheEffectIsOnHoldsFromTheNextBlock)
{
    constexpr int32_t hostBlock = 8192, blocks = 6;
    veld::AudioProcessor reference;
    int32_t tremolo = -1;
    for (int32_t program = 0; program < reference.getNumPrograms(); ++program)
        if (reference.getProgramName(program) == "Tremolo")
            tremolo = program;
    ASSERT_GE(tremolo, 0);

    dispatch(effSetProgram, 0, tremolo);
    dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(effSetBlockSize, 0, hostBlock);
    dispatch(effMainsChanged, 0, 1);
    dispatch(effSetSampleRate, 0, 0, nullptr, (float) sampleRate);

    reference.setCurrentProgram(tremolo);
    veld::test::ScriptedPlayHead playHead;
    reference.setPlayHead(&playHead);
    reference.setRateAndBufferSizeDetails(sampleRate, hostBlock);
    reference.prepareToPlay(sampleRate, hostBlock);

    std::vector<float> left(hostBlock), right(hostBlock);
    juce::AudioBuffer<float> expected(2, hostBlock);
    juce::MidiBuffer midi;
    for (int32_t block = 0; block < blocks; ++block)
    {
        for (int32_t i = 0; i < hostBlock; ++i)
        {
            left[(size_t) i] = right[(size_t) i] = 0.5f;
            expected.setSample(0, i, 0.5f);
            expected.setSample(1, i, 0.5f);
        }
        host.time = {};
        host.time.samplePos = (double) block * hostBlock;
        host.time.sampleRate = sampleRate;
        host.time.tempo = 120.0;
        host.time.timeSigNumerator = 4;
        host.time.timeSigDenominator = 4;
        host.time.flags = kVstTransportPlaying | kVstTempoValid | kVstNanosValid;
        // What the plug-in makes of that: the position is the time at the tempo.
        juce::AudioPlayHead::PositionInfo report;
        report.setIsPlaying(true);
        report.setBpm(120.0);
        report.setTimeInSeconds(host.time.samplePos / sampleRate);
        report.setPpqPosition(host.time.samplePos / sampleRate * 120.0 / 60.0);
        playHead.script(report);

        float* channels[] = { left.data(), right.data() };
        effect->processReplacing(effect, channels, channels, hostBlock);
        reference.processBlock(expected, midi);
        for (int32_t i = 0; i < hostBlock; ++i)
            ASSERT_EQ(left[(size_t) i], expected.getSample(0, i)) << "block " << block << ", sample " << i;
    }

    // The same rate again, or a rate set while off, prepares nothing more.
    dispatch(effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch(effMainsChanged, 0, 0);
    dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
}
