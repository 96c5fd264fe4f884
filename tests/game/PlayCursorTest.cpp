/*
 * Tests PlayCursor, which keeps a cell on the level grid that either follows the pointer or is
 * moved by steps and glides, and tracks which of the two leads; Preview is the pixel position to
 * show. It also tests HeldRepeat, which turns a held direction into a count of steps per frame.
 * Cells are 32 pixels square.
 */
#include "game/PlayCursor.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace TM {
namespace {

// A grid of 8 x 6 cells; the pointer last reported over cell (2, 3).
PlayCursor FromPointer() {
    PlayCursor cursor;
    // The second point is a level pixel position: 69 / 32 = 2 and 126 / 32 = 3 give cell (2, 3).
    cursor.PointerAt({100, 100}, {2 * 32 + 5, 3 * 32 + 30});
    return cursor;
}

TEST(PlayCursorTest, StepsStartAtThePointersCellAndStayOnTheGrid) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> steps;
        Point cell;
    };
    // A step moves at most one cell per axis, so (5, -9) acts as (1, -1) from (2, 3); steps past
    // an edge stop at 0 or at the width or height minus one.
    const Case cases[] = {
        {"one right", {{1, 0}}, {3, 3}},
        {"up and left", {{0, -1}, {-1, 0}}, {1, 2}},
        {"past the left edge", {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}, {0, 3}},
        {"past the bottom", {{0, 1}, {0, 1}, {0, 1}, {0, 1}}, {2, 5}},
        {"a wild step is one cell", {{5, -9}}, {3, 2}},
    };
    for (const Case& c : cases) {
        PlayCursor cursor = FromPointer();
        for (auto [dx, dy] : c.steps) {
            cursor.Step(dx, dy, 8, 6);
        }
        EXPECT_TRUE(cursor.CursorLeads()) << c.name;
        EXPECT_EQ(cursor.Cell(), c.cell) << c.name;
        EXPECT_EQ(cursor.Preview(), (Point{c.cell.X * 32 + 16, c.cell.Y * 32 + 16})) << c.name;
    }
}

TEST(PlayCursorTest, WhicheverMovedLastLeads) {
    PlayCursor cursor = FromPointer();
    EXPECT_FALSE(cursor.CursorLeads());
    EXPECT_EQ(cursor.Preview(), (Point{2 * 32 + 5, 3 * 32 + 30}));

    cursor.Step(1, 0, 8, 6);
    // The GUI repeats the pointer's report every frame: one that did not
    // move keeps the cursor.
    EXPECT_FALSE(cursor.PointerAt({100, 100}, {2 * 32 + 5, 3 * 32 + 30}));
    EXPECT_TRUE(cursor.CursorLeads());

    // A pointer that moved leads again, and the preview becomes its pixel position instead of a
    // cell centre.
    EXPECT_TRUE(cursor.PointerAt({101, 100}, {2 * 32 + 6, 3 * 32 + 30}));
    EXPECT_EQ(cursor.Preview(), (Point{2 * 32 + 6, 3 * 32 + 30}));

    cursor.Step(0, 1, 8, 6);
    cursor.TakeByPointer();
    EXPECT_FALSE(cursor.CursorLeads());
}

TEST(PlayCursorTest, OverButtonsOnlyTheLeadingMouseCannotPlace) {
    PlayCursor cursor = FromPointer();
    cursor.PointerOverLevel(false);
    EXPECT_FALSE(cursor.OverLevel());
    cursor.Step(1, 0, 8, 6);
    EXPECT_TRUE(cursor.OverLevel());
    cursor.TakeByPointer();
    EXPECT_FALSE(cursor.OverLevel());
}

TEST(PlayCursorTest, GlidingMovesByPixelsAndStopsAtTheGridsEdge) {
    PlayCursor cursor = FromPointer();
    // Gliding starts from the centre of the pointer's cell, x 80, so 20 pixels right gives x 100,
    // which lies in cell 3.
    cursor.Glide(20.0f, 0.0f, 8, 6);
    EXPECT_EQ(cursor.Preview(), (Point{2 * 32 + 36, 3 * 32 + 16}));
    EXPECT_EQ(cursor.Cell(), (Point{3, 3}));
    // A huge glide clamps to the grid's last pixel, y = 6 * 32 - 1 = 191, and a NaN offset leaves
    // the cell where it was.
    cursor.Glide(-1000.0f, 1000.0f, 8, 6);
    EXPECT_EQ(cursor.Cell(), (Point{0, 5}));
    EXPECT_EQ(cursor.Preview(), (Point{0, 6 * 32 - 1}));
    cursor.Glide(std::numeric_limits<float>::quiet_NaN(), 0.0f, 8, 6);
    EXPECT_EQ(cursor.Cell(), (Point{0, 5}));
}

TEST(PlayCursorTest, AnEmptyGridKeepsTheCursorOnCellZero) {
    PlayCursor cursor = FromPointer();
    cursor.Step(1, 1, 0, 0);
    EXPECT_EQ(cursor.Cell(), (Point{0, 0}));
}

TEST(HeldRepeatTest, StepsOnThePressThenRepeatsAfterTheDelay) {
    HeldRepeat repeat;
    EXPECT_EQ(repeat.Update(false, 0.02f), 0);
    EXPECT_EQ(repeat.Update(true, 0.02f), 1);
    // Held for less than DELAY gives no step; the next 0.02 s crosses it by 0.01 and gives one,
    // and three intervals then give three.
    EXPECT_EQ(repeat.Update(true, HeldRepeat::DELAY - 0.01f), 0);
    EXPECT_EQ(repeat.Update(true, 0.02f), 1);
    EXPECT_EQ(repeat.Update(true, HeldRepeat::INTERVAL * 3), 3);
    // A frame of a minute does not flood the cursor.
    EXPECT_LE(repeat.Update(true, 60.0f), 8);
    EXPECT_EQ(repeat.Update(false, 0.02f), 0);
    EXPECT_EQ(repeat.Update(true, 0.02f), 1);
}

} // namespace
} // namespace TM
