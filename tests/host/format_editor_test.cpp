// The VST3 and LV2 builds as a host opens them through JUCE's plug-in hosting, compiled into this
// test alone: each reports an editor, opens it at 959 x 471 in a window on the display that
// run_under_xvfb.sh provides, and closes it; a click on "150%" with the real pointer (xdotool)
// makes the host's window 1439 x 707, and the zoom comes back with the saved state. The first
// program's wave shows before the host has processed any block. After a
// program change by every path a host has, and after a state load, the host shows the values
// the plug-in plays.

#include "HostedInstances.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// Last: its macros (None, Bool, Status, ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <vector>

namespace
{
namespace test = veld::test;

// Two copies of JUCE share this process's X connection, the host's and the plug-in's, and each
// puts its own X error handler in place and back again; one that ends up restoring Xlib's default
// would end the process on the first harmless error (a window already gone). A host's own
// handler, set again after each step, ignores them as JUCE's do.
int ignoreXError(Display*, XErrorEvent*) { return 0; }
void keepHostErrorHandler() { XSetErrorHandler(ignoreXError); }

void runMessageLoop(int slices)
{
    for (int slice = 0; slice < slices; ++slice)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        keepHostErrorHandler();
    }
}

void xdotool(const juce::String& arguments)
{
    juce::ChildProcess process;
    ASSERT_TRUE(process.start("xdotool " + arguments));
    while (process.isRunning())
        runMessageLoop(1);
    runMessageLoop(4);
}

// The instance's editor in a window of its own at (20, 20) on the screen, for as long as it lives,
// closed as a host closes it.
class ShownEditor
{
public:
    explicit ShownEditor(juce::AudioPluginInstance& instanceToUse, int slicesToSettle = 8)
        : instance(instanceToUse), editor(instance.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        keepHostErrorHandler();
        editor->addToDesktop(0);
        editor->setTopLeftPosition(20, 20);
        editor->setVisible(true);
        runMessageLoop(slicesToSettle);
    }

    ~ShownEditor()
    {
        if (editor == nullptr)
            return;
        editor->removeFromDesktop();
        instance.editorBeingDeleted(editor.get());
        editor.reset();
        keepHostErrorHandler();
    }

    juce::AudioPluginInstance& instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Clicks the zoom's "150%" segment (layout point 313, 456) and returns the size of the host's
// window afterwards. JUCE's LV2 host embeds the plug-in's own window a little later and drives its
// events from a timer, so a click that came too early is given again (picking 150 % twice is
// picking it once).
juce::Rectangle<int> sizeAfterPicking150(juce::AudioPluginInstance& instance)
{
    ShownEditor shown(instance, 20);
    if (shown.editor == nullptr)
        return {};
    for (int attempt = 0; attempt < 5 && shown.editor->getWidth() < 1000; ++attempt)
    {
        xdotool("mousemove 333 476 click 1");
        runMessageLoop(10);
    }
    return shown.editor->getLocalBounds();
}

juce::String vst3Bundle()
{
    // Morvane2.vst3/Contents/<architecture>/Morvane2.so
    return juce::File(VELD_VST3_MODULE).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
}

// The values of the named factory program, as a fresh instance saves them: what the plug-in plays
// after loading that program unchanged.
std::vector<float> factoryValues(const juce::String& programName)
{
    static const juce::MemoryBlock document = [] {
        juce::LV2PluginFormat format;
        auto fresh = test::createLv2Instance(format);
        return fresh != nullptr ? test::savedLv2Document(*fresh) : juce::MemoryBlock();
    }();
    return test::programValues(document, programName);
}

// Lets the message thread run a timer cycle or two and the host process a few blocks, as a host
// does between a change and the next look at its values.
void settle(juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer(2, test::hostedBlockSize);
    juce::MidiBuffer midi;
    for (int round = 0; round < 3; ++round)
    {
        runMessageLoop(1);
        buffer.clear();
        instance.processBlock(buffer, midi);
    }
}

// How many of the host's values differ from the ones the plug-in plays: as soon as the host's
// call returned (a VST3 host re-reads them before that), or once settled (an LV2 host learns them
// in the plug-in's next block).
int staleValues(juce::AudioPluginInstance& instance, const std::vector<float>& played, bool settleFirst = true)
{
    if (settleFirst)
        settle(instance);
    const auto parameters = test::parametersByIndex(instance);
    if (played.size() != (size_t) test::hostedParameterCount || parameters.size() != played.size())
        return -1;
    int stale = 0;
    for (const auto& [index, parameter] : parameters)
        if (std::abs(parameter->getValue() - played[(size_t) index]) > 1.0e-6f)
            ++stale;
    return stale;
}

// Parameters a user edits in the program before saving, with values no factory program has there:
// cutoff and resonance of filter 1, a modulation depth, the master volume and a wave point's Y.
const std::map<int, float> edits { { 0, 0.123f }, { 1, 0.234f }, { 14, 0.345f }, { 36, 0.456f }, { 85, 0.567f } };

std::vector<float> edited(std::vector<float> values)
{
    for (const auto& [index, value] : edits)
        if ((size_t) index < values.size())
            values[(size_t) index] = value;
    return values;
}

// A state saved by another instance at the named program, with the edits made by its host.
juce::MemoryBlock editedState(juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier, const juce::String& name)
{
    juce::MemoryBlock state;
    auto other = test::createInstance(format, fileOrIdentifier);
    if (other == nullptr)
        return state;
    other->setCurrentProgram(test::programNamed(*other, name));
    settle(*other);
    const auto parameters = test::parametersByIndex(*other);
    for (const auto& [index, value] : edits)
        if (parameters.count(index) != 0)
            parameters.at(index)->setValueNotifyingHost(value);
    settle(*other);
    other->getStateInformation(state);
    return state;
}

juce::Rectangle<int> openedSize(juce::AudioPluginInstance& instance)
{
    ShownEditor shown(instance);
    return shown.editor != nullptr ? shown.editor->getLocalBounds() : juce::Rectangle<int>();
}

// The screen's pixels in an area, as the user sees them, whatever window draws them.
juce::Image screenArea(juce::Rectangle<int> area)
{
    juce::Image picture(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return picture;
    if (XImage* grabbed = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                                    (unsigned) area.getHeight(), AllPlanes, ZPixmap))
    {
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel(grabbed, x, y);
                picture.setPixelAt(x, y, juce::Colour((juce::uint8) (pixel >> 16), (juce::uint8) (pixel >> 8), (juce::uint8) pixel));
            }
        XDestroyImage(grabbed);
    }
    XCloseDisplay(display);
    return picture;
}

