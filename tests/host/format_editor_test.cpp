// The VST3 and LV2 builds as a host opens them through JUCE's plug-in hosting, compiled into this
// test alone: each reports an editor, opens it at 959 x 471 in a window on the display that
// run_under_xvfb.sh provides, and closes it.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// Last: its macros (None, Bool, Status, ...) would break the headers above.
#include <X11/Xlib.h>

namespace
{
// Two copies of JUCE share this process's X connection, the host's and the plug-in's, and each
// puts its own X error handler in place and back again; one that ends up restoring Xlib's default
// would end the process on the first harmless error (a window already gone). A host's own
// handler, set again after each step, ignores them as JUCE's do.
int ignoreXError(Display*, XErrorEvent*) { return 0; }
void keepHostErrorHandler() { XSetErrorHandler(ignoreXError); }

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

    for (int opening = 0; opening < 3; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        keepHostErrorHandler();
        editor->addToDesktop(0);
        editor->setVisible(true);
        keepHostErrorHandler();
        for (int slice = 0; slice < 8; ++slice)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
            keepHostErrorHandler();
        }
        EXPECT_EQ(editor->getWidth(), 959);
        EXPECT_EQ(editor->getHeight(), 471);
        EXPECT_NE(editor->getPeer(), nullptr);
        editor->removeFromDesktop();
        instance->editorBeingDeleted(editor.get());
        editor.reset();
        keepHostErrorHandler();
    }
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
