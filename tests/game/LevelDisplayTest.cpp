/*
 * Drives Level::Display into a RecordingRenderer, which keeps each call's name, numbers, matrix
 * and texture, and checks the drawn result against the camera helpers WorldToWindow, WindowToWorld
 * and VisibleCells. DrawingAssets hands out a separate texture per tile type and one each for
 * still and animated unit sections, so a recorded quad can be traced back to what produced it. The
 * fixture gives every test a 3-column, 2-row level. ToWindow rebuilds the camera from the recorded
 * SetTransform calls, so drawn geometry can be followed to window pixels and compared with the
 * picking functions.
 */
#include "FakeGameAssets.h"
#include "game/Level.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace TM {
namespace {

using Testkit::Call;
using Testkit::RecordedTexture;
using Testkit::RecordingRenderer;
using Zandrel::Matrix4;
using Zandrel::Vector3;

// Answers tile type t with a section on texture t, and gives every named
// or animated section a 40 x 60 size on a texture of its own.
class DrawingAssets : public Testing::FakeGameAssets {
public:
    // One 32 x 32 texture per tile type, indexed by type, so tileTextures[t] is the texture a tile
    // of type t must be drawn with.
    DrawingAssets() {
        for (int type = 0; type < int(TILE_TYPE_COUNT); ++type) {
            tileTextures.push_back(std::make_unique<RecordedTexture>(32, 32, type));
        }
    }
    // at() throws std::out_of_range for a type past TILE_TYPE_COUNT rather than reading outside
    // the vector.
    Zandrel::tImageSection TileSection(std::uint32_t type) override {
        Zandrel::tImageSection section;
        section.Texture = tileTextures.at(type).get();
        section.Width = 32;
        section.Height = 32;
        return section;
    }
    Zandrel::tImageSection Section(const std::string&) override { return unitSection(&still); }
    Zandrel::tImageSection AnimationSection(const AnimationPosition&) override {
        return unitSection(&animated);
    }

    std::vector<std::unique_ptr<RecordedTexture>> tileTextures;
    // still and animated have the same size and number, so tests can tell them apart only by
    // address.
    RecordedTexture still{40, 60, 7};
    RecordedTexture animated{40, 60, 7};

private:
    static Zandrel::tImageSection unitSection(RecordedTexture* texture) {
        Zandrel::tImageSection section;
        section.Texture = texture;
        section.Width = 40;
        section.Height = 60;
        return section;
    }
};

class LevelDisplayTest : public ::testing::Test {
protected:
    LevelDisplayTest() : level(&assets) {
        level.SetDefaultTile(EmptyTile());
        level.Init(3, 2);
    }

    // Where a world point lands in the 640 x 480 window under the
    // transforms the last Display left set.
    Vector3 ToWindow(Vector3 world) const {
        // Only the last SetTransform of each kind counts. Kind 0 is taken as the world matrix, 1
        // as projection and any other kind as view, and their product in world-view-projection
        // order maps a point to clip space.
        Matrix4 world_, view, projection;
        for (const Call& call : renderer.CallsNamed("SetTransform")) {
            int kind = int(call.Numbers[0]);
            (kind == 0 ? world_ : kind == 1 ? projection : view) = call.Matrix;
        }
        Vector3 clip = Zandrel::TransformCoord(world, world_ * view * projection);
        // Clip x runs -1..1 from left to right and clip y runs 1..-1 from top to bottom, so clip
        // (-1, 1) lands at window (0, 0) and (1, -1) at (640, 480); z is passed through unchanged.
        return {(clip.x + 1) * 320, (1 - clip.y) * 240, clip.z};
    }

