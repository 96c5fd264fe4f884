#include "tools/solve/LevelSolver.h"

#include "game/StartSoldier.h"
#include "tools/solve/SoldierWalk.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace TM::Solve {

namespace {

constexpr std::uint32_t NEVER = SoldierWalk::NEVER;

using Clock = std::chrono::steady_clock;
using BlockId = std::uint32_t;
using Chain = std::vector<BlockId>;

// A placement the level allows somewhere, with the cells it covers.
// Placements of one Shape on the same origin collide alike (a single block
// and a solid ramp; a long block, a bridge and a solid long ramp), so a
// walk over one of them is the walk over the others.
struct Candidate {
    Placement Block;
    BlockDef Def;
    std::vector<std::uint32_t> Cells;
    std::int32_t Shape = 0;
};

std::int32_t ShapeOf(std::int32_t kind, std::uint32_t variant) {
    constexpr std::int32_t SOLID_CELL = -1;
    constexpr std::int32_t SOLID_PAIR = -2;
    if (kind == BlockSingle || (kind == BlockDiagonal && (variant == 1 || variant == 2))) {
        return SOLID_CELL;
    }
    if ((kind == BlockLong && variant == 0) || kind == BlockBridge ||
        (kind == BlockLongDiagonal && (variant == 2 || variant == 3))) {
        return SOLID_PAIR;
    }
    return kind * 16 + std::int32_t(variant);
}

// The soldiers that walk one way: those of one spawner, or one soldier
// standing on the level. Releases: the logic steps in whose pass each
// takes its first step.
struct Walker {
    std::unique_ptr<SoldierWalk> Walk;
    std::vector<std::uint32_t> Releases;

    // How many of them come home in time when the walk arrives at step
    // `arrival` of its own.
    std::uint32_t Home(std::uint32_t arrival) const {
        std::uint32_t n = 0;
        for (std::uint32_t c : Releases) {
            n += std::uint64_t(c) + arrival <= LevelSolver::MAX_STEPS ? 1 : 0;
        }
        return n;
    }
};

// A walk of one walker over the blocks placed so far, for the walks over
// one block more.
struct Node {
    std::vector<std::uint32_t> Touch;
    std::vector<SoldierWalk::State> Snapshots;
    std::vector<SoldierWalk::Turn> Turns;
    SoldierWalk::Outcome Out;
    // When the walk before it first read the last block placed.
    std::uint32_t Since = 0;
    int Last = -1;
};

// What the threads of one search share: the positions all tried, whether
// one found a solution, and the next of the first walker's first blocks
// to take on.
struct Shared {
    std::atomic<std::uint64_t> Positions{0};
    std::atomic<bool> Found{false};
    std::atomic<std::size_t> Next{0};
};

class Search {
public:
    Search(const Level& start, const SolveLimits& limits)
        : limits_(limits), start_(start), grid_(start), began_(Clock::now()) {
        std::copy(std::begin(start.BlockAllowance), std::end(start.BlockAllowance), allowance_);
        cells_ = std::size_t(start.Width) * std::size_t(start.Height);
        needed_ = start.Target > start.Arrived ? start.Target - start.Arrived : 0;
        // The blocks and the exits: all a soldier's walk looks at.
        std::vector<const Unit*> others;
        for (const std::unique_ptr<Unit>& unit : grid_.Units()) {
            if (unit->UnitType != UnitExitRed && unit->UnitType != UnitExitBlue) {
                others.push_back(unit.get());
            }
        }
        for (const Unit* unit : others) {
            grid_.RemoveUnit(unit);
        }
        walkGrid_ = std::make_unique<WalkGrid>(grid_);
        FindWalkers(start);
        FindCandidates(start);
        occupied_.assign(cells_, 0);
        forbidden_.assign(cells_, 0);
    }

    // Walkers whose walks branch least come first: the first walker's
    // walks are searched over every set, each later one's only over what
    // the sets chosen before it leave.
    void Order(int depth) {
        std::vector<std::pair<std::uint64_t, std::size_t>> sizes;
        joining_ = false;
        depth_ = depth;
        for (std::size_t w = 0; w < walkers_.size(); ++w) {
            order_ = {w};
            const std::uint64_t before = positions_;
            Tree(0, 0);
            sizes.emplace_back(positions_ - before, w);
        }
        joining_ = true;
        std::sort(sizes.begin(), sizes.end());
        order_.clear();
        for (const auto& [size, w] : sizes) {
            order_.push_back(w);
        }
        upTo_.assign(order_.size() + 1, 0);
        for (std::size_t i = order_.size(); i-- > 0;) {
            upTo_[i] = upTo_[i + 1] + std::uint32_t(walkers_[order_[i]].Releases.size());
        }
    }

