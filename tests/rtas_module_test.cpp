// MorvaneRtas: the module's four entry points and its registration, and the routines that drive
// an instance (here on an instance made in this process, which installs into a temporary folder).

#include "HostStandIns.h"
#include "PluginLibrary.h"
#include "plugin/rtas/RtasPlugIn.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace veld;

namespace
{
// Packs four characters big-endian into one word, so "abcd" gives 0x61626364. The casts through
// uint8_t keep characters above 0x7f from sign-extending.
uint32_t code(const char (&text)[5])
{
    return ((uint32_t) (uint8_t) text[0] << 24) | ((uint32_t) (uint8_t) text[1] << 16) | ((uint32_t) (uint8_t) text[2] << 8) | (uint8_t) text[3];
}

// The descriptor from the loaded module and the in-process descriptor must both match these
// values; plugInNames holds the names separated by a newline.
void expectProductRegistration(const MorvaneRtasDescriptor& d)
{
    EXPECT_EQ(d.manufacturerId, code("Vdmk"));
    EXPECT_STREQ(d.manufacturerName, "Veldmark");
    EXPECT_STREQ(d.plugInNames, "Morvane2\nMorv");
    EXPECT_EQ(d.version, 65536);
    ASSERT_EQ(d.stemFormatCount, 1);
    EXPECT_EQ(d.stemFormats[0].inputChannels, 2);
    EXPECT_EQ(d.stemFormats[0].outputChannels, 2);
    EXPECT_EQ(d.typeId, code("jcaa"));
    EXPECT_EQ(d.productId, code("VMM2"));
    EXPECT_EQ(d.chunkType, code("juce"));
}

// Each test gets a fresh instance that installs into its own temporary folder, so files installed
// in one test never show in another.
class RtasInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name; createDirectory makes the folder that
        // RtasPlugIn installs into.
        root = juce::File::createTempFile("rtas-root");
        ASSERT_TRUE(root.createDirectory());
        plugIn = new RtasPlugIn(root);
    }

    void TearDown() override
    {
        // The instance made with new is released through the descriptor's deletePlugIn, and then
        // the folder and everything installed into it is removed.
        d.deletePlugIn(plugIn);
        root.deleteRecursively();
    }

    // Asks for the size first and expects getChunk to fill exactly that many bytes.
    std::vector<uint8_t> chunk()
    {
        std::vector<uint8_t> data((size_t) d.getChunkSize(plugIn));
        EXPECT_EQ(d.getChunk(plugIn, data.data(), (int32_t) data.size()), (int32_t) data.size());
        return data;
    }

    const MorvaneRtasDescriptor& d = RtasPlugIn::descriptor();
    juce::File root;
    void* plugIn = nullptr;
};
} // namespace

TEST(RtasModule, ExportsTheFourEntryPointsAndTheRegistration)
{
    // Loads the built module from VELD_RTAS_MODULE. The export checks also require that
    // createPluginFilter is absent.
    const test::PluginLibrary module(VELD_RTAS_MODULE);
    ASSERT_TRUE(module.isLoaded()) << module.loadError();

    for (const char* name : { "NewPlugIn", "_PI_GetRoutineDescriptor", "WinPlugInOpen", "WinPlugInClose" })
        EXPECT_TRUE(module.exports(name)) << name;
    EXPECT_FALSE(module.exports("createPluginFilter"));

    auto open = module.function<int32_t()>("WinPlugInOpen");
    auto close = module.function<void()>("WinPlugInClose");
    auto getDescriptor = module.function<const MorvaneRtasDescriptor*()>("_PI_GetRoutineDescriptor");
    ASSERT_TRUE(open != nullptr && close != nullptr && getDescriptor != nullptr);

    // open must return 1 before the descriptor is fetched, and close runs once the checks are
    // done.
    EXPECT_EQ(open(), 1);
    const auto* descriptor = getDescriptor();
    ASSERT_NE(descriptor, nullptr);
    expectProductRegistration(*descriptor);
    close();
}

TEST(RtasModule, RegistrationInProcessIsTheSame)
{
    expectProductRegistration(RtasPlugIn::descriptor());
}

TEST_F(RtasInstance, ConstructionInstalledTheFactorySettings)
{
    // 32 settings files must be installed under the Plug-In Settings folder of the temporary root.
    EXPECT_EQ(root.getChildFile("Digidesign/DAE/Plug-In Settings/Morvane2").getNumberOfChildFiles(juce::File::findFiles), 32);
}