    DrawingAssets assets;
    Level level;
    RecordingRenderer renderer;
};

// Each case is checked three ways: through the matrices Display set, through WorldToWindow, and
// back through WindowToWorld, so drawing and picking cannot drift apart.
TEST_F(LevelDisplayTest, CameraMapsWorldPixelsToWindowPixelsAsThePickingFunctions) {
    struct Case {
        float zoom;
        PointF offset;
        PointF world;
        PointF window;
    };
    // At zoom 1 and offset (-320, 240), world pixels equal window pixels. At zoom 2 with (-160,
    // 360), world (1280, 960) reaches the far window corner (640, 480). Moving the first camera's
    // offset by (+20, +10) shifts world (0, 0) to window (-20, -10).
    const Case cases[] = {
        {1, {-320, 240}, {0, 0}, {0, 0}},          {1, {-320, 240}, {32, 32}, {32, 32}},
        {1, {-320, 240}, {640, 480}, {640, 480}},  {2, {-160, 360}, {0, 0}, {0, 0}},
        {2, {-160, 360}, {1280, 960}, {640, 480}}, {2, {-160, 360}, {640, 480}, {320, 240}},
        {1, {-300, 250}, {0, 0}, {-20, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "zoom " << c.zoom << " world " << c.world.X << "," << c.world.Y);
        level.Zoom = c.zoom;
        level.Offset = c.offset;
        // Calls are cleared for each case, so ToWindow sees only this Display's transforms.
        renderer.ClearCalls();
        level.Display(renderer);

        Vector3 drawn = ToWindow({c.world.X, c.world.Y, 0});
        EXPECT_NEAR(drawn.x, c.window.X, 1e-3);
        EXPECT_NEAR(drawn.y, c.window.Y, 1e-3);
        // The depth of a drawn point must stay within 0..1.
        EXPECT_GE(drawn.z, 0.0f);
        EXPECT_LE(drawn.z, 1.0f);

        PointF window = level.WorldToWindow(c.world);
        EXPECT_NEAR(window.X, c.window.X, 1e-3);
        EXPECT_NEAR(window.Y, c.window.Y, 1e-3);
        PointF world = level.WindowToWorld(c.window);
        EXPECT_NEAR(world.X, c.world.X, 1e-3);
        EXPECT_NEAR(world.Y, c.world.Y, 1e-3);
    }
}

// A level built without assets or Init still starts at zoom 1, with a camera under which world
// pixels are window pixels.
TEST_F(LevelDisplayTest, NewLevelShowsWorldAtWindowPixels) {
    Level fresh;
    EXPECT_EQ(fresh.Zoom, 1.0f);
    PointF window = fresh.WorldToWindow({100, 50});
    EXPECT_FLOAT_EQ(window.X, 100);
    EXPECT_FLOAT_EQ(window.Y, 50);
}

TEST_F(LevelDisplayTest, CallsComeInOrderColumnsOuterThenUnits) {
    // Column 0: never written, a block; column 1: empty, block; column 2: empty.
    Tile block = EmptyTile();
    block.TileType = 5;
    block.Color = 0xFF0000FF;
    level.SetTile(0, 0, Tile{});
    level.SetTile(0, 1, block);
    level.SetTile(1, 1, block);
    auto soldier = CreateUnit(UnitTinSoldierRed, &assets);
    soldier->Position = {100, 200};
    level.AddUnit(std::move(soldier));

    level.Display(renderer);

    std::vector<std::string> names;
    for (const Call& call : renderer.Calls()) {
        names.push_back(
            call.Name == "SetState" ? "SetState " + std::to_string(int(call.Numbers[0])) + "=" +
                                          std::to_string(int(call.Numbers[1]))
            : call.Name == "SetTransform" ? "SetTransform " + std::to_string(int(call.Numbers[0]))
                                          : call.Name);
    }
    // States and transforms come first, the transforms in kinds 2, 1, 0; then blend and state, one
    // DrawRect and the quads, tiles column by column and units last. Here the DrawRect is cell (0,
    // 0), the first two quads are cells (0, 1) and (1, 1), and the last is the soldier.
    const std::vector<std::string> expected = {
        "SetState 22=25", "SetState 23=25", "SetState 24=25", "SetTransform 2", "SetTransform 1",
        "SetTransform 0", "SetState 2=1",   "SetBlendMode",   "SetState 13=1",  "DrawRect",
        "DrawQuad",       "DrawQuad",       "DrawQuad",
    };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(renderer.CallsNamed("SetBlendMode")[0].Numbers, std::vector<double>{3});
    // The third transform is kind 0, the world matrix, and it is identity, so tile and unit
    // corners are recorded in world pixels.
    EXPECT_EQ(renderer.CallsNamed("SetTransform")[2].Matrix, Matrix4::Identity());

    // The magenta box fills cell (0, 0).
    EXPECT_EQ(renderer.CallsNamed("DrawRect")[0].Numbers,
              (std::vector<double>{0, 0, 0, 32, 32, 0, double(0xFFFF00FFu)}));
    // Cell (0, 1): corners top-left, top-right, bottom-left, bottom-right.
    auto quads = renderer.CallsNamed("DrawQuad");
    // Thirteen numbers: x, y and z for four corners, then the colour. Cell (0, 1) spans x 0..32
    // and y 32..64 and is tinted with the block's colour.
    EXPECT_EQ(quads[0].Numbers,
              (std::vector<double>{0, 32, 0, 32, 32, 0, 0, 64, 0, 32, 64, 0, double(0xFF0000FFu)}));
    EXPECT_EQ(quads[0].Texture, assets.tileTextures[5].get());
    // The second quad is cell (1, 1), whose left edge is at 1 x 32.
    EXPECT_EQ(quads[1].Numbers[0], 32);
    // The soldier: its 40 x 60 animation frame at half size on its feet.
    EXPECT_EQ(quads[2].Texture, &assets.animated);
    // The 40 x 60 frame is drawn at 20 x 30: x 90..110 is centred on Position.X 100, and y
    // 170..200 ends at Position.Y 200. It is untinted white.
    EXPECT_EQ(quads[2].Numbers, (std::vector<double>{90, 170, 0, 110, 170, 0, 90, 200, 0, 110, 200,
                                                     0, double(0xFFFFFFFFu)}));
}

TEST_F(LevelDisplayTest, UnitWithStillImageDrawsThatSection) {
    auto exit = CreateUnit(UnitExitRed, &assets);
    // The exit must have an image name, or the still section would not be the one expected and the
    // test would prove nothing.
    ASSERT_FALSE(exit->ImageName.empty());
    level.AddUnit(std::move(exit));
    level.Display(renderer);
    // Units draw after tiles, so the last quad is the exit's.
    EXPECT_EQ(renderer.CallsNamed("DrawQuad").back().Texture, &assets.still);
}

TEST_F(LevelDisplayTest, DimmedLevelHalvesColourChannelsAndForcesOpaque) {
    struct Case {
        std::uint32_t color;
        bool dimmed;
        std::uint32_t drawn;
    };
    // Channels are halved with truncation and alpha is set to FF. 0xFF0000FF becomes 0xFF00007F
    // (255 / 2 = 127), 0xA1 (161) becomes 0x50 (80), and alpha 0x80 becomes 0xFF; undimmed colours
    // pass through unchanged.
    const Case cases[] = {
        {0xFF0000FF, false, 0xFF0000FF},
        {0xFF0000FF, true, 0xFF00007F},
        {0x80FFFFFF, true, 0xFF7F7F7F},
        {0xFFA1A1FF, true, 0xFF50507F},
    };
    for (const Case& c : cases) {
        Tile block = EmptyTile();
        block.TileType = 2;
        block.Color = c.color;
        // Init(1, 1) resets the grid to a single cell for each case, so exactly one quad is drawn.
        level.Init(1, 1);
        level.SetTile(0, 0, block);
        level.Dimmed = c.dimmed;
        renderer.ClearCalls();
        level.Display(renderer);
        auto quads = renderer.CallsNamed("DrawQuad");
        ASSERT_EQ(quads.size(), 1u);
        // Index 12 is the colour, after the twelve corner coordinates.
        EXPECT_EQ(std::uint32_t(quads[0].Numbers[12]), c.drawn) << std::hex << c.color;
    }
}

TEST_F(LevelDisplayTest, TileTypeOutsideTableDrawsWithoutSection) {
    Tile odd = EmptyTile();
    odd.TileType = 1000;
    // Type 1000 lies past every tile texture; the cell is still drawn once, with no texture.
    level.SetTile(2, 1, odd);
    level.Display(renderer);
    auto quads = renderer.CallsNamed("DrawQuad");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Texture, nullptr);
}

} // namespace
// For each camera, every cell whose window rectangle overlaps the 640 x 480 window must fall
// inside VisibleCells. The range may visit at most twice the shown cells plus 100, so it cannot
// simply return the whole 100 x 80 grid.
TEST(LevelVisibleCellsTest, EveryCellInTheViewIsVisitedAndLittleElse) {
    struct Case {
        const char* name;
        PointF offset;
        float zoom;
        bool all; // the camera is unusable: every cell
    };
    // "beyond the level" shows no cell, so its range may hold at most 100 cells. Zoom 0 and NaN
    // give no usable mapping and must yield the full grid.
    const Case cases[] = {
        {"new level", {-320, 240}, 1, false},
        {"scrolled into the middle", {900, -1300}, 1, false},
        {"half a cell off", {-304, 224}, 1, false},
        {"zoomed out", {-320, 240}, 2, false},
        {"zoomed in", {500, -700}, 0.5f, false},
        {"beyond the level", {100000, 100000}, 1, false},
        {"zoom 0", {-320, 240}, 0, true},
        {"zoom not a number", {-320, 240}, std::nanf(""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        level.Init(100, 80);
        level.Offset = c.offset;
        level.Zoom = c.zoom;
        const Level::CellRange range = level.VisibleCells();
        if (c.all) {
            EXPECT_EQ(range, (Level::CellRange{0, 0, 100, 80}));
            continue;
        }
        int shown = 0;
        for (int x = 0; x < 100; ++x) {
            for (int y = 0; y < 80; ++y) {
                const float size = float(Level::CELL_SIZE);
                // a is the cell's top-left corner and b its bottom-right corner in window pixels;
                // a cell that only touches the window edge counts as hidden.
                PointF a = level.WorldToWindow({float(x) * size, float(y) * size});
                PointF b = level.WorldToWindow({float(x + 1) * size, float(y + 1) * size});
                if (b.X <= 0 || a.X >= 640 || b.Y <= 0 || a.Y >= 480) {
                    continue;
                }
                ++shown;
                EXPECT_TRUE(x >= range.left && x < range.right && y >= range.top &&
                            y < range.bottom)
                    << x << "," << y;
            }
        }
        // The range's area in cells, compared against the count of cells actually on screen.
        const int visited = (range.right - range.left) * (range.bottom - range.top);
        EXPECT_LE(visited, 2 * shown + 100);
    }
}

} // namespace TM
