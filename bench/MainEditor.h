#pragma once

namespace veld::bench
{

class Table;

// Section 8: the product's editor: opening it (construction and the first complete paint), the
// message thread's share of a core while it is open in a real window, idle and under heavy
// automation, and the memory it adds. Needs a display (run under tests/editor/run_under_xvfb.sh);
// without one the section says so.
void addMainEditorSection(Table& table);

} // namespace veld::bench
