#pragma once

// The editor's undo and redo: a list of whole-level snapshots taken before
// each change. A level of the editor's largest size (500 x 500 cells) is a
// few megabytes, so the list keeps at most `limit` steps and forgets the
// oldest beyond that.
//
// Record is called before a change with the level as it still is. Calls
// with the same nonzero group follow each other without a new step until
// EndGroup or a record of another group: a paint stroke held down, or the
// keys typed into one field, undo as one step. Any record drops what could
// be redone.
//
// Every state of the level the history has seen carries a revision number;
// Undo and Redo return to the number the state had, so a caller can tell
// whether the level is the one it last saved without comparing levels.

#include "game/Level.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TM {

class EditHistory {
public:
    static constexpr std::size_t DEFAULT_LIMIT = 100;

    explicit EditHistory(std::size_t limit = DEFAULT_LIMIT);

    void Record(const Level& before, std::uint32_t group = 0);
    void EndGroup() { group_ = 0; }
    // Replace level with the state before the last step (after the last
    // undone step); false, level untouched, when there is none.
    bool Undo(Level& level);
    bool Redo(Level& level);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Forgets every step; the level as it is gets a new revision.
    void Clear();
    std::uint64_t Revision() const { return revision_; }

private:
    struct Snapshot {
        Level level;
        std::uint64_t revision = 0;
    };
    static void Swap(Level& level, std::vector<Snapshot>& from, std::vector<Snapshot>& to,
                     std::uint64_t& revision);

    std::size_t limit_;
    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;
    std::uint32_t group_ = 0;
    std::uint64_t revision_ = 0;
    std::uint64_t nextRevision_ = 1;
};

} // namespace TM
