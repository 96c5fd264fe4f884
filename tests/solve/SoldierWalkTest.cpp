// One soldier's walk: how it ends on small levels, and the same walk, cell
// reads and snapshots whether its steps are worked out on the solver's table
// of blocks or run through the game's own soldier code (on every campaign
// level, with blocks placed at random).

#include "tools/solve/SoldierWalk.h"

#include "tests/game/LevelText.h"
#include "tools/levelc/LevelSource.h"
#include "tools/solve/ShippedUnitBounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using TM::Level;
using TM::Unit;
using TM::Solve::SoldierWalk;
using TM::Solve::WalkGrid;

// Step limit for each walk; every end case below must finish under it, the endless one included.
constexpr std::uint32_t LIMIT = 6000;

// The level a walk needs: its blocks and exits only.
void KeepBlocksAndExits(Level& level) {
    // Units to drop are gathered first and removed afterwards, so Units() is not changed while
    // being iterated.
    std::vector<const Unit*> others;
    for (const std::unique_ptr<Unit>& unit : level.Units()) {
        if (unit->UnitType != TM::UnitExitRed && unit->UnitType != TM::UnitExitBlue) {
            others.push_back(unit.get());
        }
    }
    for (const Unit* unit : others) {
        level.RemoveUnit(unit);
    }
}

// A soldier as a post at the unit's place and facing releases it.
std::unique_ptr<Unit> SoldierAt(const Unit& post, TM::IGameAssets* assets) {
    // Every post that is not a red start post yields a blue soldier.
    const bool red = post.UnitType == TM::UnitStartSoldierRed;
    std::unique_ptr<Unit> soldier =
        TM::CreateUnit(red ? TM::UnitTinSoldierRed : TM::UnitTinSoldierBlue, assets);
    soldier->Position = post.Position;
    soldier->FacingLeft = post.FacingLeft;
    return soldier;
}

const Unit& FirstPost(const Level& level) {
    for (const std::unique_ptr<Unit>& unit : level.Units()) {
        if (unit->UnitType == TM::UnitStartSoldierRed ||
            unit->UnitType == TM::UnitStartSoldierBlue) {
            return *unit;
        }
    }
    // With no post the test fails, and the first unit is returned only so the function has
    // something to return.
    ADD_FAILURE() << "no post";
    return *level.Units().front();
}

struct Walked {
    SoldierWalk::Outcome Out;
    std::vector<std::uint32_t> Touch;
    std::vector<SoldierWalk::State> Snapshots;
};

Walked WalkOnce(SoldierWalk& walk, Level& level, const WalkGrid* grid) {
    Walked w;
    // Touch has one entry per cell, all starting at NEVER; Snapshots starts with the Begin state
    // so both walks' lists are compared from the same start.
    w.Touch.assign(std::size_t(level.Width) * std::size_t(level.Height), SoldierWalk::NEVER);
    w.Snapshots.push_back(walk.Begin());
    std::vector<SoldierWalk::Turn> turns;
    const SoldierWalk::Record record{&w.Touch, &w.Snapshots};
    // The same walk object serves both walks in each test, and a null grid makes it step through
    // the game's own code instead of the table.
    w.Out = walk.Walk(level, grid, walk.Begin(), turns, &record);
    return w;
}

struct EndCase {
    const char* Name;
    std::vector<std::string> Rows;
    bool Arrives;
};

// In the rows, R is the post, E the exit, # level blocks, ~ water and / a ramp, as the case names
// bear out.
const EndCase END_CASES[] = {
    {"WalksToItsExit", {"........", "R....E..", "########"}, true},
    {"DrownsInWater", {"........", "R.......", "###~####"}, false},
    {"WalksBetweenTwoWallsForEver", {"........", "#R....#.", "########"}, false},
    {"FallsOffTheGrid", {"........", "R.......", "###....."}, false},
    {"ClimbsARampToItsExit", {"......E.", "R..../##", "########"}, true},
};

class SoldierWalkEnds : public testing::TestWithParam<EndCase> {};

TEST_P(SoldierWalkEnds, EndsAsTheGameWould) {
    TM::Solve::ShippedUnitBounds assets;
    Level level;
    TM::Testing::LevelText text;
    text.Rows = GetParam().Rows;
    TM::Testing::BuildLevel(level, text, &assets);
    const std::unique_ptr<Unit> soldier = SoldierAt(FirstPost(level), &assets);
    // The soldier is made before the post is removed, since SoldierAt reads the post's position
    // and facing.
    KeepBlocksAndExits(level);
    SoldierWalk walk(*soldier, LIMIT, level);
    const WalkGrid grid(level);
    const Walked fast = WalkOnce(walk, level, &grid);
    const Walked game = WalkOnce(walk, level, nullptr);
    // Arrival is NEVER when the soldier never reaches an exit; both walks must agree on arrival
    // and on the end step.
    EXPECT_EQ(fast.Out.Arrival != SoldierWalk::NEVER, GetParam().Arrives);
    EXPECT_EQ(fast.Out.Arrival, game.Out.Arrival);
    EXPECT_EQ(fast.Out.End, game.Out.End);
    EXPECT_LT(fast.Out.End, LIMIT);
}