    // One of several threads of a search ordered like `first`.
    void Share(const Search& first, Shared* shared, int thread) {
        order_ = first.order_;
        upTo_ = first.upTo_;
        shared_ = shared;
        thread_ = thread;
    }

    // Every set of at most `depth` blocks that brings enough soldiers home
    // goes into Solutions; false when a bound stopped the search. With
    // several threads, each takes on some of the first walker's first
    // blocks.
    bool Try(int depth) {
        depth_ = depth;
        largest_ = 0;
        return Join(0, 0);
    }

    // The most blocks any set the last Try made had.
    int Largest() const { return largest_; }
    std::uint64_t Positions() const { return positions_; }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - began_).count(); }
    const std::set<Chain>& Solutions() const { return solutions_; }
    std::vector<Placement> Blocks(const Chain& chain) const {
        std::vector<Placement> out;
        for (BlockId id : chain) {
            out.push_back(candidates_[id].Block);
        }
        return out;
    }

private:
    void FindWalkers(const Level& start) {
        const std::uint32_t base = start.StepsRun;
        for (const std::unique_ptr<Unit>& unit : start.Units()) {
            Walker walker;
            std::unique_ptr<Unit> soldier;
            if (unit->IsSoldier() && !unit->Dead) {
                soldier = unit->Clone();
                if (base < LevelSolver::MAX_STEPS) {
                    walker.Releases.push_back(base + 1);
                }
            } else if (const auto* post = dynamic_cast<const StartSoldier*>(unit.get())) {
                // The post's own code tells when it releases and what.
                std::unique_ptr<Unit> copy = post->Clone();
                auto& spawner = static_cast<StartSoldier&>(*copy);
                Level scratch;
                for (std::uint32_t call = base + 1;
                     call <= LevelSolver::MAX_STEPS && spawner.ReleasedSoFar < spawner.ReleaseCount;
                     ++call) {
                    spawner.Step(scratch);
                    if (!scratch.Units().empty()) {
                        if (!soldier) {
                            soldier = scratch.Units().front()->Clone();
                        }
                        walker.Releases.push_back(call);
                        scratch.ClearUnits();
                    }
                }
            }
            if (soldier && !walker.Releases.empty()) {
                walker.Walk = std::make_unique<SoldierWalk>(
                    *soldier, LevelSolver::MAX_STEPS - walker.Releases.front(), grid_);
                walkers_.push_back(std::move(walker));
            }
        }
    }

    void FindCandidates(const Level& start) {
        for (std::int32_t kind = BlockEmpty + 1; kind < BLOCK_KIND_COUNT; ++kind) {
            // Rolls never stop a soldier: a set with one never needs it.
            if (allowance_[kind] == 0 || kind == BlockRoll || kind == BlockRollSingle) {
                continue;
            }
            const std::size_t variants = BlockCatalogue::Standard().VariantCount(kind);
            for (std::size_t variant = 0; variant < variants; ++variant) {
                const BlockDef def = *BlockCatalogue::Standard().Find(kind, std::int64_t(variant));
                for (std::int32_t y = -1; y < start.Height; ++y) {
                    for (std::int32_t x = -1; x < start.Width; ++x) {
                        if (!start.CanPlaceBlock(x, y, def, false)) {
                            continue;
                        }
                        Candidate c{{kind, std::uint32_t(variant), x, y},
                                    def,
                                    {},
                                    ShapeOf(kind, std::uint32_t(variant))};
                        bool inside = true;
                        for (int dx = 0; dx < 2; ++dx) {
                            for (int dy = 0; dy < 2; ++dy) {
                                if (def.Cell(dx, dy).TileType == TILE_NEVER_WRITTEN) {
                                    continue;
                                }
                                // Over the edge of a wrapping grid: not
                                // searched.
                                inside = inside && x + dx >= 0 && x + dx < start.Width &&
                                         y + dy >= 0 && y + dy < start.Height;
                                c.Cells.push_back(std::uint32_t((y + dy) * start.Width + x + dx));
                            }
                        }
                        if (inside) {
                            candidates_.push_back(std::move(c));
                        }
                    }
                }
            }
        }
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) { return a.Block < b.Block; });
    }

    void Count() {
        ++positions_;
        if (shared_) {
            shared_->Positions.fetch_add(1, std::memory_order_relaxed);
        }
    }

    bool OutOfBounds() {
        const std::uint64_t tried =
            shared_ ? shared_->Positions.load(std::memory_order_relaxed) : positions_;
        if ((limits_.MaxPositions > 0 && tried >= limits_.MaxPositions) ||
            (limits_.MaxSeconds > 0.0 && Seconds() >= limits_.MaxSeconds)) {
            stopped_ = true;
        }
        return stopped_;
    }

    bool Enough() const {
        return !limits_.CountAll && (!solutions_.empty() || (shared_ && shared_->Found));
    }

    void Place(BlockId id) {
        const Candidate& c = candidates_[id];
        BlockDef def = c.Def;
        def.Color = PLAYER_BLOCK_COLOR;
        std::map<Point, std::uint32_t> removed;
        grid_.PlaceBlock(c.Block.X, c.Block.Y, def, c.Block.Variant, true, removed);
        for (std::uint32_t cell : c.Cells) {
            ++occupied_[cell];
        }
        walkGrid_->Refresh(grid_, c.Cells);
        ++used_[c.Block.Kind];
        placed_.push_back(id);
        largest_ = std::max(largest_, int(placed_.size()));
    }

    void Unplace(BlockId id) {
        const Candidate& c = candidates_[id];
        for (std::uint32_t cell : c.Cells) {
            --occupied_[cell];
            const auto x = std::int32_t(cell % std::uint32_t(grid_.Width));
            const auto y = std::int32_t(cell / std::uint32_t(grid_.Width));
            grid_.SetTile(x, y, start_.GetTile(x, y));
        }
        walkGrid_->Refresh(grid_, c.Cells);
        --used_[c.Block.Kind];
        placed_.pop_back();
    }

    // The walkers from order_[i] on, each left out or brought home by a set
    // of blocks more, on top of the blocks placed so far. A walker's new
    // blocks go where no walker chosen before it reads, so every chosen
    // walker's walk stays what it was over the blocks it was chosen with.
    bool Join(std::size_t i, std::uint32_t home) {
        if (home >= needed_) {
            Chain key = placed_;
            std::sort(key.begin(), key.end());
            solutions_.insert(key);
            if (shared_) {
                shared_->Found = true;
            }
            return true;
        }
        if (Enough() || i == order_.size() || home + upTo_[i] < needed_) {
            return true;
        }
        // Leaving the first walker out is the first thread's part.
        const bool skip = i > 0 || thread_ == 0;
        return (!skip || Join(i + 1, home)) && Tree(i, home);
    }

    // Every walk of walker order_[i] over the blocks placed and up to
    // depth_ blocks in all.
    bool Tree(std::size_t i, std::uint32_t home) {
        Node root;
        root.Touch.assign(cells_, NEVER);
        root.Snapshots.push_back(walkers_[order_[i]].Walk->Begin());
        SoldierWalk::Record record{&root.Touch, &root.Snapshots};
        root.Out = walkers_[order_[i]].Walk->Walk(grid_, walkGrid_.get(), root.Snapshots[0],
                                                  root.Turns, &record);
        Count();
        if ((i > 0 || thread_ == 0) && !Arrive(i, root, home)) {
            return false;
        }
        return Expand(i, root, home);
    }

    // A walk that brings soldiers home: the walkers after it are joined
    // with its blocks, none of them placed where it reads.
    bool Arrive(std::size_t i, const Node& node, std::uint32_t home) {
        if (node.Out.Arrival == NEVER || !joining_) {
            return true;
        }
        const std::uint32_t soldiers = walkers_[order_[i]].Home(node.Out.Arrival);
        if (soldiers == 0) {
            return true;
        }
        for (std::size_t c = 0; c < cells_; ++c) {
            forbidden_[c] += node.Touch[c] != NEVER ? 1 : 0;
        }
        const bool ok = Join(i + 1, home + soldiers);
        for (std::size_t c = 0; c < cells_; ++c) {
            forbidden_[c] -= node.Touch[c] != NEVER ? 1 : 0;
        }
        return ok;
    }

    // Every chain of blocks more below the node, each placed where the walk
    // so far read before it ended, in the order the walk over the whole
    // chain first reads them (ties by placement): the walk with the earlier
    // ones alone reads the next one at that same step, so every set comes
    // up once.
    bool Expand(std::size_t i, const Node& node, std::uint32_t home) {
        if (int(placed_.size()) >= depth_ || Enough()) {
            return true;
        }
        std::vector<std::pair<std::uint32_t, BlockId>> found;
        for (std::size_t id = 0; id < candidates_.size(); ++id) {
            const Candidate& c = candidates_[id];
            if (used_[c.Block.Kind] >= allowance_[c.Block.Kind]) {
                continue;
            }
            std::uint32_t first = NEVER;
            bool free = true;
            for (std::uint32_t cell : c.Cells) {
                free = free && occupied_[cell] == 0 && forbidden_[cell] == 0;
                first = std::min(first, node.Touch[cell]);
            }
            if (!free || first > node.Out.End) {
                continue;
            }
            const bool inOrder =
                node.Last < 0 || first > node.Since || (first == node.Since && int(id) > node.Last);
            if (inOrder) {
                found.emplace_back(first, BlockId(id));
            }
        }
        std::sort(found.begin(), found.end());
        SoldierWalk& walk = *walkers_[order_[i]].Walk;
        // Walks over placements that collide alike, walked once.
        std::map<std::array<std::int32_t, 3>, Node> alike;
        std::map<std::array<std::int32_t, 3>, int> shapes;
        auto shapeKey = [&](BlockId id) {
            const Candidate& c = candidates_[id];
            return std::array<std::int32_t, 3>{c.Shape, c.Block.X, c.Block.Y};
        };
        for (const auto& [first, id] : found) {
            ++shapes[shapeKey(id)];
        }
        // The first walker's first blocks are shared out among the threads.
        const bool top = shared_ && i == 0 && placed_.empty();
        std::size_t mine = top ? shared_->Next.fetch_add(1) : 0;
        for (std::size_t k = 0; k < found.size(); ++k) {
            if (top) {
                if (k != mine) {
                    continue;
                }
                mine = shared_->Next.fetch_add(1);
            }
            const std::uint32_t first = found[k].first;
            const BlockId id = found[k].second;
            if (OutOfBounds()) {
                return false;
            }
            // The last snapshot taken before the walk read the new block.
            std::size_t at = 0;
            while (at + 1 < node.Snapshots.size() && node.Snapshots[at + 1].Step <= first) {
                ++at;
            }
            const SoldierWalk::State from = node.Snapshots[at];
            Place(id);
            Node child;
            child.Since = first;
            child.Last = id;
            child.Turns = node.Turns;
            const bool more = int(placed_.size()) < depth_;
            auto walkRecorded = [&]() {
                child.Touch = node.Touch;
                for (std::uint32_t& t : child.Touch) {
                    if (t >= from.Step) {
                        t = NEVER;
                    }
                }
                child.Snapshots.assign(node.Snapshots.begin(),
                                       node.Snapshots.begin() + std::ptrdiff_t(at + 1));
                SoldierWalk::Record rec{&child.Touch, &child.Snapshots};
                child.Out = walk.Walk(grid_, walkGrid_.get(), from, child.Turns, &rec);
                Count();
            };
            const auto key = shapeKey(id);
            const auto same = alike.find(key);
            if (same != alike.end()) {
                child.Out = same->second.Out;
                child.Touch = same->second.Touch;
                child.Snapshots = same->second.Snapshots;
                child.Turns = same->second.Turns;
                if ((more || (child.Out.Arrival != NEVER && joining_)) && child.Touch.empty()) {
                    walkRecorded();
                }
            } else if (more) {
                walkRecorded();
            } else {
                child.Out = walk.Walk(grid_, walkGrid_.get(), from, child.Turns, nullptr);
                Count();
                if (child.Out.Arrival != NEVER && joining_) {
                    walkRecorded();
                }
            }
            if (same == alike.end() && shapes[key] > 1) {
                alike.emplace(key, child);
            }
            const bool ok = Arrive(i, child, home) && (!more || Expand(i, child, home));
            Unplace(id);
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    SolveLimits limits_;
    const Level& start_;
    // The level's blocks, the blocks placed so far, and its exits.
    Level grid_;
    std::unique_ptr<WalkGrid> walkGrid_;
    Clock::time_point began_;
    std::uint32_t allowance_[BLOCK_KIND_COUNT] = {};
    std::uint32_t used_[BLOCK_KIND_COUNT] = {};
    std::size_t cells_ = 0;
    std::uint32_t needed_ = 0;
    std::vector<Walker> walkers_;
    std::vector<Candidate> candidates_;
    // Per cell: blocks placed on it, and chosen walks that read it.
    std::vector<int> occupied_;
    std::vector<int> forbidden_;
    Chain placed_;
    int depth_ = 0;
    int largest_ = 0;
    bool joining_ = true;
    std::vector<std::size_t> order_;
    // The most soldiers the walkers from each place in order_ on can bring.
    std::vector<std::uint32_t> upTo_;
    std::uint64_t positions_ = 0;
    Shared* shared_ = nullptr;
    int thread_ = 0;
    bool stopped_ = false;
    std::set<Chain> solutions_;
};

} // namespace

