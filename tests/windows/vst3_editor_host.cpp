// The VST3 bundle's editor in JUCE's VST3 host, in a window of the host's at the top left corner of
// the screen, for a script to look at under Wine. ZOOM 200 is a host's content scale of 2, as a host on a
// screen of 192 dpi asks for.
//
// usage: veld_vst3_editor_host MODULE ZOOM FOLDER   (MODULE: the DLL inside the bundle)
//
// Writes FOLDER/ready once the editor has been open for a second and keeps it open until
// FOLDER/stop appears (two minutes at most).

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4 || (juce::String(argv[2]) != "100" && juce::String(argv[2]) != "200"))
    {
        std::fprintf(stderr, "usage: veld_vst3_editor_host MODULE 100|200 FOLDER\n");
        return 1;
    }
    const float scale = juce::String(argv[2]).getFloatValue() / 100.0f;
    const juce::File folder(argv[3]);

    juce::ScopedJuceInitialiser_GUI gui;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, argv[1]);
    juce::String error;
    auto instance = found.isEmpty() ? nullptr : format.createInstanceFromDescription(*found[0], 44100.0, 512, error);
    if (instance == nullptr)
    {
        std::fprintf(stderr, "veld_vst3_editor_host: no plug-in in %s %s\n", argv[1], error.toRawUTF8());
        return 1;
    }

    // A few blocks of silence, as a host plays before anyone opens the editor: the waves' display
    // tables are made on the audio thread.
    instance->prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> silence(2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        silence.clear();
        instance->processBlock(silence, midi);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::fprintf(stderr, "veld_vst3_editor_host: the plug-in opened no editor\n");
        return 1;
    }
    editor->setScaleFactor(scale);
    juce::Component window;
    window.setOpaque(true);
    window.addAndMakeVisible(*editor);
    window.setSize(editor->getWidth(), editor->getHeight());
    window.addToDesktop(0);
    window.setTopLeftPosition(0, 0);
    window.setVisible(true);

    const auto opened = juce::Time::getMillisecondCounter();
    bool ready = false;
    while (! folder.getChildFile("stop").exists() && juce::Time::getMillisecondCounter() - opened < 120000)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        // The editor's size follows the scale once the plug-in has answered it.
        if (window.getWidth() != editor->getWidth() || window.getHeight() != editor->getHeight())
            window.setSize(editor->getWidth(), editor->getHeight());
        if (! ready && juce::Time::getMillisecondCounter() - opened > 1000)
        {
            ready = true;
            folder.getChildFile("ready").create();
        }
    }

    window.removeChildComponent(editor.get());
    editor.reset();
    window.removeFromDesktop();
    instance.reset();
    return 0;
}