// The share of pixels of two pictures of one size whose colour differs by more than a trace.
double differingShare(const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            differing += std::max({ std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                    std::abs(p.getBlue() - q.getBlue()) }) > 24;
        }
    return (double) differing / (double) (a.getWidth() * a.getHeight());
}

// Nothing of any window in the area: the host has not put the plug-in's window on the screen yet.
bool isBlank(const juce::Image& picture)
{
    const auto first = picture.getPixelAt(0, 0);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt(x, y) != first)
                return false;
    return true;
}

// The first program's drawn wave in an editor at (20, 20), as the approved picture of the editor
// shows it. False when the host had not shown the plug-in's window after 15 s: JUCE's LV2 host
// embeds it a little after the editor opens, and on a busy machine sometimes not at all in that
// opening; a window that is shown is always compared.
bool checkTheApprovedWave(const juce::String& format)
{
    const juce::Rectangle<int> waveArea(0, 20, 959, 190);
    const auto approved = juce::ImageFileFormat::loadFrom(juce::File(VELD_APPROVED_EDITOR)).getClippedImage(waveArea);
    if (! approved.isValid())
    {
        ADD_FAILURE() << "no approved picture at " << VELD_APPROVED_EDITOR;
        return true;
    }
    auto shown = screenArea(waveArea.translated(20, 20));
    auto share = differingShare(shown, approved);
    for (int wait = 0; wait < 300 && share >= 0.002; ++wait)
    {
        runMessageLoop(1);
        shown = screenArea(waveArea.translated(20, 20));
        share = differingShare(shown, approved);
    }
    if (share < 0.002)
        return true;
    if (isBlank(shown))
        return false;

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(format + "-wave-before-any-block.png");
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat().writeImageToStream(shown, stream);
    ADD_FAILURE() << format << ": the wave area differs from the approved picture in " << share * 100.0
                  << " % of its pixels; compare " << file.getFullPathName();
    return true;
}