LevelSolver::LevelSolver(const Level& start) : start_(start) {}

bool LevelSolver::Wins(const Level& level) {
    Level copy(level);
    while (!copy.IsDone() && copy.StepsRun < MAX_STEPS) {
        copy.StepUnits();
    }
    return copy.IsDone();
}

SolveResult LevelSolver::Solve(const SolveLimits& limits) {
    Shared shared;
    std::vector<std::unique_ptr<Search>> searches;
    searches.push_back(std::make_unique<Search>(start_, limits));
    Search& search = *searches.front();
    SolveResult result;
    int most = 0;
    for (std::uint32_t n : start_.BlockAllowance) {
        most += int(std::min<std::uint32_t>(n, 1000));
    }
    most -= int(std::min<std::uint32_t>(start_.BlockAllowance[BlockEmpty], 1000));
    const bool bounded = limits.MaxBlocks >= 0 && limits.MaxBlocks < most;
    if (bounded) {
        most = limits.MaxBlocks;
    }
    result.State = SolveResult::Status::Unsolvable;
    search.Order(std::min(most, 2));
    const int threads = std::clamp(limits.Threads, 1, 64);
    if (threads > 1) {
        shared.Positions = search.Positions();
        search.Share(search, &shared, 0);
        for (int t = 1; t < threads; ++t) {
            searches.push_back(std::make_unique<Search>(start_, limits));
            searches.back()->Share(search, &shared, t);
        }
    }
    std::set<std::vector<std::uint32_t>> solutions;
    bool exhausted = false;
    for (int depth = 0; depth <= most && !exhausted; ++depth) {
        shared.Next = 0;
        std::vector<char> finished(searches.size(), 0);
        std::vector<std::thread> running;
        for (std::size_t t = 1; t < searches.size(); ++t) {
            running.emplace_back([&, t]() { finished[t] = searches[t]->Try(depth) ? 1 : 0; });
        }
        finished[0] = search.Try(depth) ? 1 : 0;
        for (std::thread& thread : running) {
            thread.join();
        }
        int largest = 0;
        for (const std::unique_ptr<Search>& s : searches) {
            solutions.insert(s->Solutions().begin(), s->Solutions().end());
            largest = std::max(largest, s->Largest());
        }
        if (std::find(finished.begin(), finished.end(), 0) != finished.end()) {
            result.State = SolveResult::Status::Stopped;
            break;
        }
        if (!solutions.empty()) {
            result.State = SolveResult::Status::Solved;
            result.FewestBlocks = depth;
            result.Example = search.Blocks(*solutions.begin());
            result.MinimalSolutions = solutions.size();
            result.CountComplete = limits.CountAll;
            result.ProvenNoneBelow = depth;
            break;
        }
        result.ProvenNoneBelow = depth + 1;
        // No set of that many blocks came up, so none of more can.
        exhausted = largest < depth;
    }
    if (result.State == SolveResult::Status::Unsolvable && bounded && !exhausted) {
        result.State = SolveResult::Status::Stopped;
    }
    for (const std::unique_ptr<Search>& s : searches) {
        result.Positions += s->Positions();
    }
    result.Seconds = search.Seconds();
    return result;
}

} // namespace TM::Solve
