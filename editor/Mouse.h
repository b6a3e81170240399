#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

namespace veld
{

// Hides the pointer over one component while a value is dragged, restores it afterwards, and puts
// the pointer back where a drag started.
class Mouse
{
public:
    explicit Mouse(juce::Component* owner);
    virtual ~Mouse() = default;

    // Remembers the cursor in use only if it is not hidden already, so that hiding twice and
    // showing once gives back the cursor from before the first call.
    void hideCursor();
    void showCursor();

    // Moves the system pointer. Only a component in a real window has a pointer over it; a
    // component that is not on the desktop (drawn off screen, in a test) leaves it alone.
    virtual void movePointerTo(juce::Point<int> screenPosition);

private:
    juce::Component* owner;
    std::optional<juce::MouseCursor> savedCursor;
};

} // namespace veld