void openAndClose(juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, fileOrIdentifier);
    ASSERT_FALSE(found.isEmpty()) << fileOrIdentifier;

    juce::String error;
    auto instance = format.createInstanceFromDescription(*found[0], 44100.0, 512, error);
    ASSERT_NE(instance, nullptr) << error;
    EXPECT_EQ(instance->getName(), "Morvane2");
    EXPECT_TRUE(instance->hasEditor());
    instance->prepareToPlay(44100.0, 512);

    // No block has been processed: the waves are drawn all the same.
    bool waveChecked = false;
    for (int opening = 0; opening < 3; ++opening)
    {
        ShownEditor shown(*instance);
        ASSERT_NE(shown.editor, nullptr);
        EXPECT_EQ(shown.editor->getWidth(), 959);
        EXPECT_EQ(shown.editor->getHeight(), 471);
        EXPECT_NE(shown.editor->getPeer(), nullptr);
        if (! waveChecked)
            waveChecked = checkTheApprovedWave(instance->getPluginDescription().pluginFormatName);
    }
    EXPECT_TRUE(waveChecked) << "the host never put the plug-in's window on the screen";

    // 959 x 471 at 150 %; JUCE's LV2 host rounds the other way by a pixel.
    const auto isZoomedSize = [](juce::Rectangle<int> size) {
        return std::abs(size.getWidth() - 1439) <= 1 && std::abs(size.getHeight() - 707) <= 1;
    };
    const auto picked = sizeAfterPicking150(*instance);
    EXPECT_TRUE(isZoomedSize(picked)) << picked.toString();
    juce::MemoryBlock state;
    instance->getStateInformation(state);
    auto reloaded = format.createInstanceFromDescription(*found[0], 44100.0, 512, error);
    ASSERT_NE(reloaded, nullptr) << error;
    reloaded->setStateInformation(state.getData(), (int) state.getSize());
    runMessageLoop(2);
    const auto reopened = openedSize(*reloaded);
    EXPECT_TRUE(isZoomedSize(reopened)) << reopened.toString();
    keepHostErrorHandler();
    instance->releaseResources();
}
} // namespace

TEST(FormatEditors, Vst3OpensItsEditor)
{
    ASSERT_TRUE(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty()) << "run under run_under_xvfb.sh";
    // The bundle: Morvane2.vst3/Contents/<architecture>/Morvane2.so
    const auto bundle = juce::File(VELD_VST3_MODULE).getParentDirectory().getParentDirectory().getParentDirectory();
    juce::VST3PluginFormat format;
    openAndClose(format, bundle.getFullPathName());
}

TEST(FormatEditors, Lv2OpensItsEditor)
{
    ASSERT_TRUE(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty()) << "run under run_under_xvfb.sh";
    // A host scans folders of bundles, then knows each plug-in by its URI.
    juce::LV2PluginFormat format;
    const auto folder = juce::File(VELD_LV2_BUNDLE).getParentDirectory();
    EXPECT_TRUE(format.searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), true, false)
                    .contains("urn:veldmark:morvane2"));
    openAndClose(format, "urn:veldmark:morvane2");
}

TEST(HostView, Vst3HostSeesTheProgramAfterEveryKindOfProgramChange)
{
    juce::VST3PluginFormat format;
    auto instance = test::createInstance(format, vst3Bundle());
    ASSERT_NE(instance, nullptr);

    // The host's program call.
    instance->setCurrentProgram(2);
    EXPECT_EQ(staleValues(*instance, factoryValues(instance->getProgramName(2)), false), 0);

    // The "Program" parameter, set as a host's generic editor or automation lane sets it.
    juce::AudioProcessorParameter* program = nullptr;
    for (auto* parameter : instance->getParameters())
        if (parameter->getName(64) == "Program")
            program = parameter;
    ASSERT_NE(program, nullptr);
    program->setValueNotifyingHost(5.0f / 31.0f);
    const auto fifth = instance->getProgramName(5);
    EXPECT_EQ(staleValues(*instance, factoryValues(fifth), false), 0);

    // A state saved with edits to the program playing.
    const auto state = editedState(format, vst3Bundle(), fifth);
    instance->setStateInformation(state.getData(), (int) state.getSize());
    EXPECT_EQ(staleValues(*instance, edited(factoryValues(fifth)), false), 0);
}

TEST(HostView, Lv2HostSeesThePresetAndTheLoadedState)
{
    juce::LV2PluginFormat format;
    auto instance = test::createLv2Instance(format);
    ASSERT_NE(instance, nullptr);

    const int tremolo = test::programNamed(*instance, "Tremolo");
    ASSERT_GE(tremolo, 0);
    instance->setCurrentProgram(tremolo);
    EXPECT_EQ(staleValues(*instance, factoryValues("Tremolo")), 0);

    const auto state = editedState(format, test::lv2Uri, "Tremolo");
    instance->setStateInformation(state.getData(), (int) state.getSize());
    EXPECT_EQ(staleValues(*instance, edited(factoryValues("Tremolo"))), 0);
}
