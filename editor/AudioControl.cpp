/*
 * Forwards a control's parameter edits and gesture begin and end calls to its editor, by default
 * for the control's own parameter index. Delivered changes go to setValue, which does nothing
 * unless a subclass overrides it.
 */
#include "editor/AudioControl.h"
#include "editor/AudioEditorBase.h"

namespace veld
{

AudioControl::AudioControl(AudioEditorBase* editorToUse, int parameterIndexToUse, const juce::String& infoTextToUse)
    : Control(editorToUse, infoTextToUse), parameterIndex(parameterIndexToUse), editor(editorToUse)
{
}

void AudioControl::parameterChanged(int, float value) { setValue(value); }
// Empty default, so controls that display nothing need not override it.
void AudioControl::setValue(float) {}

void AudioControl::sendParameterValue(float value) { sendParameterValue(parameterIndex, value); }
void AudioControl::sendParameterValue(int index, float value) { editor->setParameterFromEditor(index, value); }
void AudioControl::beginParameterGesture() { beginParameterGesture(parameterIndex); }
void AudioControl::beginParameterGesture(int index) { editor->beginParameterGesture(index); }
void AudioControl::endParameterGesture() { endParameterGesture(parameterIndex); }
void AudioControl::endParameterGesture(int index) { editor->endParameterGesture(index); }

} // namespace veld
