// The solver's table of blocks against the game's collision test: for a
// one-pixel column anywhere in and around a level holding every block kind,
// both must find the same hit and the same water, also after blocks are
// placed and taken off again.

#include "tools/solve/WalkGrid.h"

#include "tests/game/LevelText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using TM::Level;
using TM::Rect;
using TM::Solve::WalkGrid;

constexpr std::uint32_t MOVES[] = {Level::MoveDown, Level::MoveLeft, Level::MoveRight,
                                   Level::MoveLeft | Level::MoveUp,
                                   Level::MoveRight | Level::MoveUp};

// Every pixel column from x0 to x1 (the whole level and a margin by
// default) and every height a soldier's column can have, with each move, as
// the game and as the grid judge it.
void ExpectSameJudgement(const Level& level, const WalkGrid& grid, std::int32_t x0 = -40,
                         std::int32_t x1 = -1) {
    if (x1 < 0) {
        x1 = level.Width * Level::CELL_SIZE + 40;
    }
    int differences = 0;
    for (std::int32_t x = x0; x < x1; ++x) {
        for (std::int32_t top = -40; top < level.Height * Level::CELL_SIZE + 10; ++top) {
            for (std::uint32_t move : MOVES) {
                std::uint32_t result = 0;
                const bool game = level.Collide(Rect{x, top, x + 1, top + 29}, move, result);
                bool water = false;
                const bool fast = grid.Collide(x, top, top + 29, move, water);
                const bool gameWater = (result & Level::HitWater) != 0;
                if ((game != fast || gameWater != water) && ++differences <= 5) {
                    ADD_FAILURE() << "column " << x << " from " << top << " moving " << move
                                  << ": game " << game << "/" << gameWater << ", grid " << fast
                                  << "/" << water;
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

class WalkGridTest : public testing::Test {
protected:
    void SetUp() override {
        TM::Testing::LevelText text;
        text.Rows = {"..........", ".H-V.p-q-.", ".#.|/\\xX.o", "~.S.s.=-O.", "####~###|#"};
        TM::Testing::BuildLevel(level, text);
    }

    Level level;
};

TEST_F(WalkGridTest, JudgesEveryBlockKindAsTheGameDoes) {
    const WalkGrid grid(level);
    ASSERT_TRUE(grid.Usable());
    ExpectSameJudgement(level, grid);
}

TEST_F(WalkGridTest, FollowsBlocksPlacedAndTakenOff) {
    WalkGrid grid(level);
    const TM::BlockDef& bridge = *TM::BlockCatalogue::Standard().Find(TM::BlockBridge, 0);
    std::map<TM::Point, std::uint32_t> removed;
    const std::vector<std::uint32_t> cells{0 * 10 + 1, 0 * 10 + 2};
    level.PlaceBlock(1, 0, bridge, 0, true, removed);
    grid.Refresh(level, cells);
    ExpectSameJudgement(level, grid, 0, 128);
    level.RemoveBlock(1, 0);
    grid.Refresh(level, cells);
    ExpectSameJudgement(level, grid, 0, 128);
}

TEST(WalkGrid, WrappingGridIsLeftToTheGame) {
    Level level;
    TM::Testing::LevelText text;
    text.Rows = {"....", "####"};
    TM::Testing::BuildLevel(level, text);
    level.WrapX = true;
    EXPECT_FALSE(WalkGrid(level).Usable());
}

} // namespace
