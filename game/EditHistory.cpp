/*
 * Keeps whole-level snapshots on two stacks, each paired with the revision that state had; Record
 * pushes the level from before a change onto undo_ and empties redo_, while Undo and Redo hand the
 * current level to the opposite stack through Swap.
 */
#include "game/EditHistory.h"

#include <utility>

namespace TM {

EditHistory::EditHistory(std::size_t limit) : limit_(limit > 0 ? limit : 1) {}

void EditHistory::Record(const Level& before, std::uint32_t group) {
    redo_.clear();
    // A nonzero group that repeats the last recorded one adds no step, so the first snapshot of a
    // stroke stays the state that undo returns to.
    if (group != 0 && group == group_ && !undo_.empty()) {
        return;
    }
    group_ = group;
    if (undo_.size() >= limit_) {
        undo_.erase(undo_.begin());
    }
    undo_.push_back({before, revision_});
    revision_ = nextRevision_++;
}

void EditHistory::Swap(Level& level, std::vector<Snapshot>& from, std::vector<Snapshot>& to,
                       std::uint64_t& revision) {
    to.push_back({std::move(level), revision});
    level = std::move(from.back().level);
    revision = from.back().revision;
    from.pop_back();
}

bool EditHistory::Undo(Level& level) {
    if (undo_.empty()) {
        return false;
    }
    group_ = 0;
    Swap(level, undo_, redo_, revision_);
    return true;
}

bool EditHistory::Redo(Level& level) {
    if (redo_.empty()) {
        return false;
    }
    group_ = 0;
    Swap(level, redo_, undo_, revision_);
    return true;
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
    group_ = 0;
    revision_ = nextRevision_++;
}

} // namespace TM
