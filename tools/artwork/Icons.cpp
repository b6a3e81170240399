/*
 * Draws the line icons for the 18 x 18 buttons and lists them under their image names. Each
 * painter draws around the button's centre (9, 9) in the one colour it is given. They share a few
 * helpers: stroke for round-ended lines, strokeSharp for waveforms with corners, polyline and
 * arrow for building paths, and two dashed rules for axes. buttonIcons returns a list held in a
 * function-local static, built on the first call. Its order sets the order in which the catalogue
 * emits the button strips.
 */
#include "Icons.h"

namespace veld::artwork
{
namespace
{
using P = juce::Point<float>;

// Lines are 1.5 pixels wide unless the caller passes a width. Both joins and ends are rounded.
void stroke(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width = 1.5f)
{
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Waveforms with corners keep them sharp, so a saw does not read as a letter.
void strokeSharp(juce::Graphics& g, const juce::Path& path, juce::Colour colour)
{
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(1.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::square));
}

// The first point starts the sub-path and each later point adds a segment. An empty list gives an
// empty path.
juce::Path polyline(std::initializer_list<P> points)
{
    juce::Path path;
    bool first = true;
    for (const auto& p : points)
    {
        if (first)
            path.startNewSubPath(p);
        else
            path.lineTo(p);
        first = false;
    }
    return path;
}

// A shaft from tail to tip with two barbs at the tip.
juce::Path arrow(P tail, P tip, float barb = 2.75f)
{
    auto path = polyline({ tail, tip });
    // back is the unit vector from the tip toward the tail. Tail and tip must differ, because the
    // distance between them is the divisor.
    const auto back = (tail - tip) / tail.getDistanceFrom(tip);
    // side is back turned a quarter turn, across the shaft.
    const P side(-back.y, back.x);
    // back plus or minus side has length √2, so the factor 0.7071 makes each barb `barb` pixels
    // long (2.75 by default) at 45 degrees to the shaft.
    path.startNewSubPath(tip + (back + side) * barb * 0.7071f);
    path.lineTo(tip);
    path.lineTo(tip + (back - side) * barb * 0.7071f);
    return path;
}

void dashedHorizontal(juce::Graphics& g, float y, float x0, float x1, juce::Colour colour)
{
    g.setColour(colour.withMultipliedAlpha(0.55f));
    // Dashes are 1.5 pixels long every 3 pixels at 55 percent alpha. From 2.5 to 15.5 that gives
    // five dashes, starting at 2.5, 5.5, 8.5, 11.5 and 14.5.
    for (float x = x0; x < x1; x += 3.0f)
        g.fillRect(juce::Rectangle<float>(x, y - 0.5f, 1.5f, 1.0f));
}

void dashedVertical(juce::Graphics& g, float x, float y0, float y1, juce::Colour colour)
{
    g.setColour(colour.withMultipliedAlpha(0.55f));
    for (float y = y0; y < y1; y += 3.0f)
        g.fillRect(juce::Rectangle<float>(x - 0.5f, y, 1.0f, 1.5f));
}

void showWave(juce::Graphics& g, juce::Colour c)
{
    juce::Path eye;
    // Two quadratic curves, pulled up to y 2.5 and down to y 15.5, make an almond from x 3 to x
    // 15. The pupil has a diameter of 4.2 and is centred on (9, 9).
    eye.startNewSubPath(3.0f, 9.0f);
    eye.quadraticTo(9.0f, 2.5f, 15.0f, 9.0f);
    eye.quadraticTo(9.0f, 15.5f, 3.0f, 9.0f);
    eye.closeSubPath();
    stroke(g, eye, c);
    g.setColour(c);
    g.fillEllipse(6.9f, 6.9f, 4.2f, 4.2f);
}

void zoom(juce::Graphics& g, juce::Colour c)
{
    juce::Path lens;
    // The lens is a circle of radius 3.75 centred on (7.5, 7.5). The handle starts just past its
    // lower right edge, and the plus sign sits at the lens's centre.
    lens.addEllipse(3.75f, 3.75f, 7.5f, 7.5f);
    stroke(g, lens, c);
    stroke(g, polyline({ { 10.4f, 10.4f }, { 14.25f, 14.25f } }), c, 2.0f);
    stroke(g, polyline({ { 5.9f, 7.5f }, { 9.1f, 7.5f } }), c, 1.25f);
    stroke(g, polyline({ { 7.5f, 5.9f }, { 7.5f, 9.1f } }), c, 1.25f);
}

void grid(juce::Graphics& g, juce::Colour c)
{
    juce::Path frame;
    frame.addRoundedRectangle(3.75f, 3.75f, 10.5f, 10.5f, 1.5f);
    stroke(g, frame, c);
    g.setColour(c);
    // The two lines each way fall at 7.25 and 10.75, splitting the 10.5-pixel frame from 3.75 into
    // thirds of 3.5.
    for (float at : { 7.25f, 10.75f })
    {
        g.fillRect(juce::Rectangle<float>(at - 0.5f, 4.0f, 1.0f, 10.0f));
        g.fillRect(juce::Rectangle<float>(4.0f, at - 0.5f, 10.0f, 1.0f));
    }
}

// Mirroring: the solid shape and its outlined reflection across a dashed axis.
void invertY(juce::Graphics& g, juce::Colour c)
{
    dashedHorizontal(g, 9.0f, 2.5f, 15.5f, c);
    // The upper triangle is filled and also stroked one pixel wide, which rounds its corners. Its
    // reflection below the axis is only outlined.
    juce::Path upper = polyline({ { 4.5f, 7.25f }, { 9.0f, 3.25f }, { 13.5f, 7.25f } });
    upper.closeSubPath();
    g.setColour(c);
    g.fillPath(upper);
    stroke(g, upper, c, 1.0f);
    juce::Path lower = polyline({ { 4.5f, 10.75f }, { 9.0f, 14.75f }, { 13.5f, 10.75f } });
    lower.closeSubPath();
    stroke(g, lower, c, 1.25f);
}

void invertX(juce::Graphics& g, juce::Colour c)
{
    dashedVertical(g, 9.0f, 2.5f, 15.5f, c);
    juce::Path left = polyline({ { 7.25f, 4.5f }, { 3.25f, 9.0f }, { 7.25f, 13.5f } });
    left.closeSubPath();
    g.setColour(c);
    g.fillPath(left);
    stroke(g, left, c, 1.0f);
    juce::Path right = polyline({ { 10.75f, 4.5f }, { 14.75f, 9.0f }, { 10.75f, 13.5f } });
    right.closeSubPath();
    stroke(g, right, c, 1.25f);
}

void shrinkToCenter(juce::Graphics& g, juce::Colour c)
{
    stroke(g, polyline({ { 3.0f, 9.0f }, { 15.0f, 9.0f } }), c);
    // The two arrows point in toward the centre line at y 9. growFromCenter draws the same arrows
    // pointing outward.
    stroke(g, arrow({ 9.0f, 2.75f }, { 9.0f, 6.5f }, 2.5f), c);
    stroke(g, arrow({ 9.0f, 15.25f }, { 9.0f, 11.5f }, 2.5f), c);
}

void growFromCenter(juce::Graphics& g, juce::Colour c)
{
    stroke(g, polyline({ { 3.0f, 9.0f }, { 15.0f, 9.0f } }), c);
    stroke(g, arrow({ 9.0f, 6.75f }, { 9.0f, 2.75f }, 2.5f), c);
    stroke(g, arrow({ 9.0f, 11.25f }, { 9.0f, 15.25f }, 2.5f), c);
}

void shrinkToBottom(juce::Graphics& g, juce::Colour c)
{
    stroke(g, polyline({ { 3.0f, 14.5f }, { 15.0f, 14.5f } }), c);
    stroke(g, arrow({ 9.0f, 3.0f }, { 9.0f, 11.75f }), c);
}

void growFromBottom(juce::Graphics& g, juce::Colour c)
{
    stroke(g, polyline({ { 3.0f, 14.5f }, { 15.0f, 14.5f } }), c);
    stroke(g, arrow({ 9.0f, 12.0f }, { 9.0f, 3.25f }), c);
}

void moveLeft(juce::Graphics& g, juce::Colour c)
{
    stroke(g, polyline({ { 14.75f, 4.5f }, { 14.75f, 13.5f } }), c);
    stroke(g, arrow({ 12.0f, 9.0f }, { 3.25f, 9.0f }), c);
}

void moveRight(juce::Graphics& g, juce::Colour c)
{
    stroke(g, polyline({ { 3.25f, 4.5f }, { 3.25f, 13.5f } }), c);
    stroke(g, arrow({ 6.0f, 9.0f }, { 14.75f, 9.0f }), c);
}

void flatBottom(juce::Graphics& g, juce::Colour c)
{
    dashedHorizontal(g, 9.0f, 3.0f, 15.0f, c);
    stroke(g, polyline({ { 3.0f, 14.0f }, { 15.0f, 14.0f } }), c, 1.75f);
}

void flatCenter(juce::Graphics& g, juce::Colour c)
{
    dashedHorizontal(g, 14.0f, 3.0f, 15.0f, c);
    stroke(g, polyline({ { 3.0f, 9.0f }, { 15.0f, 9.0f } }), c, 1.75f);
}

void sine(juce::Graphics& g, juce::Colour c)
{
    juce::Path wave;
    // 49 points cover one full period from x 2.75 to x 15.25 with an amplitude of 4.75. The minus
    // sign makes the first half rise, because screen y grows downward.
    for (int i = 0; i <= 48; ++i)
    {
        const float x = 2.75f + 12.5f * (float) i / 48.0f;
        const float y = 9.0f - 4.75f * std::sin(juce::MathConstants<float>::twoPi * (float) i / 48.0f);
        if (i == 0)
            wave.startNewSubPath(x, y);
        else
            wave.lineTo(x, y);
    }
    stroke(g, wave, c);
}

void saw(juce::Graphics& g, juce::Colour c)
{
    // The saw rises to the middle, drops straight down at x 9, then rises again back to the centre
    // line.
    strokeSharp(g, polyline({ { 2.75f, 9.0f }, { 9.0f, 4.5f }, { 9.0f, 13.5f }, { 15.25f, 9.0f } }), c);
}

void square(juce::Graphics& g, juce::Colour c)
{
    strokeSharp(g, polyline({ { 2.75f, 13.5f }, { 2.75f, 4.5f }, { 9.0f, 4.5f }, { 9.0f, 13.5f }, { 15.25f, 13.5f }, { 15.25f, 4.5f } }), c);
}

void pulse(juce::Graphics& g, juce::Colour c)
{
    // The pulse stays high for only 3 pixels, against the square's 6.25, to tell the two apart.
    strokeSharp(g, polyline({ { 2.75f, 13.5f }, { 2.75f, 4.5f }, { 5.75f, 4.5f }, { 5.75f, 13.5f }, { 15.25f, 13.5f }, { 15.25f, 4.5f } }), c);
}

void triangle(juce::Graphics& g, juce::Colour c)
{
    strokeSharp(g, polyline({ { 2.75f, 9.0f }, { 5.875f, 4.5f }, { 12.125f, 13.5f }, { 15.25f, 9.0f } }), c);
}

void randomize(juce::Graphics& g, juce::Colour c)
{
    juce::Path die;
    die.addRoundedRectangle(3.25f, 3.25f, 11.5f, 11.5f, 2.25f);
    stroke(g, die, c);
    g.setColour(c);
    // Three pips on the diagonal plus the other two corners make the die's five.
    for (float at : { 6.4f, 9.0f, 11.6f })
        g.fillEllipse(at - 1.15f, at - 1.15f, 2.3f, 2.3f);
    g.fillEllipse(11.6f - 1.15f, 6.4f - 1.15f, 2.3f, 2.3f);
    g.fillEllipse(6.4f - 1.15f, 11.6f - 1.15f, 2.3f, 2.3f);
}

juce::Path turnArrow()
{
    // A hook that starts low on the right and turns back to the left.
    juce::Path path;
    // The curve ends at (9.5, 6.25), and a straight run carries on to the tip at (3.75, 6.25). The
    // head is its own sub-path through that tip.
    path.startNewSubPath(13.0f, 14.0f);
    path.cubicTo(15.5f, 10.5f, 14.5f, 6.25f, 9.5f, 6.25f);
    path.lineTo(3.75f, 6.25f);
    path.startNewSubPath(6.75f, 3.25f);
    path.lineTo(3.75f, 6.25f);
    path.lineTo(6.75f, 9.25f);
    return path;
}

void undo(juce::Graphics& g, juce::Colour c)
{
    stroke(g, turnArrow(), c);
}

void redo(juce::Graphics& g, juce::Colour c)
{
    auto path = turnArrow();
    // Scaling x by -1 about x = 9 mirrors the undo hook, so the redo arrow points right.
    path.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, 9.0f, 0.0f));
    stroke(g, path, c);
}

