#pragma once

// One soldier's walk over a level, alone: soldiers never meet each other, so
// a soldier's way is a function of where it starts and of the blocks its
// collision tests read, and every soldier a spawner releases walks the same
// way, only later.
//
// Steps are counted from the soldier's first step (step 0). The walk is
// decided at its end step: the soldier reached its exit at that step, or
// cannot any more (it drowned, it is below or beside the grid where nothing
// holds it up, it turns round where it turned before and so walks in a
// loop), or the walk reached the last step that can still count (Limit).
//
// A walk may record, per cell, the first step whose collision test may read
// it (a superset of what the step really reads: the soldier's centre column
// one pixel either side, a pixel above its head to a pixel below its feet),
// and its state every SNAPSHOT_EVERY steps, so that a walk over one block
// more can start where the block was not read yet.
//
// The level given to Walk must hold only the blocks and the exits. Given a
// usable WalkGrid of that level, the soldier's steps are worked out here
// (the same rules as the game's soldier: fall, else arrive, else walk, climb
// or turn); else the soldier is stepped with the game's own unit code, and
// a splash it leaves is taken off again.

#include "game/Level.h"
#include "tools/solve/WalkGrid.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace TM::Solve {

class SoldierWalk {
public:
    static constexpr std::uint32_t NEVER = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t SNAPSHOT_EVERY = 64;

    // Where a walk stands before a step; Turns counts the turns it made.
    struct State {
        Point Position;
        std::int32_t FallCount = 0;
        std::uint32_t Step = 0;
        std::uint32_t Turns = 0;
        std::uint8_t FacingLeft = 1;
        std::uint8_t OnGround = 0;
        // The facing last seen, to notice a turn.
        std::uint8_t SeenFacingLeft = 1;
    };

    struct Outcome {
        // The step at which the soldier left through its exit, or NEVER.
        std::uint32_t Arrival = NEVER;
        std::uint32_t End = 0;
    };

    // What a walk keeps for walks that start from it. Touch has a cell per
    // grid cell (NEVER: not read); Turns holds the turn places in order.
    struct Record {
        std::vector<std::uint32_t>* Touch = nullptr;
        std::vector<State>* Snapshots = nullptr;
    };

    using Turn = std::array<std::int32_t, 3>;

    // soldier: as it stands before its first step (copied). limit: the last
    // step at which an arrival still counts. level: the level it walks on,
    // for its exits (which never move).
    SoldierWalk(const Unit& soldier, std::uint32_t limit, const Level& level);

    State Begin() const;
    std::uint32_t Limit() const { return limit_; }

    // Walks from `start` to the walk's end. turns: the walk's turns, of which
    // the first start.Turns are kept and later ones replaced.
    Outcome Walk(Level& level, const WalkGrid* grid, const State& start, std::vector<Turn>& turns,
                 const Record* record);

private:
    // Walk on the grid, with the game's soldier rules worked out here.
    Outcome WalkFast(const Level& level, const WalkGrid& grid, const State& from,
                     std::vector<Turn>& turns, const Record* record) const;

    void Mark(const Level& level, const Rect& bounds, std::uint32_t step,
              std::vector<std::uint32_t>& touch) const;

    std::unique_ptr<Unit> soldier_;
    State begin_;
    std::uint32_t limit_;
    // The exits of the soldier's colour; none known: walk with the game's
    // code.
    std::vector<Rect> exits_;
    bool fast_ = false;
    // The soldier's bounds relative to its feet, halved as Unit::GetBounds
    // halves them.
    std::int64_t boundsLeft_ = 0;
    std::int64_t boundsTop_ = 0;
    std::int64_t boundsWidth_ = 0;
    std::int64_t boundsHeight_ = 0;
};

} // namespace TM::Solve
