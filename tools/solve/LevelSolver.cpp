#include "tools/solve/LevelSolver.h"

#include "game/StartSoldier.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <set>

namespace TM::Solve {

namespace {

constexpr std::uint32_t NEVER = std::numeric_limits<std::uint32_t>::max();
// Steps between snapshots of a run: a child run replays at most this many
// steps that its parent already ran.
constexpr std::uint32_t SNAPSHOT_EVERY = 64;

using Clock = std::chrono::steady_clock;

// A level at a step of a run: a shared picture plus the blocks to place on
// a copy of it (blocks no soldier had read by then).
struct Snapshot {
    std::shared_ptr<const Level> Base;
    std::vector<Placement> Extra;
    std::uint32_t Step = 0;
};

// What a run tells its children: the first step at which each cell was
// about to be read (NEVER: not read), snapshots, and how the run ended.
struct Node {
    std::shared_ptr<const Level> Start;
    std::vector<Placement> Blocks;
    std::vector<std::uint32_t> Touch;
    std::vector<Snapshot> Snapshots;
    bool Won = false;
    std::uint32_t End = 0;
    // When the run before it first read the last block placed.
    std::uint32_t Since = 0;
};

std::int64_t CellOf(std::int64_t pixel) {
    return pixel / Level::CELL_SIZE;
}

void Place(Level& level, const Placement& p) {
    BlockDef def = *BlockCatalogue::Standard().Find(p.Kind, p.Variant);
    def.Color = PLAYER_BLOCK_COLOR;
    std::map<Point, std::uint32_t> removed;
    level.PlaceBlock(p.X, p.Y, def, p.Variant, true, removed);
}

// Records, for one run, the cells soldiers read and snapshots.
struct Recorder {
    std::vector<std::uint32_t>* Touch = nullptr;
    std::vector<Snapshot>* Snapshots = nullptr;
};

class Runner {
public:
    explicit Runner(const Level& level)
        : width_(level.Width), height_(level.Height), wrapX_(level.WrapX), wrapY_(level.WrapY) {
        // A soldier's bounds, relative to its feet, to know what a soldier
        // about to leave a spawner will read.
        for (std::int32_t type : {UnitTinSoldierRed, UnitTinSoldierBlue}) {
            std::unique_ptr<Unit> soldier = CreateUnit(type, level.Assets());
            soldierBounds_[type == UnitTinSoldierRed ? 0 : 1] = soldier->GetBounds();
        }
    }

