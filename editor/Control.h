#pragma once

#include "editor/ControlEditor.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace veld
{

// Every element of the editor that takes part in the event traffic. Its help text appears on the
// info line while the pointer is over it.
class Control : public juce::Component, public EventPoster, public EventResponder
{
public:
    Control(ControlEditor* editor, const juce::String& infoText);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    // Usable (true) or greyed out (false). Mouse input keeps working either way.
    virtual void setActive(bool active);

    const juce::String& getInfoText() const { return infoText; }

protected:
    juce::String infoText;
};

} // namespace veld
