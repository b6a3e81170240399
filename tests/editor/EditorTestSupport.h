#pragma once

// What the editor's tests share: a small editor on a real processor that records what its
// controls ask for, picture strips made on the spot, synthetic mouse events and ticks.

#include "editor/AudioEditorBase.h"
#include "editor/Artwork.h"
#include "tests/TestProcessor.h"
#include <gtest/gtest.h>
#include <deque>
#include <vector>

namespace veld::test
{

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

// An editor with no layout of its own: tests place controls on it. It records every request a
// control makes and passes it on to the processor.
class BareEditor : public AudioEditorBase
{
public:
    struct Request
    {
        enum Kind
        {
            begin,
            set,
            end
        } kind;
        int index;
        float value;

        bool operator==(const Request& other) const
        {
            return kind == other.kind && index == other.index && value == other.value;
        }
    };

    explicit BareEditor(AudioProcessorBase& processor) : AudioEditorBase(processor) {}

    void setParameterFromEditor(int index, float value) override
    {
        requests.push_back({ Request::set, index, value });
        AudioEditorBase::setParameterFromEditor(index, value);
    }
    void beginParameterGesture(int index) override
    {
        requests.push_back({ Request::begin, index, 0.0f });
        AudioEditorBase::beginParameterGesture(index);
    }
    void endParameterGesture(int index) override
    {
        requests.push_back({ Request::end, index, 0.0f });
        AudioEditorBase::endParameterGesture(index);
    }

    std::vector<float> sentValues() const
    {
        std::vector<float> values;
        for (auto& request : requests)
            if (request.kind == Request::set)
                values.push_back(request.value);
        return values;
    }

    // Delivers the queued events to the editor's responders, as the dispatcher's timer does.
    void deliverEvents() { getEditorDispatcher()->timerCallback(); }

    std::vector<Request> requests;
};

// Shows every value it is given, in order.
class RecordingControl : public AudioControl
{
public:
    RecordingControl(AudioEditorBase* editor, int index) : AudioControl(editor, index, {}) {}
    void setValue(float value) override { shown.push_back(value); }
    std::vector<float> shown;
};

// A processor whose editor is a BareEditor; the processor queues its values into it on opening.
class EditorTestProcessor : public TestProcessor
{
public:
    juce::AudioProcessorEditor* createProductEditor() override { return new BareEditor(*this); }
};

// Opens the processor's editor as a host does and closes it again when it goes.
template <typename Editor>
class OpenEditor
{
public:
    explicit OpenEditor(juce::AudioProcessor& processorToUse) : processor(processorToUse)
    {
        editor = dynamic_cast<Editor*>(processor.createEditorIfNeeded());
    }

    ~OpenEditor()
    {
        processor.editorBeingDeleted(editor);
        delete editor;
    }

    Editor* operator->() const { return editor; }
    Editor& operator*() const { return *editor; }

    juce::AudioProcessor& processor;
    Editor* editor = nullptr;
};

// A picture strip of frameCount frames, each filled with its own colour (frameColour), stacked
// vertically or side by side, as PNG bytes.
inline juce::Colour frameColour(int frame) { return juce::Colour::fromHSV((float) frame / 128.0f, 1.0f, 1.0f, 1.0f).withAlpha(1.0f); }

// The bytes stay for the whole run: JUCE's image cache knows pictures by their address, which a
// later strip must therefore never reuse.
inline Artwork::Data makeStrip(int frameWidth, int frameHeight, int frameCount, bool sideBySide = false)
{
    const int width = sideBySide ? frameWidth * frameCount : frameWidth;
    const int height = sideBySide ? frameHeight : frameHeight * frameCount;
    juce::Image image(juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g(image);
        for (int frame = 0; frame < frameCount; ++frame)
        {
            g.setColour(frameColour(frame));
            if (sideBySide)
                g.fillRect(frame * frameWidth, 0, frameWidth, frameHeight);
            else
                g.fillRect(0, frame * frameHeight, frameWidth, frameHeight);
        }
    }
    static std::deque<juce::MemoryBlock> strips;
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    strips.push_back(stream.getMemoryBlock());
    return { strips.back().getData(), (int) strips.back().getSize() };
}

// The frame a component shows, from the colour of its pixel (x, y); -1 if no frame's colour.
inline int shownFrame(juce::Component& component, int frameCount, int x = 1, int y = 1)
{
    const auto snapshot = component.createComponentSnapshot(component.getLocalBounds(), false, 1.0f);
    const auto pixel = snapshot.getPixelAt(x, y);
    for (int frame = 0; frame < frameCount; ++frame)
        if (pixel == frameColour(frame))
            return frame;
    return -1;
}

// A mouse event as JUCE would deliver it to component at a local position.
inline juce::MouseEvent mouseAt(juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods = {})
{
    const auto p = position.toFloat();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1,
                            false);
}

// Sets what JUCE reports as the keys and buttons held now, for the length of a scope.
class HeldModifiers
{
public:
    explicit HeldModifiers(juce::ModifierKeys mods) : previous(juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = mods;
    }
    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = previous; }

private:
    juce::ModifierKeys previous;
};

// How far two pictures of the same size are apart: the share of pixels whose colour differs by
// more than a trace in any channel.
inline double differingShare(const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const int distance = juce::jmax(std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                            std::abs(p.getBlue() - q.getBlue()));
            differing += distance > 24 ? 1 : 0;
        }
    return (double) differing / (double) (a.getWidth() * a.getHeight());
}

// Runs the message loop, and with it every timer, for a while.
inline void runMessageLoop(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

} // namespace veld::test