    // Runs the level on from its current step; true when the target came
    // home. end: the step at which the run was decided.
    bool Play(Level& level, const Recorder* recorder, std::uint32_t& end) {
        const std::uint32_t first = level.StepsRun;
        const std::int64_t floor = std::int64_t(height_) * Level::CELL_SIZE;
        const std::int64_t right = std::int64_t(width_) * Level::CELL_SIZE;
        tracks_.clear();
        for (;;) {
            const std::uint32_t step = level.StepsRun;
            end = step;
            if (level.IsDone()) {
                return true;
            }
            if (step >= LevelSolver::MAX_STEPS) {
                return false;
            }
            std::uint64_t toCome = 0;
            std::uint64_t walking = 0;
            for (const std::unique_ptr<Unit>& unit : level.Units()) {
                if (unit->IsSoldier()) {
                    const Rect bounds = unit->GetBounds();
                    Track& track = TrackOf(*unit);
                    if (unit->Dead) {
                        // Its address may come back for a new soldier.
                        track.Soldier = nullptr;
                        continue;
                    }
                    // Below the grid or beside it nothing holds a soldier up
                    // again (cells are found rounding toward zero, so the
                    // first column reaches 31 pixels to the left).
                    const std::int64_t centre =
                        std::int64_t(bounds.Left) + (std::int64_t(bounds.Right) - bounds.Left) / 2;
                    const bool below = !wrapY_ && bounds.Top >= floor;
                    const bool beside = !wrapX_ && (centre + 1 < -31 || centre - 1 >= right);
                    if (below || beside || Doomed(track, *unit)) {
                        continue;
                    }
                    ++walking;
                    if (recorder) {
                        Mark(bounds, step, *recorder->Touch);
                    }
                } else if (unit->UnitType != UnitStartSoldierRed &&
                           unit->UnitType != UnitStartSoldierBlue) {
                    continue;
                } else if (const auto* spawner = dynamic_cast<const StartSoldier*>(unit.get())) {
                    if (spawner->Dead || spawner->ReleasedSoFar >= spawner->ReleaseCount) {
                        continue;
                    }
                    toCome +=
                        std::uint64_t(std::int64_t(spawner->ReleaseCount) - spawner->ReleasedSoFar);
                    // The soldier it releases this step is stepped in the
                    // same pass, reading around the spawner's feet.
                    if (recorder &&
                        spawner->ReleaseTimer < std::numeric_limits<std::int32_t>::max() &&
                        spawner->ReleaseTimer + 1 >= spawner->ReleaseInterval) {
                        Rect b = soldierBounds_[spawner->Red ? 0 : 1];
                        Mark(Rect{b.Left + spawner->Position.X, b.Top + spawner->Position.Y,
                                  b.Right + spawner->Position.X, b.Bottom + spawner->Position.Y},
                             step, *recorder->Touch);
                    }
                }
            }
            if (toCome + walking + level.Arrived < level.Target) {
                return false;
            }
            if (recorder && step > first && step % SNAPSHOT_EVERY == 0) {
                recorder->Snapshots->push_back({std::make_shared<const Level>(level), {}, step});
            }
            // A logic step without the animations: they decide nothing in
            // a run (a splash's lifetime only clears a picture).
            level.StepUnits();
        }
    }

private:
    // The cells a soldier's next step may read: its centre column one pixel
    // either side, from a pixel above its head to a pixel below its feet.
    void Mark(const Rect& b, std::uint32_t step, std::vector<std::uint32_t>& touch) const {
        const std::int64_t centre = std::int64_t(b.Left) + (std::int64_t(b.Right) - b.Left) / 2;
        const std::int64_t c0 = std::max<std::int64_t>(CellOf(centre - 1), 0);
        const std::int64_t c1 = std::min<std::int64_t>(CellOf(centre + 1), width_ - 1);
        const std::int64_t r0 = std::max<std::int64_t>(CellOf(std::int64_t(b.Top) - 1), 0);
        const std::int64_t r1 = std::min<std::int64_t>(CellOf(b.Bottom), height_ - 1);
        for (std::int64_t y = r0; y <= r1; ++y) {
            for (std::int64_t x = c0; x <= c1; ++x) {
                std::uint32_t& t = touch[std::size_t(y * width_ + x)];
                t = std::min(t, step);
            }
        }
    }

    std::int32_t width_;
    std::int32_t height_;
    bool wrapX_;
    bool wrapY_;
    Rect soldierBounds_[2];
    // A soldier's future is a function of its position and facing, and
    // soldiers never meet each other: a soldier that turns round where it
    // turned before walks in a loop for ever.
    struct Track {
        const Unit* Soldier = nullptr;
        std::uint8_t FacingLeft = 0;
        bool Looping = false;
        std::vector<std::array<std::int32_t, 3>> Turns;
    };

    Track& TrackOf(const Unit& soldier) {
        for (Track& t : tracks_) {
            if (t.Soldier == &soldier) {
                return t;
            }
        }
        for (Track& t : tracks_) {
            if (t.Soldier == nullptr) {
                t = Track{&soldier, soldier.FacingLeft, false, {}};
                return t;
            }
        }
        tracks_.push_back(Track{&soldier, soldier.FacingLeft, false, {}});
        return tracks_.back();
    }

    static bool Doomed(Track& track, const Unit& soldier) {
        if (track.Looping || soldier.FacingLeft == track.FacingLeft) {
            return track.Looping;
        }
        track.FacingLeft = soldier.FacingLeft;
        const std::array<std::int32_t, 3> turn{soldier.Position.X, soldier.Position.Y,
                                               soldier.FacingLeft};
        if (std::find(track.Turns.begin(), track.Turns.end(), turn) != track.Turns.end()) {
            track.Looping = true;
        } else {
            track.Turns.push_back(turn);
        }
        return track.Looping;
    }

    std::vector<Track> tracks_;
};

class Search {
public:
    Search(const Level& start, const SolveLimits& limits)
        : limits_(limits), runner_(start), began_(Clock::now()) {}

