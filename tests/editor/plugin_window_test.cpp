// The editor of the deliverables as hosts open it into a native X11 window of their own: MorvaneVst
// through the VST 2.4 interface of the built module, MorvaneRtas through its own C interface. Each
// opens, idles and closes a hundred times while another thread automates parameters and the audio
// thread plays; nothing crashes and the process does not grow. Runs on the display that
// run_under_xvfb.sh provides.

#include "PluginLibrary.h"
#include "plugin/rtas/RtasPlugIn.h"
#include "plugin/vst2sdk/pluginterfaces/vst2.x/aeffectx.h"
#include "processor/ParameterTable.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

// Last: its macros (None, Bool, Status, ...) would break the headers above.
#include <X11/Xlib.h>

using namespace veld;

namespace
{
constexpr int openings = 100;
constexpr int32_t blockSize = 512;

intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// Resident memory of this process, in bytes.
long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The host's side: its own connection to the display and a window per opening.
class HostWindows
{
public:
    HostWindows() : display(XOpenDisplay(nullptr)) {}
    ~HostWindows()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    bool isOpen() const { return display != nullptr; }

    Window create()
    {
        const auto window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 959, 471, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        return window;
    }

    // How many windows the plug-in put into the host's window.
    unsigned childCount(Window window)
    {
        XSync(display, False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display, window, &root, &parent, &children, &count);
        if (children != nullptr)
            XFree(children);
        return count;
    }

