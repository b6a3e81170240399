// What a host sets right after the plug-in changed every value itself (a program change by each
// path a host has, a state load) is what plays, in JUCE's VST3 and LV2 hosts, with the message
// loop running between the steps as a host's does: the output equals morvane-render's with the
// same settings, bit for bit. A VST3 host learns the plug-in's values by re-reading them as soon
// as its call returns, never as edits, which it would record as automation and send back to the
// processor over its own newer values.

#include "FloatWav.h"
#include "HostedInstances.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <thread>
#include <vector>

namespace
{
namespace test = veld::test;

constexpr int init = 31; // "Init": both filters and every LFO off
constexpr double sampleRate = 44100.0;
constexpr int blocks = 60;

void runMessageLoop(int slices)
{
    for (int slice = 0; slice < slices; ++slice)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(25);
}

// Values no program has: the filters, the LFOs and their routing, volumes and pans (the first
// 34 parameters).
std::vector<std::pair<int, float>> hostSettings()
{
    std::vector<std::pair<int, float>> settings;
    for (int index = 0; index < 34; ++index)
        settings.emplace_back(index, (float) std::fmod(0.37 + 0.173 * index, 1.0));
    return settings;
}

// Edits another instance's host made before it saved the state that is loaded.
const std::vector<std::pair<int, float>> savedEdits { { 36, 0.61f }, { 40, 0.27f }, { 85, 0.43f } };

// The value changes that reach the host from the plug-in as edits (performEdit): not the host's
// own, and not its re-reading of every value after the plug-in asked it to (JUCE's host re-reads
// every parameter in order, then reports a program and parameter-info change, on one thread).
class EditsAtHost : private juce::AudioProcessorListener
{
public:
    explicit EditsAtHost(juce::AudioPluginInstance& instanceToWatch) : instance(instanceToWatch)
    {
        const auto& parameters = instance.getParameters();
        for (int index = 0; index < parameters.size(); ++index)
            if (parameters[index]->getName(64) == "Program")
                programIndex = index;
        instance.addListener(this);
    }

    ~EditsAtHost() override { instance.removeListener(this); }

    // The host's own changes, made on this thread by f, are not counted.
    template <typename Function>
    void asHost(Function&& f)
    {
        hostThread = std::this_thread::get_id();
        hostChanging = true;
        f();
        hostChanging = false;
    }

    // Edits and gestures of any parameter but "Program", which JUCE's wrapper still sends as one.
    int count()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        int edits = gestures;
        for (const auto& change : changes)
            edits += change.index != programIndex ? 1 : 0;
        return edits;
    }

private:
    struct Change
    {
        int index;
        std::thread::id thread;
    };

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        if (hostChanging && std::this_thread::get_id() == hostThread)
            return;
        const std::lock_guard<std::mutex> lock(mutex);
        changes.push_back({ index, std::this_thread::get_id() });
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.programChanged || ! details.parameterInfoChanged)
            return;
        // The re-reading: the last change of every parameter from this thread, in order.
        const std::lock_guard<std::mutex> lock(mutex);
        const int all = instance.getParameters().size();
        std::vector<size_t> reread;
        for (size_t at = changes.size(); at-- > 0 && (int) reread.size() < all;)
            if (changes[at].thread == std::this_thread::get_id())
                reread.push_back(at);
        bool inOrder = (int) reread.size() == all;
        for (int k = 0; inOrder && k < all; ++k)
            inOrder = changes[reread[(size_t) (all - 1 - k)]].index == k;
        if (! inOrder)
            return;
        for (auto at : reread) // from the back
            changes.erase(changes.begin() + (std::ptrdiff_t) at);
    }

    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        if (index == programIndex || (hostChanging && std::this_thread::get_id() == hostThread))
            return;
        const std::lock_guard<std::mutex> lock(mutex);
        ++gestures;
    }

    juce::AudioPluginInstance& instance;
    int programIndex = -1;
    std::atomic<bool> hostChanging { false };
    std::thread::id hostThread;
    std::mutex mutex;
    std::vector<Change> changes;
    int gestures = 0;
};

