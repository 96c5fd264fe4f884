#include "tools/solve/SoldierWalk.h"

#include "game/TinSoldier.h"

#include <algorithm>

namespace TM::Solve {

namespace {

std::int64_t CellOf(std::int64_t pixel) {
    return pixel / Level::CELL_SIZE;
}

} // namespace

SoldierWalk::SoldierWalk(const Unit& soldier, std::uint32_t limit, const Level& level)
    : soldier_(soldier.Clone()), limit_(limit) {
    if (const auto* tin = dynamic_cast<const TinSoldier*>(&soldier)) {
        fast_ = true;
        const std::int32_t exit = tin->Red ? UnitExitRed : UnitExitBlue;
        for (const std::unique_ptr<Unit>& unit : level.Units()) {
            if (unit->UnitType == exit) {
                exits_.push_back(unit->GetBounds());
            }
        }
    }
    begin_.Position = soldier.Position;
    begin_.FallCount = soldier.FallCount;
    begin_.FacingLeft = soldier.FacingLeft;
    begin_.OnGround = soldier.OnGround;
    begin_.SeenFacingLeft = soldier.FacingLeft;
}

SoldierWalk::State SoldierWalk::Begin() const {
    return begin_;
}

SoldierWalk::Outcome SoldierWalk::Walk(Level& level, const WalkGrid* grid, const State& from,
                                       std::vector<Turn>& turns, const Record* record) {
    const bool fast = fast_ && grid && grid->Usable();
    Unit& s = *soldier_;
    s.Position = from.Position;
    s.FallCount = from.FallCount;
    s.FacingLeft = from.FacingLeft;
    s.OnGround = from.OnGround;
    s.Dead = 0;
    turns.resize(from.Turns);
    std::uint8_t seen = from.SeenFacingLeft;
    const std::int64_t floor = std::int64_t(level.Height) * Level::CELL_SIZE;
    const std::int64_t right = std::int64_t(level.Width) * Level::CELL_SIZE;
    const std::size_t units = level.Units().size();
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
        const bool beside = !level.WrapX && (centre + 1 < -31 || centre - 1 >= right);
        if (below || beside) {
            return {NEVER, step};
        }
        // The future of a soldier that just turned is a function of where
        // it stands: turning where it turned before, it walks in a loop.
        if (s.FacingLeft != seen) {
            seen = s.FacingLeft;
            const Turn turn{s.Position.X, s.Position.Y, s.FacingLeft};
            if (std::find(turns.begin(), turns.end(), turn) != turns.end()) {
                return {NEVER, step};
            }
            turns.push_back(turn);
        }
        if (record) {
            Mark(level, bounds, step, *record->Touch);
            if (step > from.Step && step % SNAPSHOT_EVERY == 0) {
                record->Snapshots->push_back(State{s.Position, s.FallCount, step,
                                                   std::uint32_t(turns.size()), s.FacingLeft,
                                                   s.OnGround, seen});
            }
        }
        if (fast) {
            Outcome out;
            if (!Step(*grid, bounds, step, out)) {
                return out;
            }
            continue;
        }
        const std::uint32_t arrived = level.Arrived;
        const std::int32_t out = level.Out;
        s.Step(level);
        if (s.Dead) {
            const bool home = level.Arrived != arrived;
            level.Arrived = arrived;
            level.Out = out;
            while (level.Units().size() > units) {
                level.RemoveUnit(level.Units().back().get());
            }
            return {home ? step : NEVER, step};
        }
    }
}

bool SoldierWalk::Step(const WalkGrid& grid, const Rect& b, std::uint32_t step, Outcome& out) {
    Unit& s = *soldier_;
    const std::int64_t centre = std::int64_t(b.Left) + (std::int64_t(b.Right) - b.Left) / 2;
    auto clamp = [](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    auto canMove = [&](std::int32_t dx, std::int32_t dy, bool& water) {
        std::uint32_t flags = 0;
        flags |= dy < 0 ? Level::MoveUp : 0;
        flags |= dy > 0 ? Level::MoveDown : 0;
        flags |= dx < 0 ? Level::MoveLeft : 0;
        flags |= dx > 0 ? Level::MoveRight : 0;
        return !grid.Collide(clamp(centre + dx), clamp(std::int64_t(b.Top) + dy),
                             clamp(std::int64_t(b.Bottom) + dy), flags, water);
    };
    bool water = false;
    if (canMove(0, 1, water)) {
        s.OnGround = 0;
        s.Position.Y = MovedBy(s.Position.Y, 1);
        s.FallCount += s.FallCount < INT32_MAX ? 1 : 0;
        return true;
    }
    s.OnGround = 1;
    s.FallCount = 0;
    const bool drowned = water;
    for (const Rect& exit : exits_) {
        if (exit.Overlaps(b)) {
            out = {step, step};
            return false;
        }
    }
    const std::int32_t dx = s.FacingLeft ? -1 : 1;
    if (canMove(dx, 0, water)) {
        s.Position.X = MovedBy(s.Position.X, dx);
    } else if (canMove(dx, -1, water)) {
        s.Position.X = MovedBy(s.Position.X, dx);
        s.Position.Y = MovedBy(s.Position.Y, -1);
    } else {
        s.FacingLeft = s.FacingLeft ? 0 : 1;
    }
    if (drowned) {
        out = {NEVER, step};
        return false;
    }
    return true;
}

void SoldierWalk::Mark(const Level& level, const Rect& b, std::uint32_t step,
                       std::vector<std::uint32_t>& touch) const {
    const std::int64_t width = level.Width;
    const std::int64_t centre = std::int64_t(b.Left) + (std::int64_t(b.Right) - b.Left) / 2;
    const std::int64_t c0 = std::max<std::int64_t>(CellOf(centre - 1), 0);
    const std::int64_t c1 = std::min<std::int64_t>(CellOf(centre + 1), width - 1);
    const std::int64_t r0 = std::max<std::int64_t>(CellOf(std::int64_t(b.Top) - 1), 0);
    const std::int64_t r1 = std::min<std::int64_t>(CellOf(b.Bottom), level.Height - 1);
    for (std::int64_t y = r0; y <= r1; ++y) {
        for (std::int64_t x = c0; x <= c1; ++x) {
            std::uint32_t& t = touch[std::size_t(y * width + x)];
            t = std::min(t, step);
        }
    }
}

} // namespace TM::Solve