void copy(juce::Graphics& g, juce::Colour c)
{
    // The back sheet is only an open outline, stopping short of the front sheet so that it reads
    // as lying behind it.
    stroke(g, polyline({ { 6.75f, 5.5f }, { 6.75f, 3.25f }, { 14.75f, 3.25f }, { 14.75f, 11.25f }, { 12.5f, 11.25f } }), c);
    juce::Path front;
    front.addRoundedRectangle(3.25f, 6.75f, 8.0f, 8.0f, 1.0f);
    stroke(g, front, c);
}

void paste(juce::Graphics& g, juce::Colour c)
{
    juce::Path board;
    board.addRoundedRectangle(3.75f, 4.25f, 10.5f, 10.75f, 1.5f);
    stroke(g, board, c);
    g.setColour(c);
    // A filled clip tab overlaps the board's top edge, and two bars stand for the pasted lines.
    g.fillRoundedRectangle(6.25f, 2.5f, 5.5f, 3.25f, 1.0f);
    g.fillRect(juce::Rectangle<float>(6.5f, 8.5f, 5.0f, 1.0f));
    g.fillRect(juce::Rectangle<float>(6.5f, 11.0f, 5.0f, 1.0f));
}
} // namespace

const std::vector<ButtonIcon>& buttonIcons()
{
    // Each name becomes button_<name>.png. The list is built once and returned by reference on
    // every call.
    static const std::vector<ButtonIcon> icons {
        { "show_wave", showWave },
        { "wave_zoom", zoom },
        { "wave_grid", grid },
        { "wave_invert_y", invertY },
        { "wave_invert_x", invertX },
        { "wave_shrink_to_center", shrinkToCenter },
        { "wave_grow_from_center", growFromCenter },
        { "wave_shrink_to_bottom", shrinkToBottom },
        { "wave_grow_from_bottom", growFromBottom },
        { "wave_move_left", moveLeft },
        { "wave_move_right", moveRight },
        { "wave_flat_bottom", flatBottom },
        { "wave_flat_center", flatCenter },
        { "wave_sine", sine },
        { "wave_saw", saw },
        { "wave_square", square },
        { "wave_pulse", pulse },
        { "wave_triangle", triangle },
        { "wave_randomize", randomize },
        { "wave_undo", undo },
        { "wave_redo", redo },
        { "wave_copy", copy },
        { "wave_paste", paste },
    };
    return icons;
}
} // namespace veld::artwork