    Node Root(const Level& start) {
        Node root;
        root.Start = std::make_shared<const Level>(start);
        root.Touch.assign(std::size_t(start.Width) * std::size_t(start.Height), NEVER);
        root.Snapshots.push_back({root.Start, {}, start.StepsRun});
        Level level(start);
        Recorder recorder{&root.Touch, &root.Snapshots};
        root.Won = runner_.Play(level, &recorder, root.End);
        ++positions_;
        return root;
    }

    // Tries every chain of `remaining` more blocks below the node; false
    // when a bound stopped it.
    bool Expand(const Node& node, int remaining) {
        for (const Placement& next : Candidates(node)) {
            std::vector<Placement> key = node.Blocks;
            key.push_back(next);
            std::sort(key.begin(), key.end());
            if (OutOfBounds()) {
                return false;
            }
            const bool leaf = remaining == 1;
            leaves_ += leaf ? 1 : 0;
            Node child = Child(node, next, !leaf);
            if (child.Won) {
                // Only a full-size set can win: smaller ones were all
                // tried at lower depths.
                if (solutions_.empty()) {
                    example_ = child.Blocks;
                }
                solutions_.insert(key);
                if (!limits_.CountAll) {
                    return true;
                }
            } else if (!leaf) {
                if (!Expand(child, remaining - 1)) {
                    return false;
                }
            }
            if (!limits_.CountAll && !solutions_.empty()) {
                return true;
            }
        }
        return true;
    }

    void NewDepth() { leaves_ = 0; }
    // Sets of the full depth tried in this deepening.
    std::uint64_t Leaves() const { return leaves_; }
    bool Stopped() const { return stopped_; }
    std::uint64_t Positions() const { return positions_; }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - began_).count(); }
    const std::set<std::vector<Placement>>& Solutions() const { return solutions_; }
    const std::vector<Placement>& Example() const { return example_; }

private:
    bool OutOfBounds() {
        if ((limits_.MaxPositions > 0 && positions_ >= limits_.MaxPositions) ||
            (limits_.MaxSeconds > 0.0 && Seconds() >= limits_.MaxSeconds)) {
            stopped_ = true;
        }
        return stopped_;
    }

    std::uint32_t FirstTouch(const Node& node, const Placement& p) const {
        const BlockDef& def = *BlockCatalogue::Standard().Find(p.Kind, p.Variant);
        const Level& level = *node.Start;
        std::uint32_t first = NEVER;
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                if (def.Cell(dx, dy).TileType != TILE_NEVER_WRITTEN) {
                    first = std::min(first,
                                     node.Touch[std::size_t(p.Y + dy) * std::size_t(level.Width) +
                                                std::size_t(p.X + dx)]);
                }
            }
        }
        return first;
    }

    // Every placement the allowance still permits on empty cells that the
    // node's run read before it was lost, earliest read first.
    std::vector<Placement> Candidates(const Node& node) const {
        const Level& level = *node.Start;
        std::uint32_t allowance[BLOCK_KIND_COUNT];
        std::copy(std::begin(level.BlockAllowance), std::end(level.BlockAllowance), allowance);
        std::vector<std::pair<std::uint32_t, Placement>> found;
        std::set<Placement> seen;
        for (std::int32_t kind = BlockEmpty + 1; kind < BLOCK_KIND_COUNT; ++kind) {
            if (allowance[kind] == 0) {
                continue;
            }
            const std::size_t variants = BlockCatalogue::Standard().VariantCount(kind);
            for (std::size_t variant = 0; variant < variants; ++variant) {
                BlockDef def = *BlockCatalogue::Standard().Find(kind, std::int64_t(variant));
                for (std::size_t i = 0; i < node.Touch.size(); ++i) {
                    if (node.Touch[i] > node.End) {
                        continue;
                    }
                    const auto cx = std::int32_t(i % std::size_t(level.Width));
                    const auto cy = std::int32_t(i / std::size_t(level.Width));
                    for (int dx = 0; dx < 2; ++dx) {
                        for (int dy = 0; dy < 2; ++dy) {
                            if (def.Cell(dx, dy).TileType == TILE_NEVER_WRITTEN) {
                                continue;
                            }
                            Placement p{kind, std::uint32_t(variant), cx - dx, cy - dy};
                            if (!seen.insert(p).second ||
                                !level.CanPlaceBlock(p.X, p.Y, def, false)) {
                                continue;
                            }
                            const std::uint32_t first = FirstTouch(node, p);
                            // Blocks go in the order the solution's run
                            // first reads them (ties by placement): the run
                            // with the earlier ones alone reads the next one
                            // at that same step, so every set comes up once.
                            const bool inOrder = node.Blocks.empty() || first > node.Since ||
                                                 (first == node.Since && node.Blocks.back() < p);
                            if (first <= node.End && inOrder) {
                                found.emplace_back(first, p);
                            }
                        }
                    }
                }
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<Placement> out;
        out.reserve(found.size());
        for (const auto& [first, p] : found) {
            out.push_back(p);
        }
        return out;
    }

    Node Child(const Node& parent, const Placement& next, bool record) {
        const std::uint32_t first = FirstTouch(parent, next);
        // The last snapshot taken before any soldier read the new block.
        std::size_t at = 0;
        while (at + 1 < parent.Snapshots.size() && parent.Snapshots[at + 1].Step <= first) {
            ++at;
        }
        const Snapshot& from = parent.Snapshots[at];
        Level level(*from.Base);
        for (const Placement& p : from.Extra) {
            Place(level, p);
        }
        Place(level, next);

        Node child;
        child.Since = first;
        child.Blocks = parent.Blocks;
        child.Blocks.push_back(next);
        Recorder recorder;
        if (record) {
            auto start = std::make_shared<Level>(*parent.Start);
            Place(*start, next);
            --start->BlockAllowance[next.Kind];
            child.Start = std::move(start);
            child.Touch = parent.Touch;
            for (std::uint32_t& t : child.Touch) {
                if (t >= from.Step) {
                    t = NEVER;
                }
            }
            for (std::size_t i = 0; i <= at; ++i) {
                Snapshot s = parent.Snapshots[i];
                s.Extra.push_back(next);
                child.Snapshots.push_back(std::move(s));
            }
            recorder = Recorder{&child.Touch, &child.Snapshots};
        }
        child.Won = runner_.Play(level, record ? &recorder : nullptr, child.End);
        ++positions_;
        return child;
    }

    SolveLimits limits_;
    Runner runner_;
    Clock::time_point began_;
    std::uint64_t positions_ = 0;
    std::uint64_t leaves_ = 0;
    bool stopped_ = false;
    std::set<std::vector<Placement>> solutions_;
    std::vector<Placement> example_;
};

} // namespace

