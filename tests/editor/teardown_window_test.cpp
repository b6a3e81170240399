// The product's editor closed by its host right after an interaction, in a real window on the
// display that run_under_xvfb.sh provides. A click leaves the keyboard focus on one of the editor's
// controls; a host that closes the editor before its own window takes the focus back deletes the
// editor with that control still focused.

#include "EditorTestSupport.h"
#include "ProductEditorSupport.h"
#include "editor/ButtonControl.h"

using namespace veld;
using namespace veld::test;

namespace
{
// Sits first on the background panel, so it goes last of the controls there, and notes where the
// keyboard focus is at that moment.
class FocusWitness : public juce::Component
{
public:
    explicit FocusWitness(juce::Component*& focusedToUse) : focused(focusedToUse) {}
    ~FocusWitness() override { focused = juce::Component::getCurrentlyFocusedComponent(); }

private:
    juce::Component*& focused;
};
} // namespace

// While the editor is taken apart, JUCE would hand the focus of each deleted control on to the
// next one and at last to the half-destroyed editor, whose accessibility handler it then makes
// anew for what is left of the object. The editor lets go of the focus before anything of it goes.
TEST(EditorTeardown, AFocusedControlTakesTheFocusAlongInsteadOfHandingItToWhatIsBeingDeleted)
{
    ProductWithItsEditor processor;
    processor.playBlocks(2);
    juce::Component* focusedWhileDeleting = nullptr;
    // The host's window holds the editor until the editor is gone, as JUCE's LV2 and VST3 wrappers
    // hold it.
    juce::Component window;
    window.setSize(959, 471);
    window.addToDesktop(0);
    window.setVisible(true);
    {
        OpenEditor<AudioEditor> editor(processor);
        window.addAndMakeVisible(*editor);
        runMessageLoop(300);

        editor->getBackgroundPanel().addChildComponent(new FocusWitness(focusedWhileDeleting), 0);
        auto& button = editor->getShowWaveButton(1)->getButton();
        button.grabKeyboardFocus();
        runMessageLoop(100);
        ASSERT_TRUE(button.hasKeyboardFocus(false)) << "the window did not get the display's focus";
    }
    EXPECT_EQ(focusedWhileDeleting, nullptr);
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
}