TEST_F(RtasInstance, ParametersAreTheProcessors)
{
    // A value set through the descriptor must read back exactly, without rounding.
    EXPECT_EQ(d.getParameterCount(plugIn), 1284);
    d.setParameter(plugIn, ParameterIndex::filter2Type, 0.375f);
    EXPECT_EQ(d.getParameter(plugIn, ParameterIndex::filter2Type), 0.375f);
}

TEST_F(RtasInstance, SettingsChunkHoldsTheWholeStateAndRestoresIt)
{
    d.setParameter(plugIn, ParameterIndex::filter2Type, 0.25f);
    const auto saved = chunk();
    // The last 8 bytes name the selected program: a four-byte tag and the program index, as the
    // stress test reads them.
    ASSERT_EQ(saved.size(), 165252u + 8u); // the programs, then the selected program
    EXPECT_EQ(saved[0], 6);

    d.setParameter(plugIn, ParameterIndex::filter2Type, 0.75f);
    EXPECT_EQ(d.setChunk(plugIn, saved.data(), (int32_t) saved.size()), 1);
    EXPECT_EQ(d.getParameter(plugIn, ParameterIndex::filter2Type), 0.25f);

    // Too small a buffer gets nothing; a damaged chunk changes nothing.
    std::vector<uint8_t> small(100);
    EXPECT_EQ(d.getChunk(plugIn, small.data(), (int32_t) small.size()), 0);
    const uint8_t damaged[] = { 6, 0, 0, 0, 1, 2, 3 };
    EXPECT_EQ(d.setChunk(plugIn, damaged, (int32_t) sizeof damaged), 0);
    EXPECT_EQ(d.setChunk(plugIn, nullptr, 0), 0);
    EXPECT_EQ(chunk(), saved);
}

// Runs the instance and a plain AudioProcessor side by side for 60 blocks with the same noise and
// transport, and requires identical samples.
TEST_F(RtasInstance, ProcessesWithTheHostsTransportLikeTheProcessorItself)
{
    constexpr int32_t blockSize = 256;
    constexpr double rate = 44100.0;
    d.prepare(plugIn, rate, blockSize);

    AudioProcessor reference;
    MorvaneRtasTransport transport {};
    test::ScriptedPlayHead playHead; // the same transport, for the reference
    reference.setPlayHead(&playHead);
    reference.setRateAndBufferSizeDetails(rate, blockSize);
    reference.prepareToPlay(rate, blockSize);

    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> inL(blockSize), inR(blockSize), outL(blockSize), outR(blockSize);
    juce::AudioBuffer<float> expected(2, blockSize);
    juce::MidiBuffer midi;

    for (int32_t block = 0; block < 60; ++block)
    {
        for (int32_t i = 0; i < blockSize; ++i)
        {
            inL[(size_t) i] = noise(random);
            inR[(size_t) i] = noise(random);
            expected.setSample(0, i, inL[(size_t) i]);
            expected.setSample(1, i, inR[(size_t) i]);
        }
        // At 120 bpm two beats pass each second, so ppq is twice the seconds: block 1 starts at
        // 256 / 44100 ≈ 0.0058 s, with ppq ≈ 0.0116.
        const double seconds = block * blockSize / rate;
        transport = { 120.0, seconds * 2.0, seconds, 1 };
        // The reference gets the same transport values through the scripted play head.
        playHead.tempo = transport.tempo;
        playHead.position = transport.ppqPosition;
        playHead.seconds = transport.seconds;
        playHead.playing = transport.playing != 0;

        const float* inputs[] = { inL.data(), inR.data() };
        float* outputs[] = { outL.data(), outR.data() };
        d.process(plugIn, &transport, inputs, outputs, blockSize);
        // The reference processes expected in place, turning its copy of the input into the output
        // to compare.
        reference.processBlock(expected, midi);

        for (int32_t i = 0; i < blockSize; ++i)
        {
            ASSERT_EQ(outL[(size_t) i], expected.getSample(0, i)) << "block " << block << ", sample " << i;
            ASSERT_EQ(outR[(size_t) i], expected.getSample(1, i)) << "block " << block << ", sample " << i;
        }
    }
}
