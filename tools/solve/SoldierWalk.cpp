/*
 * Walks one soldier a step at a time until it arrives, can no longer arrive, or passes its limit.
 * A tin soldier with sane bounds, on a usable grid near the origin, is stepped by the fall,
 * arrive, walk, climb or turn rules worked out on the grid's collision tests. Any other soldier is
 * stepped by the game's unit code on the level. Both paths end a walk the same ways and can
 * record, per cell, the first step that may read it, plus a State every SNAPSHOT_EVERY steps. A
 * later Walk can resume from one of those States.
 */
#include "tools/solve/SoldierWalk.h"

#include "game/TinSoldier.h"

#include <algorithm>
#include <cstdlib>

namespace TM::Solve {

namespace {

// Division rounds toward zero, so pixels from -(CELL_SIZE-1) up to CELL_SIZE-1 all fall in column
// 0; Mark clamps the result to the grid.
std::int64_t CellOf(std::int64_t pixel) {
    return pixel / Level::CELL_SIZE;
}

} // namespace

SoldierWalk::SoldierWalk(const Unit& soldier, std::uint32_t limit, const Level& level)
    : soldier_(soldier.Clone()), limit_(limit) {
    // Bounds of a size no value list gives are left to the game's code.
    constexpr std::int32_t SANE = 1 << 20;
    const Rect& b = soldier.Bounds;
    const bool sane = std::abs(b.Left) < SANE && std::abs(b.Top) < SANE &&
                      std::abs(b.Right) < SANE && std::abs(b.Bottom) < SANE;
    // Integer halving truncates toward zero. For example, Left -28 and Right 28 give boundsLeft_
    // -14 and boundsWidth_ 28, while Left -27 gives -13. The halved values are kept even when the
    // bounds are not sane; only fast_ depends on sane.
    boundsLeft_ = b.Left / 2;
    boundsTop_ = b.Top / 2;
    boundsWidth_ = (std::int64_t(b.Right) - b.Left) / 2;
    boundsHeight_ = (std::int64_t(b.Bottom) - b.Top) / 2;
    // Only a TinSoldier with sane bounds gets fast_ and a list of exits; any other unit is always
    // stepped with the game's code.
    if (const auto* tin = dynamic_cast<const TinSoldier*>(&soldier); tin && sane) {
        fast_ = true;
        const std::int32_t exit = tin->Red ? UnitExitRed : UnitExitBlue;
        for (const std::unique_ptr<Unit>& unit : level.Units()) {
            if (unit->UnitType == exit) {
                exits_.push_back(unit->GetBounds());
            }
        }
    }
    // SeenFacingLeft starts equal to the facing, so the first step is not taken for a turn.
    begin_.Position = soldier.Position;
    begin_.FallCount = soldier.FallCount;
    begin_.FacingLeft = soldier.FacingLeft;
    begin_.OnGround = soldier.OnGround;
    begin_.SeenFacingLeft = soldier.FacingLeft;
}

SoldierWalk::State SoldierWalk::Begin() const {
    return begin_;
}

SoldierWalk::Outcome SoldierWalk::Walk(Level& level, const WalkGrid* grid, const State& start,
                                       std::vector<Turn>& turns, const Record* record) {
    // The start is often a snapshot in the very list this walk appends to,
    // which may move it.
    const State from = start;
    // Far from any grid the game's clamping of coordinates could matter.
    constexpr std::int32_t NEAR = 1 << 24;
    if (fast_ && grid && grid->Usable() && std::abs(from.Position.X) < NEAR &&
        std::abs(from.Position.Y) < NEAR) {
        return WalkFast(level, *grid, from, turns, record);
    }
    // The one cloned unit is reused across walks. It is reset to the start state, and Dead is
    // cleared because the walk before it ended on a dying step.
    Unit& s = *soldier_;
    s.Position = from.Position;
    s.FallCount = from.FallCount;
    s.FacingLeft = from.FacingLeft;
    s.OnGround = from.OnGround;
    s.Dead = 0;
    // Turns beyond the first from.Turns belong to an older continuation and are dropped.
    turns.resize(from.Turns);
    std::uint8_t seen = from.SeenFacingLeft;
    const std::int64_t floor = std::int64_t(level.Height) * Level::CELL_SIZE;
    const std::int64_t right = std::int64_t(level.Width) * Level::CELL_SIZE;
    const std::size_t units = level.Units().size();
    // The limit is checked before anything else. For example, with limit_ 6000, a walk resumed at
    // step 6001 ends at once with Arrival NEVER and End 6001.
    for (std::uint32_t step = from.Step;; ++step) {
        if (step > limit_) {
            return {NEVER, step};
        }
        const Rect bounds = s.GetBounds();
        // Below the grid or beside it nothing holds a soldier up again
        // (cells are found rounding toward zero, so the first column reaches
        // 31 pixels to the left).
        const std::int64_t centre =
            std::int64_t(bounds.Left) + (std::int64_t(bounds.Right) - bounds.Left) / 2;
        const bool below = !level.WrapY && bounds.Top >= floor;
        // The step reads columns centre-1 and centre+1, and the walk ends only when both are off
        // the grid. WrapX and WrapY turn these ends off.
        const bool beside = !level.WrapX && (centre + 1 < -31 || centre - 1 >= right);
        if (below || beside) {
            return {NEVER, step};
        }
        // The future of a soldier that just turned is a function of where
        // it stands: turning where it turned before, it walks in a loop.
        if (s.FacingLeft != seen) {
            seen = s.FacingLeft;
            const Turn turn{s.Position.X, s.Position.Y, s.FacingLeft};
            // Only turns are stored, keyed by position and new facing, so the loop check costs one
            // search of the list per turn rather than per step.
            if (std::find(turns.begin(), turns.end(), turn) != turns.end()) {
                return {NEVER, step};
            }
            turns.push_back(turn);
        }
        if (record) {
            Mark(level, bounds, step, *record->Touch);
            // The start step is not snapshotted again. A snapshot's Turns is the turn count so
            // far, to which a resumed walk trims the list back.
            if (step > from.Step && step % SNAPSHOT_EVERY == 0) {
                record->Snapshots->push_back(State{s.Position, s.FallCount, step,
                                                   std::uint32_t(turns.size()), s.FacingLeft,
                                                   s.OnGround, seen});
            }
        }
        // Arrived, Out and the unit count are saved so a dying step can be undone, leaving the
        // level holding only blocks and exits for the next walk.
        const std::uint32_t arrived = level.Arrived;
        const std::int32_t out = level.Out;
        s.Step(level);
        if (s.Dead) {
            // An arrival shows only as a change in level.Arrived; any other death gives NEVER.
            const bool home = level.Arrived != arrived;
            level.Arrived = arrived;
            level.Out = out;
            // Units the step added, such as a splash, are removed from the back until the count is
            // what it was.
            while (level.Units().size() > units) {
                level.RemoveUnit(level.Units().back().get());
            }
            return {home ? step : NEVER, step};
        }
    }
}

SoldierWalk::Outcome SoldierWalk::WalkFast(const Level& level, const WalkGrid& grid,
                                           const State& from, std::vector<Turn>& turns,
                                           const Record* record) const {
    // The soldier's state in registers; the walk stays within a few cells of
    // the grid (it ends beside or below it, and only blocks lift it), so no
    // coordinate comes near the ends of its range.
    std::int64_t x = from.Position.X;
    std::int64_t y = from.Position.Y;
    std::uint8_t facingLeft = from.FacingLeft;
    std::uint8_t seen = from.SeenFacingLeft;
    std::int32_t fallCount = from.FallCount;
    std::uint8_t onGround = from.OnGround;
    turns.resize(from.Turns);
    const std::int64_t floor = std::int64_t(level.Height) * Level::CELL_SIZE;
    const std::int64_t right = std::int64_t(level.Width) * Level::CELL_SIZE;
    for (std::uint32_t step = from.Step;; ++step) {
        if (step > limit_) {
            return {NEVER, step};
        }
        const std::int64_t left = x + boundsLeft_;
        const std::int64_t top = y + boundsTop_;
        const std::int64_t bottom = top + boundsHeight_;
        const std::int64_t centre = left + boundsWidth_ / 2;
        // Top at or below the floor, or both read columns off a side, ends the walk.
        if (top >= floor || centre + 1 < -31 || centre - 1 >= right) {
            return {NEVER, step};
        }
        if (facingLeft != seen) {
            seen = facingLeft;
            const Turn turn{std::int32_t(x), std::int32_t(y), facingLeft};
            if (std::find(turns.begin(), turns.end(), turn) != turns.end()) {
                return {NEVER, step};
            }
            turns.push_back(turn);
        }
        const Rect bounds{std::int32_t(left), std::int32_t(top), std::int32_t(left + boundsWidth_),
                          std::int32_t(bottom)};
        if (record) {
            Mark(level, bounds, step, *record->Touch);
            if (step > from.Step && step % SNAPSHOT_EVERY == 0) {
                record->Snapshots->push_back(State{Point{std::int32_t(x), std::int32_t(y)},
                                                   fallCount, step, std::uint32_t(turns.size()),
                                                   facingLeft, onGround, seen});
            }
        }
        // The game's soldier step: fall, else (drowning in water) arrive,
        // else walk, climb or turn.
        bool water = false;
        // The downward test reads the centre column one pixel lower than the body. If that column
        // is free, the soldier only falls a pixel this step.
        if (!grid.Collide(std::int32_t(centre), std::int32_t(top + 1), std::int32_t(bottom + 1),
                          Level::MoveDown, water)) {
            onGround = 0;
            y += 1;
            // fallCount stops at INT32_MAX rather than overflowing.
            fallCount += fallCount < INT32_MAX ? 1 : 0;
            continue;
        }
        onGround = 1;
        fallCount = 0;
        // Water under the feet is captured here. The exit test and the sideways move still run on
        // this step, so an arrival on water counts, and the walk ends as drowned only after the
        // move.
        const bool drowned = water;
        for (const Rect& exit : exits_) {
            if (exit.Overlaps(bounds)) {
                return {step, step};
            }
        }
        const std::int32_t dx = facingLeft ? -1 : 1;
        const std::uint32_t flags = facingLeft ? Level::MoveLeft : Level::MoveRight;
        const auto column = std::int32_t(centre + dx);
        // Free ahead: step a pixel across. Blocked, but free a pixel higher: climb a pixel up and
        // across. Blocked both ways: turn round, which the next step's turn check records.
        if (!grid.Collide(column, std::int32_t(top), std::int32_t(bottom), flags, water)) {
            x += dx;
        } else if (!grid.Collide(column, std::int32_t(top - 1), std::int32_t(bottom - 1),
                                 flags | Level::MoveUp, water)) {
            x += dx;
            y -= 1;
        } else {
            facingLeft = facingLeft ? 0 : 1;
        }
        if (drowned) {
            return {NEVER, step};
        }
    }
}

void SoldierWalk::Mark(const Level& level, const Rect& b, std::uint32_t step,
                       std::vector<std::uint32_t>& touch) const {
    // The cells marked span the columns of centre-1 to centre+1 and the rows from a pixel above
    // the top to the bottom, clamped to the grid. For example, centre 0 gives CellOf(-1) and
    // CellOf(1), both column 0.
    const std::int64_t width = level.Width;
    const std::int64_t centre = std::int64_t(b.Left) + (std::int64_t(b.Right) - b.Left) / 2;
    const std::int64_t c0 = std::max<std::int64_t>(CellOf(centre - 1), 0);
    const std::int64_t c1 = std::min<std::int64_t>(CellOf(centre + 1), width - 1);
    const std::int64_t r0 = std::max<std::int64_t>(CellOf(std::int64_t(b.Top) - 1), 0);
    const std::int64_t r1 = std::min<std::int64_t>(CellOf(b.Bottom), level.Height - 1);
    for (std::int64_t y = r0; y <= r1; ++y) {
        for (std::int64_t x = c0; x <= c1; ++x) {
            std::uint32_t& t = touch[std::size_t(y * width + x)];
            // min keeps the first step that may read the cell, so a later walk with a block there
            // can resume from a snapshot taken before it. touch must hold Width*Height entries,
            // each starting at NEVER.
            t = std::min(t, step);
        }
    }
}

} // namespace TM::Solve
