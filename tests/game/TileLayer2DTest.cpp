/*
 * Checks the 2-D tile grid. Reads outside the cells return the default tile, and writes outside
 * are dropped. Optional wrapping is checked on each axis, and resizing keeps overlapping cells.
 * Size limits refuse grids that are too large or negative and leave a grid unchanged. Copies own
 * their cells, and a copy whose allocation fails comes out empty and is reported.
 */
#include "game/TileLayer2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>

namespace {

using Grid = NRV::Gamebase::TileLayer2D<int>;

TEST(TileLayer2DTest, ReadsOutsideGiveTheDefaultAndWritesThroughThemChangeNothing) {
    Grid grid;
    grid.SetDefaultTile(7);
    // Before Init there are no cells, so every read gives the default.
    EXPECT_EQ(grid.GetTile(0, 0), 7); // no cells yet
    grid.Init(3, 2);
    grid.SetTile(2, 1, 5);
    grid.SetTile(3, 1, 9); // outside: ignored
    EXPECT_EQ(grid.GetTile(2, 1), 5);
    EXPECT_EQ(grid.GetTile(0, 0), 7);

    // An outside read returns a writable reference. Writing through it leaves DefaultTile and
    // later outside reads unchanged.
    grid.GetTile(-1, 0) = 42;
    EXPECT_EQ(grid.DefaultTile, 7);
    EXPECT_EQ(grid.GetTile(3, 0), 7);
    EXPECT_TRUE(grid.IsOutside(3, 0));
    EXPECT_TRUE(grid.IsOutside(0, -1));
    EXPECT_FALSE(grid.IsOutside(2, 1));
}

TEST(TileLayer2DTest, WrappingBringsCoordinatesIntoTheGrid) {
    Grid grid;
    grid.Init(3, 2);
    grid.SetTile(0, 0, 1);
    grid.SetTile(2, 1, 2);
    grid.WrapX = true;
    EXPECT_EQ(grid.GetTile(3, 0), 1);
    EXPECT_EQ(grid.GetTile(-1, 1), 2);
    // With WrapX on, −7 wraps to column 2 of 3, since −7 = −3 × 3 + 2.
    EXPECT_EQ(grid.GetTile(-7, 1), 2);
    EXPECT_EQ(grid.GetTile(0, 2), 0); // y does not wrap
    EXPECT_TRUE(grid.IsOutside(0, 2));
    EXPECT_FALSE(grid.IsOutside(-5, 0));
    grid.WrapY = true;
    // With both axes wrapping, (5, 3) maps to (2, 1) in a 3 × 2 grid.
    EXPECT_EQ(grid.GetTile(5, 3), 2);
    EXPECT_FALSE(grid.IsOutside(-100, 100));
}

TEST(TileLayer2DTest, ResizeKeepsTheOverlapAndFillsNewCellsWithTheDefault) {
    Grid grid;
    grid.SetDefaultTile(-1);
    grid.Init(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            grid.SetTile(x, y, x + 10 * y);
        }
    }
    grid.Resize(2, 4);
    EXPECT_EQ(grid.Width, 2);
    EXPECT_EQ(grid.Height, 4);
    // Cell (1, 2) held 1 + 10 × 2 = 21 before the resize and keeps it. Row 3 is new and takes the
    // default.
    EXPECT_EQ(grid.GetTile(1, 2), 21);
    EXPECT_EQ(grid.GetTile(0, 3), -1);
    grid.Resize(0, 5); // ignored
    EXPECT_EQ(grid.Width, 2);
}

struct SizeCase {
    std::int32_t width;
    std::int32_t height;
    bool accepted;
};

TEST(TileLayer2DTest, InitAndResizeRefuseGridsTooLargeToHold) {
    // 4096 × 976 cells are accepted. Any side over 4096, a 2000 × 2001 grid with more cells than
    // that, and negative sides are refused.
    const SizeCase cases[] = {
        {4096, 976, true},
        {4097, 1, false},
        {1, 4097, false},
        {2000, 2001, false},
        {-3, 5, false},
        {5, -3, false},
        {0x7FFFFFFF, 0x7FFFFFFF, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        NRV::DebugCapture capture;
        Grid grid;
        grid.Init(c.width, c.height);
        EXPECT_EQ(grid.HasCells(), c.accepted);
        EXPECT_EQ(grid.Width, c.accepted ? c.width : 0);
        // Each refusal is logged and the grid is left with no cells.
        EXPECT_EQ(capture.Contains("TileLayer2D::Init Refusing a grid of"), !c.accepted);

        Grid kept;
        kept.Init(2, 2);
        // A refused Resize leaves the existing 2 × 2 grid as it was.
        kept.Resize(c.width, c.height);
        bool resized = kept.Width == c.width && kept.Height == c.height;
        EXPECT_EQ(resized, c.accepted && c.width > 0 && c.height > 0);
        if (!resized) {
            EXPECT_EQ(kept.Width, 2);
        }
    }
}

TEST(TileLayer2DTest, CopiesOwnTheirCells) {
    Grid grid;
    grid.Init(2, 2);
    grid.SetTile(1, 1, 3);
    // The copy gets its own cells, so writing to it leaves the original's cell unchanged.
    Grid copy = grid;
    copy.SetTile(1, 1, 4);
    EXPECT_EQ(grid.GetTile(1, 1), 3);
    EXPECT_EQ(copy.GetTile(1, 1), 4);
}

// A tile whose arrays cannot be allocated while refuse is set, as when
// memory runs out.
struct Scarce {
    static inline bool refuse = false;
    int value = 0;
    // The class-level array new is used for the grid's cell arrays of this type, so setting refuse
    // makes them fail. The nothrow form returns null instead of throwing.
    static void* operator new[](std::size_t size) {
        if (refuse) {
            throw std::bad_alloc();
        }
        return ::operator new[](size);
    }
    static void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
        return refuse ? nullptr : ::operator new[](size, std::nothrow);
    }
    static void operator delete[](void* p) { ::operator delete[](p); }
};

TEST(TileLayer2DTest, CopyThatCannotBeAllocatedIsEmptyAndReported) {
    NRV::Gamebase::TileLayer2D<Scarce> grid;
    grid.Init(3, 2);
    NRV::DebugCapture capture;
    Scarce::refuse = true;
    std::optional<NRV::Gamebase::TileLayer2D<Scarce>> copy;
    // The failure must not escape as an exception. The copy must still be constructed, with no
    // cells and zero width.
    EXPECT_NO_THROW(copy.emplace(grid));
    Scarce::refuse = false;
    ASSERT_TRUE(copy.has_value());
    EXPECT_FALSE(copy->HasCells());
    EXPECT_EQ(copy->Width, 0);
    EXPECT_TRUE(capture.Contains("TileLayer2D::CopyFrom Cannot allocate a grid of 3 x 2 cells"));
}

} // namespace
