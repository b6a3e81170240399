#pragma once

#include "editor/Control.h"

namespace veld
{

class AudioEditorBase;

// A control that shows or edits a parameter. It changes the parameter only through the editor,
// and shows a value only when the editor's update timer delivers it, so what it draws is always
// what the processor accepted.
class AudioControl : public Control
{
public:
    AudioControl(AudioEditorBase* editor, int parameterIndex, const juce::String& infoText);

    // Called by the editor's update timer for every change of a parameter the control is
    // registered under. Controls bound to one parameter just show the value.
    virtual void parameterChanged(int parameterIndex, float value);
    // Shows the normalised value.
    virtual void setValue(float value);

    int getParameterIndex() const { return parameterIndex; }

    void sendParameterValue(float value);
    void sendParameterValue(int index, float value);
    void beginParameterGesture();
    void beginParameterGesture(int index);
    void endParameterGesture();
    void endParameterGesture(int index);

protected:
    int parameterIndex;
    AudioEditorBase* editor;
};

} // namespace veld