INSTANTIATE_TEST_SUITE_P(Levels, SoldierWalkEnds, testing::ValuesIn(END_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SoldierWalk, StopsAtTheLastStepThatCounts) {
    TM::Solve::ShippedUnitBounds assets;
    Level level;
    TM::Testing::LevelText text;
    text.Rows = {"..........", "R.......E.", "##########"};
    TM::Testing::BuildLevel(level, text, &assets);
    const std::unique_ptr<Unit> soldier = SoldierAt(FirstPost(level), &assets);
    KeepBlocksAndExits(level);
    SoldierWalk walk(*soldier, 100, level);
    const WalkGrid grid(level);
    const Walked w = WalkOnce(walk, level, &grid);
    EXPECT_EQ(w.Out.Arrival, SoldierWalk::NEVER);
    // The exit is eight cells away and there is no arrival within 100 steps, so End is 101, one
    // past the limit.
    EXPECT_EQ(w.Out.End, 101u);
}

// Compares the snapshot fields position, step, turns and both facings.
bool SameState(const SoldierWalk::State& a, const SoldierWalk::State& b) {
    return a.Position == b.Position && a.Step == b.Step && a.Turns == b.Turns &&
           a.FacingLeft == b.FacingLeft && a.SeenFacingLeft == b.SeenFacingLeft;
}

TEST(SoldierWalk, StepsOnTheTableAsInTheGameOnEveryCampaignLevel) {
    const std::filesystem::path levels = TINMARCH_DATA_DIR "/levels";
    // A fixed seed makes every run place the same blocks.
    std::mt19937 random(21);
    int walks = 0;
    // Levels are read from level1.dat upward, stopping at the first missing number.
    for (int n = 1; std::filesystem::exists(levels / ("level" + std::to_string(n) + ".dat")); ++n) {
        std::string bytes;
        ASSERT_TRUE(TM::Content::ReadTextFile(
            (levels / ("level" + std::to_string(n) + ".dat")).string(), bytes));
        TM::Solve::ShippedUnitBounds assets;
        Level level;
        level.SetAssets(&assets);
        level.Load(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        std::vector<std::unique_ptr<Unit>> soldiers;
        for (const std::unique_ptr<Unit>& unit : level.Units()) {
            if (unit->UnitType == TM::UnitStartSoldierRed ||
                unit->UnitType == TM::UnitStartSoldierBlue) {
                soldiers.push_back(SoldierAt(*unit, &assets));
            }
        }
        // Posts are turned into soldiers before KeepBlocksAndExits removes them.
        KeepBlocksAndExits(level);
        for (int round = 0; round < 12; ++round) {
            // A few blocks of any kind on empty cells, where they fit.
            Level blocked(level);
            std::uniform_int_distribution<int> kind(TM::BlockSingle, TM::BLOCK_KIND_COUNT - 1);
            for (int tries = 0; tries < 60; ++tries) {
                const std::int32_t k = kind(random);
                const std::size_t variants = TM::BlockCatalogue::Standard().VariantCount(k);
                // A kind with no variants uses up one of the 60 tries.
                if (variants == 0) {
                    continue;
                }
                const auto v = std::uint32_t(random() % variants);
                const TM::BlockDef& def = *TM::BlockCatalogue::Standard().Find(k, v);
                const auto x = std::int32_t(random() % std::uint32_t(level.Width));
                const auto y = std::int32_t(random() % std::uint32_t(level.Height));
                if (blocked.CanPlaceBlock(x, y, def, false)) {
                    std::map<TM::Point, std::uint32_t> removed;
                    blocked.PlaceBlock(x, y, def, v, true, removed);
                }
            }
            // The table is built after the round's blocks are placed and is shared by every
            // soldier of that round.
            const WalkGrid grid(blocked);
            for (const std::unique_ptr<Unit>& soldier : soldiers) {
                SoldierWalk walk(*soldier, LIMIT, blocked);
                const Walked fast = WalkOnce(walk, blocked, &grid);
                const Walked game = WalkOnce(walk, blocked, nullptr);
                ++walks;
                ASSERT_EQ(fast.Out.Arrival, game.Out.Arrival) << "level " << n;
                ASSERT_EQ(fast.Out.End, game.Out.End) << "level " << n;
                // Besides the outcome, the table walk must leave the same value in every cell of
                // Touch and record identical snapshots.
                ASSERT_EQ(fast.Touch, game.Touch) << "level " << n;
                ASSERT_EQ(fast.Snapshots.size(), game.Snapshots.size()) << "level " << n;
                for (std::size_t i = 0; i < fast.Snapshots.size(); ++i) {
                    ASSERT_TRUE(SameState(fast.Snapshots[i], game.Snapshots[i]))
                        << "level " << n << " snapshot " << i;
                }
            }
        }
    }
    // More than 500 walks are required, so the test fails if too few levels or soldiers were
    // found.
    EXPECT_GT(walks, 500);
}

} // namespace
