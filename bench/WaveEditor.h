#pragma once

namespace veld::bench
{

class Table;

// Section 7: the wave editor on the message thread: one paint of the view, a preset and a
// transform from the button's action to the processor holding every value and to the repaint,
// and what the undo history costs per step.
void addWaveEditorSection(Table& table);

} // namespace veld::bench
