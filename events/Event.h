/*
 * Defines the events that dispatchers route: a base Event with a category and a code, and one
 * subclass per category that fixes the category and adds a payload. The code constants are grouped
 * by category, and a code means something only together with its category: 85 appears both as an
 * action and as a parameter code. Event has a virtual destructor, so a dispatcher can recover the
 * subclass from an Event reference with dynamic_cast.
 */
#pragma once

#include <cstdint>
#include <juce_core/juce_core.h>

namespace veld
{

enum EventCategory : int32_t
{
    actionCategory = 1,
    parameterCategory = 2,
    infoCategory = 3
};

// Codes of every event the product posts or handles, by category.
namespace ActionCode
{
    // These equal WaveZoom and WavePaste, the lowest and highest wave editor button codes listed
    // below.
    constexpr int32_t firstWaveEditorCommand = 11;
    constexpr int32_t lastWaveEditorCommand = 41;
    // The wave editor's buttons; of a pair, the second is the fine step that SHIFT selects.
    constexpr int32_t WaveZoom = 11;
    constexpr int32_t WaveGrid = 12;
    constexpr int32_t WaveInvertY = 14;
    constexpr int32_t WaveInvertX = 15;
    constexpr int32_t WaveShrinkToCenter = 16; // 16, 17
    constexpr int32_t WaveGrowFromCenter = 18; // 18, 19
    constexpr int32_t WaveShrinkToBottom = 20; // 20, 21
    constexpr int32_t WaveGrowFromBottom = 24; // 24, 25
    constexpr int32_t WaveMoveLeft = 26;       // 26, 27
    constexpr int32_t WaveMoveRight = 28;      // 28, 29
    constexpr int32_t WaveFlatBottom = 30;
    constexpr int32_t WaveFlatCenter = 31;
    constexpr int32_t WaveSine = 32;
    constexpr int32_t WaveSaw = 33;
    constexpr int32_t WaveSquare = 34;
    constexpr int32_t WavePulse = 35;
    constexpr int32_t WaveTriangle = 36;
    constexpr int32_t WaveRandomize = 37;
    constexpr int32_t WaveUndo = 38;
    constexpr int32_t WaveRedo = 39;
    constexpr int32_t WaveCopy = 40;
    constexpr int32_t WavePaste = 41;
    constexpr int32_t showLfo1Wave = 43; // 43 ... 46
    constexpr int32_t WaveUpdated = 51;
    constexpr int32_t ProcessingStopped = 53;
    constexpr int32_t ProcessingPrepared = 54;
    // Does not clash with ParameterCode::VisibleWaveChanged, because lookups key on the category
    // first.
    constexpr int32_t VisibleWaveRequest = 85;
}

namespace ParameterCode
{
    constexpr int32_t ShowWave = 52;
    constexpr int32_t ReservedParameter = 65; // the code of the reserved parameters, which post nothing
    constexpr int32_t WavePointChanged = 67;
    constexpr int32_t LfoWaveChanged = 68; // 68 ... 71 for LFO 1 ... 4
    constexpr int32_t VisibleWaveChanged = 85;
}

namespace InfoCode
{
    constexpr int32_t message = 1;
    // SplashClickArea posts hint with a text when the pointer enters and hintEnd with an empty
    // text when it leaves.
    constexpr int32_t hint = 2;
    constexpr int32_t hintEnd = 3;
    constexpr int32_t ProgramNameChanged = 5;
    constexpr int32_t StateLoaded = 6;
}

struct Event
{
    // The subclasses pass their own category; only code varies per instance.
    Event(int32_t categoryToUse, int32_t codeToUse) : category(categoryToUse), code(codeToUse) {}
    virtual ~Event() = default;

    int32_t category;
    int32_t code;
};

struct ActionEvent : Event
{
    // The default code 0 matches none of the constants above.
    explicit ActionEvent(int32_t codeToUse = 0) : Event(actionCategory, codeToUse) {}
};

struct ParameterEvent : Event
{
    // The value is an integer, not a float.
    explicit ParameterEvent(int32_t codeToUse = 0, int32_t indexToUse = 0, int32_t valueToUse = 0)
        : Event(parameterCategory, codeToUse), index(indexToUse), value(valueToUse)
    {
    }

    int32_t index;
    int32_t value;
    // The constructor never sets these; they stay zero unless assigned afterwards, and they travel
    // with each copy.
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
};

struct InfoEvent : Event
{
    explicit InfoEvent(int32_t codeToUse = 0, const juce::String& textToUse = {})
        : Event(infoCategory, codeToUse), text(textToUse)
    {
    }

    juce::String text; // shared by reference count when copied
};

} // namespace veld