juce::AudioProcessorParameter* programParameter(juce::AudioPluginInstance& instance)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName(64) == "Program")
            return parameter;
    return nullptr;
}

std::vector<float> noise(int frames, int seed)
{
    juce::Random random(seed);
    std::vector<float> samples((size_t) frames);
    for (auto& sample : samples)
        sample = random.nextFloat() - 0.5f;
    return samples;
}

// The two channels of a 32-bit float WAV file: the format chunk, then the data chunk, past any
// other chunk.
bool readStereoFloatWav(const juce::File& file, std::vector<float>& left, std::vector<float>& right)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes) || bytes.getSize() < 12)
        return false;
    const auto* data = static_cast<const uint8_t*>(bytes.getData());
    const auto word = [&](size_t at) { return (uint32_t) data[at] | (uint32_t) data[at + 1] << 8 | (uint32_t) data[at + 2] << 16 | (uint32_t) data[at + 3] << 24; };
    for (size_t at = 12; at + 8 <= bytes.getSize();)
    {
        const auto size = (size_t) word(at + 4);
        if (std::memcmp(data + at, "data", 4) == 0 && at + 8 + size <= bytes.getSize())
        {
            const size_t frames = size / 8;
            left.resize(frames);
            right.resize(frames);
            for (size_t i = 0; i < frames; ++i)
            {
                std::memcpy(&left[i], data + at + 8 + 8 * i, 4);
                std::memcpy(&right[i], data + at + 12 + 8 * i, 4);
            }
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// The first sample where the hosted instance's output differs from morvane-render's with the given
// program and settings, or a message why nothing could be compared; empty when they are equal.
juce::String compareWithRenderer(juce::AudioPluginInstance& instance, int program,
                                 const std::vector<std::pair<int, float>>& settings)
{
    const int frames = blocks * test::hostedBlockSize;
    const auto inLeft = noise(frames, 1), inRight = noise(frames, 2);
    std::vector<float> outLeft, outRight;
    juce::AudioBuffer<float> buffer(2, test::hostedBlockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        const int start = block * test::hostedBlockSize;
        buffer.copyFrom(0, 0, inLeft.data() + start, test::hostedBlockSize);
        buffer.copyFrom(1, 0, inRight.data() + start, test::hostedBlockSize);
        instance.processBlock(buffer, midi);
        outLeft.insert(outLeft.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + test::hostedBlockSize);
        outRight.insert(outRight.end(), buffer.getReadPointer(1), buffer.getReadPointer(1) + test::hostedBlockSize);
        if (block % 10 == 0)
            runMessageLoop(1);
    }

    const juce::TemporaryFile input(".wav"), output(".wav");
    if (! test::writeStereoFloatWav(input.getFile().getFullPathName().toStdString(), inLeft, inRight, sampleRate))
        return "cannot write the input";
    juce::StringArray command { VELD_RENDER, "--program", juce::String(program), "--stopped", "--block",
                                juce::String(test::hostedBlockSize) };
    for (const auto& [index, value] : settings)
        command.addArray({ "--set", juce::String(index) + "=" + juce::String(value, 9) });
    command.addArray({ input.getFile().getFullPathName(), output.getFile().getFullPathName() });
    juce::ChildProcess renderer;
    if (! renderer.start(command) || ! renderer.waitForProcessToFinish(60000) || renderer.getExitCode() != 0)
        return "morvane-render failed: " + renderer.readAllProcessOutput();

    std::vector<float> expectedLeft, expectedRight;
    if (! readStereoFloatWav(output.getFile(), expectedLeft, expectedRight) || expectedLeft.size() != outLeft.size())
        return "cannot read morvane-render's output";
    for (size_t i = 0; i < outLeft.size(); ++i)
        if (outLeft[i] != expectedLeft[i] || outRight[i] != expectedRight[i])
            return "sample " + juce::String((int) i) + " is " + juce::String(outLeft[i]) + " where morvane-render has "
                 + juce::String(expectedLeft[i]);
    return {};
}

enum class Change
{
    programCall,      // the host's program call (VST3: JUCE's host sets the program parameter)
    programParameter, // the "Program" parameter, as a generic editor or an automation lane sets it
    stateLoad         // a state saved by another instance on "Init" with edits of its host's
};

struct HostChangeCase
{
    const char* name;
    bool vst3;
    Change change;
};

void PrintTo(const HostChangeCase& c, std::ostream* out) { *out << c.name; }

std::unique_ptr<juce::AudioPluginInstance> create(bool vst3, std::unique_ptr<juce::AudioPluginFormat>& format)
{
    if (vst3)
    {
        format = std::make_unique<juce::VST3PluginFormat>();
        // Morvane2.vst3/Contents/<architecture>/Morvane2.so
        const auto bundle = juce::File(VELD_VST3_MODULE).getParentDirectory().getParentDirectory().getParentDirectory();
        return test::createInstance(*format, bundle.getFullPathName());
    }
    auto lv2 = std::make_unique<juce::LV2PluginFormat>();
    auto instance = test::createLv2Instance(*lv2);
    format = std::move(lv2);
    return instance;
}

class HostChanges : public ::testing::TestWithParam<HostChangeCase>
{
};
} // namespace

TEST_P(HostChanges, TheHostsValuesSetRightAfterThePluginsWinAndArriveAsNoEdits)
{
    const auto& c = GetParam();
    std::unique_ptr<juce::AudioPluginFormat> format;
    auto instance = create(c.vst3, format);
    ASSERT_NE(instance, nullptr);
    const auto program = c.vst3 ? init : test::programNamed(*instance, "Init");
    ASSERT_GE(program, 0);

    juce::MemoryBlock state;
    if (c.change == Change::stateLoad)
    {
        std::unique_ptr<juce::AudioPluginFormat> otherFormat;
        auto other = create(c.vst3, otherFormat);
        ASSERT_NE(other, nullptr);
        // lilv orders an LV2 instance's presets as it likes, another instance's maybe otherwise.
        other->setCurrentProgram(c.vst3 ? init : test::programNamed(*other, "Init"));
        runMessageLoop(2);
        const auto parameters = test::parametersByIndex(*other);
        for (const auto& [index, value] : savedEdits)
            parameters.at(index)->setValueNotifyingHost(value);
        runMessageLoop(2);
        juce::AudioBuffer<float> silence(2, test::hostedBlockSize);
        juce::MidiBuffer midi;
        silence.clear();
        other->processBlock(silence, midi); // LV2 hosts hand changes over in a block
        other->getStateInformation(state);
    }

    // Let the instance settle as it does after insertion, then count from here.
    runMessageLoop(4);
    EditsAtHost edits(*instance);
    const auto parameters = test::parametersByIndex(*instance);
    ASSERT_EQ(parameters.size(), (size_t) test::hostedParameterCount);

    edits.asHost([&] {
        if (c.change == Change::programCall)
            instance->setCurrentProgram(program);
        else if (c.change == Change::programParameter)
            programParameter(*instance)->setValueNotifyingHost((float) program / 31.0f);
        else
            instance->setStateInformation(state.getData(), (int) state.getSize());

        // At once, as a host applying a saved session, or a user's edit right after the change.
        for (const auto& [index, value] : hostSettings())
            parameters.at(index)->setValueNotifyingHost(value);
    });
    runMessageLoop(8);

    auto settings = c.change == Change::stateLoad ? savedEdits : std::vector<std::pair<int, float>>();
    for (const auto& setting : hostSettings())
        settings.push_back(setting);
    EXPECT_EQ(compareWithRenderer(*instance, init, settings), "");
    if (c.vst3)
        EXPECT_EQ(edits.count(), 0);
    instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(FormatHosts, HostChanges,
                         ::testing::Values(HostChangeCase { "Vst3ProgramCall", true, Change::programCall },
                                           HostChangeCase { "Vst3ProgramParameter", true, Change::programParameter },
                                           HostChangeCase { "Vst3StateLoad", true, Change::stateLoad },
                                           HostChangeCase { "Lv2Preset", false, Change::programCall },
                                           HostChangeCase { "Lv2StateLoad", false, Change::stateLoad }),
                         [](const auto& info) { return std::string(info.param.name); });

// In LV2 the plug-in tells the host its values in its next block, as the value it has then: a
// value the host sends in the block after that report is what plays, and what the host shows.
TEST(HostChanges, Lv2HostsValuesInTheBlockAfterThePluginsReportStay)
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    auto instance = create(false, format);
    ASSERT_NE(instance, nullptr);
    const auto tremolo = test::programNamed(*instance, "Tremolo");
    ASSERT_GE(tremolo, 0);
    const auto parameters = test::parametersByIndex(*instance);

    juce::AudioBuffer<float> buffer(2, test::hostedBlockSize);
    juce::MidiBuffer midi;
    const auto processBlock = [&] {
        buffer.clear();
        instance->processBlock(buffer, midi);
    };

    instance->setCurrentProgram(tremolo);
    runMessageLoop(4); // the plug-in's message thread flags every value for the report
    processBlock();    // the report goes out
    for (const auto& [index, value] : hostSettings())
        parameters.at(index)->setValueNotifyingHost(value);
    for (int block = 0; block < 3; ++block)
    {
        runMessageLoop(1);
        processBlock();
    }

    const auto played = test::programValues(test::savedLv2Document(*instance), 8);
    ASSERT_EQ(played.size(), (size_t) test::hostedParameterCount);
    for (const auto& [index, value] : hostSettings())
    {
        EXPECT_EQ(played[(size_t) index], value) << "parameter " << index;
        EXPECT_EQ(parameters.at(index)->getValue(), value) << "the host's view of parameter " << index;
    }
    instance->releaseResources();
}

// A session saved on program 8 with an edit plays and shows program 8 with the edit when the
// host restores it into a fresh instance, whichever program that instance had.
TEST(HostChanges, ASessionReopensOnItsProgramWithItsEdits)
{
    for (const bool vst3 : { true, false })
    {
        SCOPED_TRACE(vst3 ? "VST3" : "LV2");
        std::unique_ptr<juce::AudioPluginFormat> format;
        auto saving = create(vst3, format);
        ASSERT_NE(saving, nullptr);
        saving->setCurrentProgram(test::programNamed(*saving, "Tremolo"));
        runMessageLoop(2);
        const std::vector<std::pair<int, float>> edit { { 0, 0.3125f } };
        test::parametersByIndex(*saving).at(0)->setValueNotifyingHost(0.3125f);
        juce::AudioBuffer<float> silence(2, test::hostedBlockSize);
        juce::MidiBuffer midi;
        silence.clear();
        saving->processBlock(silence, midi);
        juce::MemoryBlock session;
        saving->getStateInformation(session);

        auto reopened = create(vst3, format);
        ASSERT_NE(reopened, nullptr);
        reopened->setStateInformation(session.getData(), (int) session.getSize());
        if (vst3)
        {
            // JUCE's VST3 host: the program parameter and every value, read as the call returns.
            EXPECT_EQ(reopened->getCurrentProgram(), 8);
            EXPECT_EQ(test::parametersByIndex(*reopened).at(0)->getValue(), 0.3125f);
        }
        EXPECT_EQ(compareWithRenderer(*reopened, 8, edit), "");
        if (! vst3)
            EXPECT_EQ(test::parametersByIndex(*reopened).at(0)->getValue(), 0.3125f);
    }
}
