#pragma once

#include "wave_editor/WaveOperations.h"
#include <optional>
#include <vector>

namespace veld
{

// One wave's undo and redo lists. A recording is added only when the wave differs from the newest
// one, so recording before and after every edit makes each edit one step, and a change made
// outside the editor in between becomes a step of its own. Nothing is ever trimmed.
class WaveHistory
{
public:
    // Adds the wave as the newest undo step unless it equals the newest one; a new step empties
    // the redo list. Returns whether a step was added.
    bool record(const WaveSnapshot& current);

    // Records the current wave, then steps back: returns the wave to apply, or nothing when there
    // is no earlier step.
    std::optional<WaveSnapshot> undo(const WaveSnapshot& current);
    // Records the current wave (a change after the undo empties the redo list), then returns the
    // undone wave to apply, or nothing.
    std::optional<WaveSnapshot> redo(const WaveSnapshot& current);

    void clear();

    size_t undoSteps() const { return undoList.size(); }
    size_t redoSteps() const { return redoList.size(); }
    // What the two lists hold on the heap, spare capacity included.
    size_t bytesHeld() const { return (undoList.capacity() + redoList.capacity()) * sizeof(WaveSnapshot); }

private:
    std::vector<WaveSnapshot> undoList; // oldest first
    std::vector<WaveSnapshot> redoList; // oldest first
};

} // namespace veld
