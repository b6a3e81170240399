/*
 * Stores one wave's snapshots in two lists. undo and redo each record the current wave first, then
 * move the newest entry from one list to the other.
 */
#include "wave_editor/WaveHistory.h"

namespace veld
{

bool WaveHistory::record(const WaveSnapshot& current)
{
    if (! undoList.empty() && sameSnapshot(undoList.back(), current))
        return false;

    redoList.clear();
    undoList.push_back(current);
    return true;
}

std::optional<WaveSnapshot> WaveHistory::undo(const WaveSnapshot& current)
{
    record(current);
    // The newest undo entry is the current wave, so undo needs one below it. With [A, B] and
    // current B, B moves to redo and A is returned.
    if (undoList.size() < 2)
        return std::nullopt;

    redoList.push_back(undoList.back());
    undoList.pop_back();
    return undoList.back();
}

std::optional<WaveSnapshot> WaveHistory::redo(const WaveSnapshot& current)
{
    record(current);
    if (redoList.empty())
        return std::nullopt;

    undoList.push_back(redoList.back());
    redoList.pop_back();
    return undoList.back();
}

void WaveHistory::clear()
{
    undoList.clear();
    redoList.clear();
}

} // namespace veld