LevelSolver::LevelSolver(const Level& start) : start_(start) {}

bool LevelSolver::Wins(const Level& level) {
    Level copy(level);
    Runner runner(copy);
    std::uint32_t end = 0;
    return runner.Play(copy, nullptr, end);
}

SolveResult LevelSolver::Solve(const SolveLimits& limits) {
    Search search(start_, limits);
    SolveResult result;
    Node root = search.Root(start_);
    int most = 0;
    for (std::uint32_t n : start_.BlockAllowance) {
        most += int(std::min<std::uint32_t>(n, 1000));
    }
    most -= int(std::min<std::uint32_t>(start_.BlockAllowance[BlockEmpty], 1000));
    if (root.Won) {
        result.State = SolveResult::Status::Solved;
        result.FewestBlocks = 0;
        result.MinimalSolutions = 1;
        result.CountComplete = true;
    } else {
        result.State = SolveResult::Status::Unsolvable;
        result.ProvenNoneBelow = 1;
        const bool bounded = limits.MaxBlocks >= 0 && limits.MaxBlocks < most;
        if (bounded) {
            most = limits.MaxBlocks;
        }
        bool exhausted = false;
        for (int depth = 1; depth <= most && !exhausted; ++depth) {
            search.NewDepth();
            const bool finished = search.Expand(root, depth);
            if (!search.Solutions().empty()) {
                result.State = SolveResult::Status::Solved;
                result.FewestBlocks = depth;
                result.Example = search.Example();
                result.MinimalSolutions = search.Solutions().size();
                result.CountComplete = finished && limits.CountAll;
                break;
            }
            if (!finished) {
                result.State = SolveResult::Status::Stopped;
                break;
            }
            result.ProvenNoneBelow = depth + 1;
            // No chain of that many blocks exists, so none of more does.
            exhausted = search.Leaves() == 0;
        }
        if (result.State == SolveResult::Status::Unsolvable && bounded && !exhausted) {
            result.State = SolveResult::Status::Stopped;
        }
    }
    result.Positions = search.Positions();
    result.Seconds = search.Seconds();
    return result;
}

} // namespace TM::Solve