    void destroy(Window window)
    {
        XDestroyWindow(display, window);
        XSync(display, False);
    }

private:
    Display* display;
};

// What a busy session does around the editor: automation of every modulation depth and both
// cutoffs from one thread, blocks from another.
class BusySession
{
public:
    BusySession(std::function<void(int32_t, float)> setParameter, std::function<void()> processBlock)
    {
        automation = std::thread([this, setParameter] {
            for (int round = 0; ! stop; ++round)
            {
                const float value = (float) (round % 100) / 99.0f;
                for (int32_t lfo = 0; lfo < ParameterIndex::lfoCount; ++lfo)
                    for (int32_t filter = 0; filter < ParameterIndex::filterCount; ++filter)
                    {
                        setParameter(ParameterIndex::lfoToCut(filter, lfo), value);
                        setParameter(ParameterIndex::lfoToRes(filter, lfo), value);
                        setParameter(ParameterIndex::lfoToFilterPan(filter, lfo), value);
                        setParameter(ParameterIndex::lfoToFilterVol(filter, lfo), value);
                    }
                setParameter(ParameterIndex::filter1Cutoff, value);
                setParameter(ParameterIndex::filter2Cutoff, 1.0f - value);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        audio = std::thread([this, processBlock] {
            while (! stop)
            {
                processBlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }

    ~BusySession()
    {
        stop = true;
        automation.join();
        audio.join();
    }

private:
    std::atomic<bool> stop { false };
    std::thread automation, audio;
};

// Opens and closes through the given routines, `openings` times; returns the growth in bytes
// between the tenth opening and the last.
template <typename Open, typename Idle, typename Close>
long openAndClose(HostWindows& host, Open open, Idle idle, Close close)
{
    long afterWarmUp = 0;
    for (int opening = 0; opening < openings; ++opening)
    {
        const auto window = host.create();
        EXPECT_TRUE(open(window)) << "opening " << opening;
        for (int tick = 0; tick < 3; ++tick)
        {
            idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (opening == 0)
        {
            EXPECT_GE(host.childCount(window), 1u) << "the editor sits in the host's window";
        }
        close();
        idle();
        host.destroy(window);
        if (opening == 9)
            afterWarmUp = residentBytes();
    }
    return residentBytes() - afterWarmUp;
}

constexpr long allowedGrowth = 4 * 1024 * 1024;
} // namespace

TEST(PluginEditor, MorvaneVstOpensItsEditorIntoTheHostsWindowAHundredTimes)
{
    HostWindows host;
    ASSERT_TRUE(host.isOpen()) << "run under run_under_xvfb.sh";

    static const test::PluginLibrary module(VELD_VST_MODULE);
    ASSERT_TRUE(module.isLoaded()) << module.loadError();
    auto* pluginMain = module.function<AEffect*(audioMasterCallback)>("VSTPluginMain");
    ASSERT_NE(pluginMain, nullptr);
    AEffect* effect = pluginMain(hostCallback);
    ASSERT_NE(effect, nullptr);
    auto dispatch = [effect](int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    };
    dispatch(effOpen);
    EXPECT_NE(effect->flags & effFlagsHasEditor, 0);

    ERect* rect = nullptr;
    dispatch(effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 959);
    EXPECT_EQ(rect->bottom - rect->top, 471);

    dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effMainsChanged, 0, 1);
    long growth = 0;
    {
        std::vector<float> left(blockSize), right(blockSize);
        BusySession session([effect](int32_t index, float value) { effect->setParameter(effect, index, value); },
                            [effect, &left, &right] {
                                float* channels[] = { left.data(), right.data() };
                                effect->processReplacing(effect, channels, channels, blockSize);
                            });
        growth = openAndClose(
            host,
            [&](Window window) {
                const bool opened = dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) != 0;
                ERect* size = nullptr;
                dispatch(effEditGetRect, 0, 0, &size);
                return opened && size != nullptr && size->right - size->left == 959 && size->bottom - size->top == 471;
            },
            [&] { dispatch(effEditIdle); }, [&] { dispatch(effEditClose); });
    }

    // A bank that carries a zoom of 150 % after its programs opens the editor at that size, and the
    // host is told so.
    void* chunk = nullptr;
    const auto chunkSize = dispatch(effGetChunk, 0, 0, &chunk);
    ASSERT_EQ(chunkSize, 165252 + 8); // the programs, then the selected program
    std::vector<char> zoomed(static_cast<const char*>(chunk), static_cast<const char*>(chunk) + chunkSize);
    for (char c : { 'Z', 'o', 'o', 'm', (char) 150, (char) 0, (char) 0, (char) 0 })
        zoomed.push_back(c);
    dispatch(effSetChunk, 0, (intptr_t) zoomed.size(), zoomed.data());
    const auto window = host.create();
    EXPECT_NE(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)), 0);
    ERect* zoomedRect = nullptr;
    dispatch(effEditGetRect, 0, 0, &zoomedRect);
    ASSERT_NE(zoomedRect, nullptr);
    // 959 x 471 at 150 % is 1438.5 x 706.5; JUCE's wrapper rounds it up to whole pixels.
    EXPECT_NEAR(zoomedRect->right - zoomedRect->left, 1439, 1);
    EXPECT_NEAR(zoomedRect->bottom - zoomedRect->top, 707, 1);
    dispatch(effEditClose);
    dispatch(effEditIdle);
    host.destroy(window);
    dispatch(effMainsChanged, 0, 0);
    dispatch(effClose);

    EXPECT_LT(growth, allowedGrowth) << "bytes grown over " << openings - 10 << " openings";
    std::cout << "MorvaneVst: " << growth / 1024 << " KiB grown over " << openings - 10 << " openings" << std::endl;
}

TEST(PluginEditor, MorvaneRtasOpensItsEditorIntoTheHostsWindowAHundredTimes)
{
    HostWindows host;
    ASSERT_TRUE(host.isOpen()) << "run under run_under_xvfb.sh";

    const auto root = juce::File::createTempFile("rtas-root");
    ASSERT_TRUE(root.createDirectory());
    const auto& d = RtasPlugIn::descriptor();
    void* plugIn = new RtasPlugIn(root);

    int32_t width = 0, height = 0;
    EXPECT_EQ(d.getEditorSize(plugIn, &width, &height), 1);
    EXPECT_EQ(width, 959);
    EXPECT_EQ(height, 471);
    static_cast<RtasPlugIn*>(plugIn)->getProcessor().setEditorZoom(150);
    EXPECT_EQ(d.getEditorSize(plugIn, &width, &height), 1);
    EXPECT_EQ(width, 1439);
    EXPECT_EQ(height, 707);
    static_cast<RtasPlugIn*>(plugIn)->getProcessor().setEditorZoom(100);
    EXPECT_EQ(d.openEditor(plugIn, nullptr), 0) << "no window, no editor";
    d.closeEditor(plugIn); // closing a closed editor does nothing

    d.prepare(plugIn, 44100.0, blockSize);
    long growth = 0;
    {
        std::vector<float> left(blockSize), right(blockSize);
        BusySession session([&](int32_t index, float value) { d.setParameter(plugIn, index, value); },
                            [&] {
                                const float* inputs[] = { left.data(), right.data() };
                                float* outputs[] = { left.data(), right.data() };
                                const MorvaneRtasTransport transport { 120.0, 0.0, 0.0, 1 };
                                d.process(plugIn, &transport, inputs, outputs, blockSize);
                            });
        growth = openAndClose(
            host, [&](Window window) { return d.openEditor(plugIn, reinterpret_cast<void*>(window)) == 1; },
            [&] { d.idleEditor(plugIn); }, [&] { d.closeEditor(plugIn); });
    }

    // An instance deleted with its editor open closes it.
    const auto window = host.create();
    EXPECT_EQ(d.openEditor(plugIn, reinterpret_cast<void*>(window)), 1);
    d.deletePlugIn(plugIn);
    host.destroy(window);
    root.deleteRecursively();

    EXPECT_LT(growth, allowedGrowth) << "bytes grown over " << openings - 10 << " openings";
    std::cout << "MorvaneRtas: " << growth / 1024 << " KiB grown over " << openings - 10 << " openings" << std::endl;
}
