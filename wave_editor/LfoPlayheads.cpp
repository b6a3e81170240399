/*
 * Draws a marker over the wave view for each LFO that plays the wave on show. follow() stores two
 * callbacks and starts the timer. Each tick, update() asks the callbacks for each LFO's wave and
 * position. It maps the position onto the drawn line with the view's pointOnLine, rounds it to
 * whole pixels, and repaints only the strips whose mark changed. paint() draws only from the
 * stored marks, so it never calls the source itself.
 */
#include "wave_editor/LfoPlayheads.h"

#include "editor/Colours.h"
#include "wave_editor/WaveComponent.h"

namespace veld
{

namespace
{
constexpr float dotRadius = 3.5f;
} // namespace

LfoPlayheads::LfoPlayheads(const WaveComponent& viewToFollow) : view(viewToFollow)
{
    setInterceptsMouseClicks(false, false);
}

LfoPlayheads::~LfoPlayheads() { stopTimer(); }

void LfoPlayheads::follow(Source sourceToUse)
{
    source = std::move(sourceToUse);
    startTimerHz(framesPerSecond);
}

juce::Rectangle<int> LfoPlayheads::stripOf(juce::Point<float> mark) const
{
    // Example: ceil(3.5) + 2 = 6, so the strip is 13 pixels wide, centred on the mark's column and
    // as tall as the component. That covers the dot, its outline and the vertical line.
    const int half = (int) std::ceil(dotRadius) + 2;
    return { (int) mark.x - half, 0, 2 * half + 1, getHeight() };
}

void LfoPlayheads::update()
{
    for (int lfo = 0; lfo < lfoCount; ++lfo)
    {
        std::optional<juce::Point<float>> mark;
        // A null position means follow() has not been called yet. A stopped view or a different
        // wave leaves the mark empty, which erases any mark drawn before.
        if (source.position != nullptr && ! view.isProcessingStopped() && source.wave(lfo) == view.getVisibleWave())
        {
            const float position = source.position(lfo);
            if (position >= 0.0f)
            {
                // Whole pixels, so that a mark that has not moved a pixel is not repainted.
                const auto point = view.pointOnLine(position);
                mark = juce::Point<float>(std::round(point.x), std::round(point.y));
            }
        }

        auto& drawn = marks[(size_t) lfo];
        // Optional comparison: both empty, or the same rounded point, means nothing to repaint.
        if (mark == drawn)
            continue;
        // A whole-pixel move or none: the strip of the old mark and that of the new one.
        if (drawn)
            repaint(stripOf(*drawn));
        if (mark)
            repaint(stripOf(*mark));
        // Stored after the repaint requests, so the next paint reads the new mark.
        drawn = mark;
    }
}

void LfoPlayheads::paint(juce::Graphics& g)
{
    const auto top = (float) view.getLineTop(), bottom = (float) view.getLineBottom();
    for (int lfo = 0; lfo < lfoCount; ++lfo)
    {
        const auto& mark = marks[(size_t) lfo];
        if (! mark)
            continue;
        const auto colour = Colours::lfo[lfo];
        g.setColour(colour.withAlpha(0.55f));
        // The x is already whole, so the cast drops nothing.
        g.drawVerticalLine((int) mark->x, top, bottom);
        g.setColour(colour);
        g.fillEllipse(mark->x - dotRadius, mark->y - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);
        g.setColour(juce::Colours::white);
        g.drawEllipse(mark->x - dotRadius, mark->y - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius, 1.0f);
    }
}

} // namespace veld
