#pragma once

#include <array>
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

namespace veld
{

class WaveComponent;

// The LFOs' play positions over the wave view: for each LFO that plays the wave shown while the
// host's transport runs, a thin vertical line and a dot on the wave line where the LFO is, in the
// LFO's colour (Colours::lfo, the same as the mark beside its section on the panel). It looks at most 30 times a
// second and repaints only the strips that moved; it never takes the pointer.
class LfoPlayheads : public juce::Component, private juce::Timer
{
public:
    static constexpr int lfoCount = 4;
    static constexpr int framesPerSecond = 30;

    // Where each LFO is: the position 0 ... 1 of its period, negative while it does not play; and
    // which wave 0 ... 9 it plays, -1 for none.
    struct Source
    {
        std::function<float(int lfo)> position;
        std::function<int(int lfo)> wave;
    };

    explicit LfoPlayheads(const WaveComponent& view);
    ~LfoPlayheads() override;

    // Starts following the LFOs.
    void follow(Source source);

    // Reads the positions and repaints what moved; the timer calls it.
    void update();

    // Where LFO `lfo`'s dot is drawn, if it is.
    std::optional<juce::Point<float>> markOf(int lfo) const { return marks[(size_t) lfo]; }

    void paint(juce::Graphics& g) override;

private:
    void timerCallback() override { update(); }
    juce::Rectangle<int> stripOf(juce::Point<float> mark) const;

    const WaveComponent& view;
    Source source;
    std::array<std::optional<juce::Point<float>>, lfoCount> marks;
};

} // namespace veld
