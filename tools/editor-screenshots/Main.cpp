// Draws the editor framework's controls, in their states, with the product's pictures and
// typeface, to PNG files: what a producer looks at to judge the controls before the main editor
// places them all. Usage: veld-editor-screenshots [folder] (default docs/editor-framework).

#include "editor/AudioEditorBase.h"
#include "editor/HorizontalSwitch.h"
#include "editor/Splash.h"
#include "processor/AudioProcessor.h"
#include <VeldResources.h>
#include "tools/SavePng.h"
#include <iostream>

using namespace veld;
using veld::tools::savePng;

namespace
{

juce::Image snapshot(juce::Component& component) { return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f); }

// Several pictures of one control side by side on the background's grey, 4 pixels apart.
juce::Image row(const std::vector<juce::Image>& images)
{
    int width = 4, height = 0;
    for (auto& image : images)
    {
        width += image.getWidth() + 4;
        height = juce::jmax(height, image.getHeight() + 8);
    }
    juce::Image result(juce::Image::ARGB, width, height, true);
    juce::Graphics g(result);
    g.fillAll(juce::Colour(0xFFD8D8D4));
    int x = 4;
    for (auto& image : images)
    {
        g.drawImageAt(image, x, 4);
        x += image.getWidth() + 4;
    }
    return result;
}

juce::String percentText(float v) { return juce::String((int) (v * 100.0f)) + "%"; }
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argc > 1 ? argv[1] : "docs/editor-framework");
    folder.createDirectory();

    AudioProcessor processor;
    AudioEditorBase editor(processor);
    auto parameter = [&](int index) -> const Parameter& { return *processor.getParameterObject(index); };

    // Filter 1: cutoff and pan knobs and the type menu; LFO 1's speed type menu; a "Show wave"
    // button; the visible-wave switch; the info line.
    auto* cutoff = editor.addKnobUnit(parameter(0), "Cutoff", 27, 270, percentText, false, {}, 0.5f);
    auto* pan = editor.addKnobUnit(parameter(38), "Pan", 145, 270, percentText, true, {}, 0.5f);
    auto* type = editor.addMenuControl(parameter(2), 170, 249, VeldResources::menu_filter_type_png,
                                       VeldResources::menu_filter_type_pngSize, 2, {});
    for (auto item : { "Off", "", "6dB LP", "6dB HP", "", "12dB LP", "12dB HP", "12dB BP", "12dB Peak", "12dB Notch", "",
                       "24dB LP", "24dB HP", "24dB BP" })
        if (juce::String(item).isEmpty())
            type->addSeparator();
        else
            type->addItem(item, type->getNumItems() + 1);
    auto* speedType = editor.addMenuControl(parameter(43), 293, 279, VeldResources::menu_speed_type_png,
                                            VeldResources::menu_speed_type_pngSize, 4, {});
    speedType->addItem("Beat", 1);
    speedType->addItem("Fixed", 2);
    auto* showWave = editor.addButtonControl(357, 253, VeldResources::button_show_wave_png,
                                             VeldResources::button_show_wave_pngSize, 43, 0, "Show current wave in waveform editor.");
    auto* visibleWave = new HorizontalSwitch(&editor, 34, {});
    editor.getBackgroundPanel().addAndMakeVisible(visibleWave);
    visibleWave->setTopLeftPosition(11, 26);
    editor.registerControl(34, visibleWave);
    editor.getInfoLabel().setBounds(598, 373, 283, 46);

    processor.setParameter(0, 0.72f);
    processor.setParameter(38, 0.3f);
    processor.setParameter(2, 5.0f / 11.0f);
    processor.setParameter(34, 0.65f);
    // What the processor queues into an editor it opens itself.
    for (int i = 0; i < processor.getParameterCount(); ++i)
        editor.queueParameterChange(i, processor.getParameter(i));
    editor.timerCallback();

    bool ok = savePng(snapshot(editor), folder.getChildFile("editor-framework.png"));

    // Knob units: active, greyed out, at both ends.
    std::vector<juce::Image> knobs;
    for (auto [unit, value, active] : { std::tuple { cutoff, 0.72f, true }, std::tuple { cutoff, 0.0f, true },
                                        std::tuple { cutoff, 1.0f, false }, std::tuple { pan, 0.3f, true },
                                        std::tuple { pan, 0.5f, true }, std::tuple { pan, 0.9f, false } })
    {
        unit->setValue(value);
        unit->setActive(active);
        knobs.push_back(snapshot(*unit));
    }
    ok &= savePng(row(knobs), folder.getChildFile("knob-units.png"));

    // Menus: normal, under the pointer, greyed out (four-frame strip), greyed out under the pointer.
    std::vector<juce::Image> menus { snapshot(*type) };
    auto* speed = dynamic_cast<Menu*>(speedType);
    const auto event = juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                        0.0f, speed, speed, juce::Time(), {}, juce::Time(), 1, false);
    speed->mouseEnter(event);
    menus.push_back(snapshot(*speed));
    speed->setActive(false);
    speed->mouseExit(event);
    menus.push_back(snapshot(*speed));
    speed->mouseEnter(event);
    menus.push_back(snapshot(*speed));
    ok &= savePng(row(menus), folder.getChildFile("menus.png"));

    // The button's three frames.
    std::vector<juce::Image> buttons;
    for (auto [over, down] : { std::pair { false, false }, std::pair { true, false }, std::pair { true, true } })
    {
        auto& button = showWave->getButton();
        juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g(image);
        button.paintButton(g, over, down);
        buttons.push_back(image);
    }
    ok &= savePng(row(buttons), folder.getChildFile("buttons.png"));

    ok &= savePng(snapshot(*visibleWave), folder.getChildFile("visible-wave-switch.png"));

    // The info line: its opening text, a short help text, and a long one during its scroll.
    std::vector<juce::Image> lines;
    auto& line = editor.getInfoLabel();
    lines.push_back(snapshot(line));
    line.setText("Show current wave in waveform editor.");
    lines.push_back(snapshot(line));
    line.setText("Generate random waveform. It will have the same number of points as the current waveform. "
                 "Decrease waveform's amplitude towards center line.\nSHIFT-click for more precise adjustments.");
    for (int tick = 0; tick < 80; ++tick)
        line.scrollStep();
    lines.push_back(snapshot(line));
    ok &= savePng(row(lines), folder.getChildFile("info-line.png"));

    // The about screen with its version line, and the logo that opens it, under the pointer.
    auto* about = new Splash(&editor, &editor.getBackgroundPanel(), VeldResources::about_png, VeldResources::about_pngSize);
    about->addUpdateLink(juce::String("Your current version is ") + AudioEditorBase::version + " | Check for updates",
                         Splash::updatePage(AudioEditorBase::version), 340);
    editor.addChildComponent(about);
    auto* logo = new SplashClickArea(&editor, about, {});
    editor.getBackgroundPanel().addAndMakeVisible(logo);
    logo->mouseEnter(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, logo, logo, juce::Time(), {}, juce::Time(), 1, false));
    ok &= savePng(snapshot(*logo), folder.getChildFile("logo-highlighted.png"));
    logo->mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                   0.0f, logo, logo, juce::Time(), {}, juce::Time(), 1, false));
    ok &= savePng(snapshot(editor), folder.getChildFile("about-screen.png"));

    return ok ? 0 : 1;
}
