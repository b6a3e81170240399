/*
 * Draws one frame of a knob strip: a track along the full travel, a coloured value arc, and a
 * shaded cap whose pointer marks the value. Everything is centred on (16.5, 16.5) in the 33 x 33
 * frame. drawKnobFrame turns the frame index into an angle, measured clockwise from the top, and
 * passes it to strokeArc and drawCap. The active flag picks the normal or the inactive palette
 * colours for every layer.
 */
#include "KnobArt.h"

#include "Palette.h"

namespace veld::artwork
{
namespace
{
constexpr float centre = 16.5f;
constexpr float arcRadius = 14.0f;
constexpr float arcThickness = 2.5f;
constexpr float capRadius = 10.0f;
// The travel: from the lower left (-135 degrees from the top) clockwise to the lower right.
constexpr float startAngle = -0.75f * juce::MathConstants<float>::pi;
constexpr float endAngle = 0.75f * juce::MathConstants<float>::pi;

void strokeArc(juce::Graphics& g, float from, float to, juce::Colour colour)
{
    // Zero-length arcs are skipped. This happens for unipolar frame 0 and for the bipolar middle
    // frame.
    if (std::abs(to - from) < 1.0e-4f)
        return;
    juce::Path arc;
    // jmin and jmax order the two angles, so a bipolar arc from the top back to a value left of it
    // still draws.
    arc.addCentredArc(centre, centre, arcRadius, arcRadius, 0.0f, juce::jmin(from, to), juce::jmax(from, to), true);
    g.setColour(colour);
    g.strokePath(arc, juce::PathStrokeType(arcThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void drawCap(juce::Graphics& g, bool active, float angle)
{
    const auto top = active ? palette::knobCapTop : palette::knobCapInactiveTop;
    const auto bottom = active ? palette::knobCapBottom : palette::knobCapInactiveBottom;
    const juce::Rectangle<float> cap(centre - capRadius, centre - capRadius, 2 * capRadius, 2 * capRadius);

    // Cast shadow below, then the skirt and a slightly smaller, lighter face.
    g.setColour(juce::Colour(active ? 0x30000000u : 0x1C000000u));
    // The shadow is the cap moved 1.2 pixels down and grown by 0.6 pixels, so it shows mostly
    // below the cap.
    g.fillEllipse(cap.translated(0.0f, 1.2f).expanded(0.6f));
    g.setGradientFill(juce::ColourGradient::vertical(top, cap.getY(), bottom, cap.getBottom()));
    g.fillEllipse(cap);

    const auto face = cap.reduced(2.0f);
    // The face starts at 65 percent of the bottom colour and ends at 75 percent of the top colour,
    // so it shades the opposite way to the skirt around it.
    g.setGradientFill(juce::ColourGradient::vertical(bottom.interpolatedWith(top, 0.35f), face.getY(), top.interpolatedWith(bottom, 0.25f),
                                                     face.getBottom()));
    g.fillEllipse(face);

    // Rim light from above.
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(active ? 0x70FFFFFFu : 0x90FFFFFFu), cap.getY(),
                                                     juce::Colour(0x00FFFFFFu), centre + 2.0f));
    // The rim gradient is clear from 2 pixels below the centre, so only the upper part of the ring
    // is lit.
    g.drawEllipse(cap.reduced(0.5f), 1.0f);

    // The pointer: a short bar from near the centre to the face's edge.
    const auto direction = juce::Point<float>(std::sin(angle), -std::cos(angle));
    const juce::Point<float> middle(centre, centre);
    juce::Path pointer;
    // The pointer runs from 3.5 to 8 pixels out from the centre, inside the 10-pixel cap.
    pointer.startNewSubPath(middle + direction * 3.5f);
    pointer.lineTo(middle + direction * (capRadius - 2.0f));
    g.setColour(active ? palette::knobPointer : palette::knobPointerInactive);
    g.strokePath(pointer, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void drawKnobFrame(juce::Graphics& g, KnobStyle style, bool active, int frame, int frameCount)
{
    // frameCount must be at least 2. With 101 frames, frame 50 gives position 0.5 and an angle of
    // 0, straight up.
    const float position = (float) frame / (float) (frameCount - 1);
    const float angle = startAngle + position * (endAngle - startAngle);

    strokeArc(g, startAngle, endAngle, active ? palette::knobTrack : palette::knobTrackInactive);
    // Bipolar arcs grow from angle 0, the top, toward the value on either side.
    const float origin = style == KnobStyle::unipolar ? startAngle : 0.0f;
    strokeArc(g, origin, angle, active ? palette::accent : palette::accentInactive);

    drawCap(g, active, angle);
}
} // namespace veld::artwork
