#include "tools/solve/SoldierWalk.h"

#include <algorithm>

namespace TM::Solve {

namespace {

std::int64_t CellOf(std::int64_t pixel) {
    return pixel / Level::CELL_SIZE;
}

} // namespace

SoldierWalk::SoldierWalk(const Unit& soldier, std::uint32_t limit)
    : soldier_(soldier.Clone()), limit_(limit) {
    begin_.Position = soldier.Position;
    begin_.FallCount = soldier.FallCount;
    begin_.FacingLeft = soldier.FacingLeft;
    begin_.OnGround = soldier.OnGround;
    begin_.SeenFacingLeft = soldier.FacingLeft;
}

SoldierWalk::State SoldierWalk::Begin() const {
    return begin_;
}

SoldierWalk::Outcome SoldierWalk::Walk(Level& level, const State& from, std::vector<Turn>& turns,
                                       const Record* record) {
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
