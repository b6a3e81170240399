/*
 * Swaps one component's cursor for none and back, remembering the cursor it replaced, and moves
 * the system pointer only when the component has a peer.
 */
#include "editor/Mouse.h"

namespace veld
{

Mouse::Mouse(juce::Component* ownerToUse) : owner(ownerToUse) {}

void Mouse::hideCursor()
{
    if (owner->getMouseCursor() == juce::MouseCursor::NoCursor)
        return;

    savedCursor = owner->getMouseCursor();
    owner->setMouseCursor(juce::MouseCursor::NoCursor);
    owner->updateMouseCursor();
}

void Mouse::showCursor()
{
    if (owner->getMouseCursor() != juce::MouseCursor::NoCursor)
        return;

    // A cursor hidden outside these calls comes back as the normal one.
    owner->setMouseCursor(savedCursor.value_or(juce::MouseCursor::NormalCursor));
    savedCursor.reset();
    owner->updateMouseCursor();
}

void Mouse::movePointerTo(juce::Point<int> screenPosition)
{
    if (owner->getPeer() != nullptr)
        juce::Desktop::setMousePosition(screenPosition);
}

} // namespace veld
