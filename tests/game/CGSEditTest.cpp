#include "game/CGSEdit.h"

#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "game/StartSoldier.h"
#include "game/TestPlay.h"
#include "game/Tinmarch.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIEdit.h"
#include "platform/DebugOutput.h"
#include "tests/game/CGSEditFixture.h"
#include "tests/game/FakeGameAssets.h"
#include "tests/testkit/FakeInput.h"
#include "tests/testkit/RecordingRenderer.h"
#include "util/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace TM {
namespace {

using Testing::CGSEditTest;
using Testing::DATA;
using Testing::LEFT;
using Testing::RIGHT;

TEST_F(CGSEditTest, EntersWithTheNamedLevelAndTheStartingSelection) {
    EXPECT_EQ(EditedLevel().Width, 20);
    EXPECT_EQ(At(0, 0).TileType, TILE_EMPTY);
    EXPECT_EQ(editor_.CurrentBlock().Kind, BlockDiagonal);
    EXPECT_EQ(editor_.CurrentVariant(), 0);
    EXPECT_EQ(editor_.CurrentBlock().Color, 0xFFFF00FFu);
    EXPECT_FALSE(editor_.UnitMode());
    ASSERT_NE(editor_.UnitPreview(), nullptr);
    EXPECT_EQ(editor_.UnitPreview()->UnitType, UnitStartSoldierRed);
    EXPECT_EQ(editor_.Status(), "");
    EXPECT_FALSE(Field(CGSEdit::ID_DETAILS)->IsVisible());
    EXPECT_EQ(Text(CGSEdit::ID_WIDTH), "20");
    EXPECT_EQ(Text(CGSEdit::ID_OFFSET_X), "-320.00");
    EXPECT_EQ(Text(CGSEdit::ID_OFFSET_Y), "240.00");
    EXPECT_EQ(Text(CGSEdit::ID_ZOOM), "1024");
    auto* kinds = dynamic_cast<GUI::GUIComboBox*>(Field(CGSEdit::ID_ALLOWANCE_KIND));
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->ItemCount(), 7);
    EXPECT_EQ(kinds->GetSelected(), 0);
    EXPECT_EQ(kinds->GetItemText(0), "Single Block");
    EXPECT_EQ(kinds->GetItemData(6), BlockStairs);
}

TEST_F(CGSEditTest, DraggingPaintsLevelBlocksOverWholeEarlierBlocks) {
    // A long block on cells (2, 3)-(3, 3), then the wheel to the long block
    // and one painted from cell (1, 3): it takes cell (2, 3), so the whole
    // earlier block goes.
    Wheel(-1); // kind 2, variant 1 (upright)
    Wheel(-1); // kind 2, variant 0 (lying)
    ASSERT_EQ(editor_.CurrentBlock().Kind, BlockLong);
    ASSERT_EQ(editor_.CurrentVariant(), 0);
    Click(2 * 32 + 5, 3 * 32 + 5, LEFT);
    EXPECT_EQ(At(3, 3).BlockKind, std::uint32_t(BlockLong));

    Mouse(1 * 32 + 5, 3 * 32 + 5, LEFT);
    EXPECT_EQ(At(1, 3).BlockOrigin, (Point{1, 3}));
    EXPECT_EQ(At(2, 3).BlockOrigin, (Point{1, 3}));
    EXPECT_EQ(At(3, 3).TileType, TILE_EMPTY);
    EXPECT_EQ(At(1, 3).PlayerPlaced, 0);

    // Still held: the drag paints on.
    Mouse(5 * 32 + 5, 3 * 32 + 5, LEFT);
    EXPECT_EQ(At(5, 3).BlockKind, std::uint32_t(BlockLong));
    EXPECT_EQ(At(1, 3).BlockKind, std::uint32_t(BlockLong));
    // Moving without a button paints nothing.
    Mouse(8 * 32 + 5, 3 * 32 + 5, 0);
    EXPECT_EQ(At(8, 3).TileType, TILE_EMPTY);
}

TEST_F(CGSEditTest, PickingTakesTheCellsBlockAndColour) {
    Type(CGSEdit::ID_COLOUR, "0000FF");
    EXPECT_EQ(editor_.CurrentBlock().Color, 0xFF0000FFu);
    Wheel(1); // kind 3, variant 1
    Click(4 * 32 + 3, 5 * 32 + 3, LEFT);
    Type(CGSEdit::ID_COLOUR, "123456");

    Click(4 * 32 + 30, 5 * 32 + 30, RIGHT);
    EXPECT_EQ(editor_.CurrentBlock().Kind, BlockDiagonal);
    EXPECT_EQ(editor_.CurrentVariant(), 1);
    EXPECT_EQ(editor_.CurrentBlock().Color, 0xFF0000FFu);
    // Six digits, as the field takes no more.
    EXPECT_EQ(Text(CGSEdit::ID_COLOUR), "0000FF");

    // An empty cell picks the eraser, which clears whole blocks.
    Click(10 * 32, 10 * 32, RIGHT);
    EXPECT_EQ(editor_.CurrentBlock().Kind, BlockEmpty);
    EXPECT_EQ(editor_.CurrentVariant(), 0);
    Click(4 * 32 + 3, 5 * 32 + 3, LEFT);
    EXPECT_EQ(At(4, 5).TileType, TILE_EMPTY);
    EXPECT_EQ(At(4, 5).BlockKind, 0u);
}

TEST_F(CGSEditTest, PaintAndPickRoundTheCellDownAtTheGridsLeftAndTopEdges) {
    // The view moved so that the grid's edge lies 32 pixels into the window;
    // the other axis stays in column/row 3.
    EditedLevel().Offset = {-352.0f, 208.0f};
    const auto window = [](bool across, int fromEdge) {
        return across ? std::pair{32 + fromEdge, 32 + 3 * 32 + 5}
                      : std::pair{32 + 3 * 32 + 5, 32 + fromEdge};
    };
    const struct {
        int fromEdge;
        int cell;
    } cases[] = {{-31, -1}, {-1, -1}, {0, 0}, {31, 0}, {32, 1}};
    ASSERT_EQ(editor_.CurrentBlock().Kind, BlockDiagonal);
    for (const auto& c : cases) {
        for (const bool across : {true, false}) {
            SCOPED_TRACE(std::to_string(c.fromEdge) + (across ? " across" : " down"));
            EditedLevel().Init(20, 15);
            const auto [x, y] = window(across, c.fromEdge);
            Click(x, y, LEFT);
            int painted = 0;
            for (int cy = 0; cy < 15; ++cy) {
                for (int cx = 0; cx < 20; ++cx) {
                    painted += At(cx, cy).TileType != TILE_EMPTY ? 1 : 0;
                }
            }
            EXPECT_EQ(painted, c.cell < 0 ? 0 : 1);
            const Point cell = across ? Point{c.cell, 3} : Point{3, c.cell};
            if (c.cell >= 0) {
                EXPECT_EQ(At(cell.X, cell.Y).BlockKind, std::uint32_t(BlockDiagonal));
            }
        }
    }

    // Blocks in the first two columns and rows: picking takes one of them,
    // or the eraser outside the grid.
    EditedLevel().Init(20, 15);
    for (const bool across : {true, false}) {
        for (const int fromEdge : {0, 32}) {
            const auto [x, y] = window(across, fromEdge);
            Click(x, y, LEFT);
        }
    }
    for (const auto& c : cases) {
        for (const bool across : {true, false}) {
            SCOPED_TRACE(std::to_string(c.fromEdge) + (across ? " across" : " down"));
            const auto [x, y] = window(across, c.fromEdge);
            Click(x, y, RIGHT);
            EXPECT_EQ(editor_.CurrentBlock().Kind, c.cell < 0 ? BlockEmpty : BlockDiagonal);
        }
    }
}

TEST_F(CGSEditTest, WheelWalksEveryVariantOfAllNineKinds) {
    Type(CGSEdit::ID_COLOUR, "00FF00");
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    for (int i = 0; i < 17; ++i) {
        Wheel(1);
        seen.insert({editor_.CurrentBlock().Kind, editor_.CurrentVariant()});
        EXPECT_EQ(editor_.CurrentBlock().Color, 0xFF00FF00u);
    }
    EXPECT_EQ(seen.size(), 17u);
    EXPECT_TRUE(seen.contains({BlockEmpty, 0}));
    EXPECT_TRUE(seen.contains({BlockRollSingle, 0}));
    // Back where it began after a full turn.
    EXPECT_EQ(editor_.CurrentBlock().Kind, BlockDiagonal);
    EXPECT_EQ(editor_.CurrentVariant(), 0);

    // Down through kind 2's variants to kind 0, which wraps to kind 8; the
    // kind before that is entered at its last variant.
    const struct {
        std::int32_t steps;
        std::int32_t kind;
        std::int32_t variant;
    } downs[] = {{-4, BlockEmpty, 0}, {-1, BlockRollSingle, 0}, {-1, BlockStairs, 1}};
    for (const auto& d : downs) {
        for (int i = 0; i > d.steps; --i) {
            Wheel(-1);
        }
        EXPECT_EQ(editor_.CurrentBlock().Kind, d.kind);
        EXPECT_EQ(editor_.CurrentVariant(), d.variant);
    }
}

TEST_F(CGSEditTest, UnitModePlacesSelectsAndDeletesUnits) {
    Press(CGSEdit::KEY_M);
    ASSERT_TRUE(editor_.UnitMode());
    const auto& units = EditedLevel().Units();

    // A unit stands on the ground under the cell clicked, in its middle.
    Click(100, 200, LEFT);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->UnitType, UnitStartSoldierRed);
    EXPECT_EQ(units[0]->Position, (Point{3 * 32 + 16, 7 * 32}));
    EXPECT_EQ(editor_.SelectedUnit(), units[0].get());
    EXPECT_EQ(Text(CGSEdit::ID_RELEASE_COUNT), "1");
    EXPECT_EQ(Text(CGSEdit::ID_RELEASE_INTERVAL), "50");

    // Dragging with the button held places one unit, not one per move.
    Mouse(300, 200, LEFT);
    Mouse(340, 200, LEFT);
    EXPECT_EQ(units.size(), 2u);
    Mouse(340, 200, 0);

    // The wheel changes the type placed next, and its preview.
    Wheel(1);
    EXPECT_EQ(editor_.CurrentUnitType(), UnitExitBlue);
    EXPECT_EQ(editor_.UnitPreview()->UnitType, UnitExitBlue);
    Click(400, 200, LEFT);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[2]->UnitType, UnitExitBlue);

    // Clicking a unit selects it; its spawner fields follow.
    Click(112, 215, LEFT);
    EXPECT_EQ(units.size(), 3u);
    EXPECT_EQ(editor_.SelectedUnit(), units[0].get());

    // The facing button turns the selected unit.
    EXPECT_EQ(Text(CGSEdit::ID_FACING), "Left");
    Push(CGSEdit::ID_FACING);
    EXPECT_EQ(units[0]->FacingLeft, 0);
    EXPECT_EQ(Text(CGSEdit::ID_FACING), "Right");

    // Arrow presses move it by one pixel each.
    Press(CGSEdit::KEY_LEFT);
    Press(CGSEdit::KEY_UP);
    EXPECT_EQ(units[0]->Position, (Point{111, 223}));

    // The right button deletes the unit under it, and its selection.
    Click(111, 215, RIGHT);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->Position, (Point{9 * 32 + 16, 7 * 32}));
    EXPECT_EQ(editor_.SelectedUnit(), nullptr);

    // Six steps down the wheel is one up.
    for (int i = 0; i < 6; ++i) {
        Wheel(-1);
    }
    EXPECT_EQ(editor_.CurrentUnitType(), UnitStartSoldierBlue);
}

TEST_F(CGSEditTest, DetailsCloseFromTheirButtonAndFromEscape) {
    GUI::Component* details = Field(CGSEdit::ID_DETAILS);
    Push(CGSEdit::ID_TOGGLE_DETAILS);
    ASSERT_TRUE(details->IsVisible());
    Push(CGSEdit::ID_TOGGLE_DETAILS);
    EXPECT_FALSE(details->IsVisible());
    Push(CGSEdit::ID_TOGGLE_DETAILS);
    ASSERT_TRUE(details->IsVisible());
    Press(CGSEdit::KEY_ESCAPE);
    EXPECT_FALSE(details->IsVisible());
}

TEST_F(CGSEditTest, DetailsFieldsSetTheLevel) {
    Push(CGSEdit::ID_TOGGLE_DETAILS);
    ASSERT_TRUE(Field(CGSEdit::ID_DETAILS)->IsVisible());
    Level& level = EditedLevel();

    Type(CGSEdit::ID_TEXT1, "Bridges");
    Type(CGSEdit::ID_TEXT2, "Two ways over");
    Type(CGSEdit::ID_TARGET, "3");
    Type(CGSEdit::ID_OFFSET_X, "-100.5");
    Type(CGSEdit::ID_OFFSET_Y, "60");
    EXPECT_EQ(level.Text1, "Bridges");
    EXPECT_EQ(level.Text2, "Two ways over");
    EXPECT_EQ(level.Target, 3u);
    EXPECT_FLOAT_EQ(level.Offset.X, -100.5f);
    EXPECT_FLOAT_EQ(level.Offset.Y, 60.0f);

    const struct {
        const char* text;
        std::int32_t fixed;
    } zooms[] = {{"2048", 2048}, {"0", 1024}, {"", 1024}, {"512", 512}};
    for (const auto& z : zooms) {
        Type(CGSEdit::ID_ZOOM, z.text);
        EXPECT_EQ(level.ZoomFixed, z.fixed) << z.text;
        EXPECT_FLOAT_EQ(level.Zoom, float(z.fixed) / 1024.0f) << z.text;
    }

    // The allowance field edits the kind chosen in the combo box and shows
    // that kind's count when the choice changes.
    SelectKind(5); // Bridge
    Type(CGSEdit::ID_ALLOWANCE, "4");
    SelectKind(0); // Single Block
    Type(CGSEdit::ID_ALLOWANCE, "2");
    EXPECT_EQ(level.BlockAllowance[BlockBridge], 4u);
    EXPECT_EQ(level.BlockAllowance[BlockSingle], 2u);
    SelectKind(5);
    EXPECT_EQ(Text(CGSEdit::ID_ALLOWANCE), "4");

    // Sizes apply only when both lie in 4..500.
    const struct {
        const char* width;
        const char* height;
        std::int32_t expectWidth;
        std::int32_t expectHeight;
    } sizes[] = {
        {"30", "12", 30, 12}, {"3", "12", 30, 12}, {"30", "501", 30, 12}, {"500", "4", 500, 4}};
    Tile marked;
    marked.TileType = 7;
    level.SetTile(1, 1, marked);
    for (const auto& s : sizes) {
        Type(CGSEdit::ID_WIDTH, s.width);
        Type(CGSEdit::ID_HEIGHT, s.height);
        Push(CGSEdit::ID_APPLY_SIZE);
        EXPECT_EQ(level.Width, s.expectWidth) << s.width << " x " << s.height;
        EXPECT_EQ(level.Height, s.expectHeight) << s.width << " x " << s.height;
    }
    EXPECT_EQ(level.GetTile(1, 1).TileType, 7u);

    // With the panel open the level takes no clicks.
    const PointF world = level.WindowToWorld({200, 150});
    const Point cell{std::int32_t(world.X) / 32, std::int32_t(world.Y) / 32};
    ASSERT_TRUE(!level.IsOutside(cell.X, cell.Y));
    Click(200, 150, LEFT);
    EXPECT_EQ(level.GetTile(cell.X, cell.Y).TileType, TILE_EMPTY);
    Push(CGSEdit::ID_TOGGLE_DETAILS);
    Click(200, 150, LEFT);
    EXPECT_EQ(level.GetTile(cell.X, cell.Y).BlockKind, std::uint32_t(BlockDiagonal));
}

TEST_F(CGSEditTest, SavedLevelLoadsBackThroughTheNameField) {
    Level& level = EditedLevel();
    Type(CGSEdit::ID_LEVEL_NAME, "castle");
    Click(3 * 32, 4 * 32, LEFT);
    Press(CGSEdit::KEY_M);
    Click(150, 300, LEFT);
    Type(CGSEdit::ID_RELEASE_COUNT, "3");
    Type(CGSEdit::ID_RELEASE_INTERVAL, "80");
    Type(CGSEdit::ID_TEXT1, "Castle");
    Type(CGSEdit::ID_TEXT2, "Over the wall");
    Type(CGSEdit::ID_TARGET, "2");
    Type(CGSEdit::ID_ZOOM, "1536");
    SelectKind(6); // Stairs
    Type(CGSEdit::ID_ALLOWANCE, "5");
    // Zoom keys change the view only; the field's zoom is what is saved.
    Press(CGSEdit::KEY_ZOOM_0_8);
    EXPECT_FLOAT_EQ(level.Zoom, 0.8f);

    Push(CGSEdit::ID_SAVE);
    ASSERT_TRUE(std::filesystem::exists(UserFile("levelcastle.dat")));
    EXPECT_EQ(editor_.Status(), "Saved data/levelcastle.dat");

    // Change everything, then load it back.
    Press(CGSEdit::KEY_ZOOM_1_0);
    Type(CGSEdit::ID_TEXT1, "Other");
    Type(CGSEdit::ID_TARGET, "9");
    Type(CGSEdit::ID_ALLOWANCE, "1");
    Click(400, 300, LEFT);
    Press(CGSEdit::KEY_M);
    Click(3 * 32, 4 * 32, RIGHT);
    Wheel(1);
    Click(3 * 32, 4 * 32, LEFT);

    Push(CGSEdit::ID_LOAD);
    ASSERT_EQ(editor_.Asking(), CGSEdit::Question::LOAD) << "the changes would be lost";
    Push(CGSEdit::ID_YES);
    EXPECT_EQ(editor_.Status(), "Loaded data/levelcastle.dat");
    EXPECT_EQ(level.Text1, "Castle");
    EXPECT_EQ(level.Text2, "Over the wall");
    EXPECT_EQ(level.Target, 2u);
    EXPECT_EQ(level.ZoomFixed, 1536);
    EXPECT_FLOAT_EQ(level.Zoom, 1.5f);
    EXPECT_EQ(level.BlockAllowance[BlockStairs], 5u);
    EXPECT_EQ(level.GetTile(3, 4).BlockKind, std::uint32_t(BlockDiagonal));
    EXPECT_EQ(level.GetTile(3, 4).BlockVariant, 0u);
    ASSERT_EQ(level.Units().size(), 1u);
    auto* spawner = dynamic_cast<StartSoldier*>(level.Units()[0].get());
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->Position, (Point{4 * 32 + 16, 10 * 32}));
    EXPECT_EQ(spawner->ReleaseCount, 3);
    EXPECT_EQ(spawner->ReleaseInterval, 80);
    // The fields show the loaded level.
    EXPECT_EQ(Text(CGSEdit::ID_TEXT1), "Castle");
    EXPECT_EQ(Text(CGSEdit::ID_TARGET), "2");
    EXPECT_EQ(Text(CGSEdit::ID_ZOOM), "1536");
    EXPECT_EQ(Text(CGSEdit::ID_ALLOWANCE), "5");
    EXPECT_EQ(editor_.SelectedUnit(), nullptr);

    // F2 and F4 do the same as the buttons.
    Type(CGSEdit::ID_TARGET, "7");
    Press(CGSEdit::KEY_F2);
    Type(CGSEdit::ID_TARGET, "1");
    Press(CGSEdit::KEY_F4);
    Push(CGSEdit::ID_YES);
    EXPECT_EQ(level.Target, 7u);
}

TEST_F(CGSEditTest, NamesThatAreNoPlainLevelNamesReadAndWriteNothing) {
    Level& level = EditedLevel();
    Type(CGSEdit::ID_TARGET, "4");
    for (const char* name : {"../../x", "a b", "", "lev.1"}) {
        SCOPED_TRACE(name);
        Type(CGSEdit::ID_LEVEL_NAME, name);
        NRV::DebugCapture capture;
        Push(CGSEdit::ID_SAVE);
        EXPECT_TRUE(capture.Contains("Level name refused"));
        EXPECT_EQ(editor_.Status(), "Not saved: use letters, digits, - and _");
        EXPECT_EQ(Text(CGSEdit::ID_STATUS), editor_.Status());
        Push(CGSEdit::ID_LOAD);
        EXPECT_EQ(editor_.Status(), "Not loaded: use letters, digits, - and _");
        EXPECT_EQ(level.Target, 4u);
    }
    // Nothing but the fixture's level was written anywhere.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(CGSEditTest, LoadingANameWithoutAFileKeepsTheLevel) {
    Press(CGSEdit::KEY_M);
    Click(100, 200, LEFT);
    Type(CGSEdit::ID_LEVEL_NAME, "nothing");
    NRV::DebugCapture capture;
    Push(CGSEdit::ID_LOAD);
    EXPECT_TRUE(capture.Contains("CGSEdit::LoadLevel No level data/levelnothing.dat"));
    EXPECT_EQ(EditedLevel().Units().size(), 1u);
    EXPECT_NE(editor_.SelectedUnit(), nullptr);
}

TEST_F(CGSEditTest, ArrowsZoomAndModeKeysActOnlyWhileNoFieldIsTyped) {
    input_.held.insert(CGSEdit::KEY_RIGHT);
    input_.held.insert(CGSEdit::KEY_UP);
    editor_.Update(0.5f);
    EXPECT_FLOAT_EQ(EditedLevel().Offset.X, -320.0f + 125.0f);
    EXPECT_FLOAT_EQ(EditedLevel().Offset.Y, 240.0f - 125.0f);
    EXPECT_EQ(Text(CGSEdit::ID_OFFSET_X), "-195.00");
    EXPECT_EQ(Text(CGSEdit::ID_OFFSET_Y), "115.00");

    // Typing in a field keeps the arrows and the zoom keys to the field.
    editor_.Root()->SetFocus(Field(CGSEdit::ID_LEVEL_NAME));
    editor_.Update(0.5f);
    Press(CGSEdit::KEY_ZOOM_1_2);
    EXPECT_FLOAT_EQ(EditedLevel().Offset.X, -195.0f);
    EXPECT_FLOAT_EQ(EditedLevel().Zoom, 1.0f);
    // Nor does an M typed into a field switch to units.
    Press(CGSEdit::KEY_M);
    EXPECT_FALSE(editor_.UnitMode());
    editor_.Root()->SetFocus(nullptr);
    Press(CGSEdit::KEY_ZOOM_1_2);
    EXPECT_FLOAT_EQ(EditedLevel().Zoom, 1.2f);
}

TEST_F(CGSEditTest, DrawsTheBlockAtTheMouseOrTheSelectionAndPreview) {
    Testkit::RecordingRenderer renderer;
    Mouse(100, 120, 0);
    editor_.Display(renderer);
    // A diagonal block: one quad, its corner at the mouse point.
    const auto quads = renderer.CallsNamed("DrawQuad");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Numbers[0], 100);
    EXPECT_EQ(quads[0].Numbers[1], 120);

    Press(CGSEdit::KEY_M);
    Click(100, 200, LEFT);
    Mouse(300, 250, 0);
    renderer.ClearCalls();
    editor_.Display(renderer);
    const auto frames = renderer.CallsNamed("DrawFrame");
    ASSERT_EQ(frames.size(), 1u);
    // The spawner's bounds: 20 x 20 standing on (112, 224).
    EXPECT_EQ(frames[0].Numbers,
              (std::vector<double>{102, 204, 0, 20, 20, 0, double(0xFF00FF00u)}));
    // The preview stands where a click would place it.
    EXPECT_EQ(editor_.UnitPreview()->Position, (Point{9 * 32 + 16, 8 * 32}));
}

TEST_F(CGSEditTest, TestPlayTakesTheLevelUnsavedAndComesBackToTheSameEdit) {
    Click(2 * 32 + 5, 3 * 32 + 5, LEFT);
    const NRV::IO::ByteBuffer edited = EditedLevel().Save();
    Press(CGSEdit::KEY_F5);
    EXPECT_EQ(TestPlay::Instance().LevelBytes().Size(), edited.Size());
    EXPECT_TRUE(editor_.Modified()) << "nothing was saved";
    EXPECT_FALSE(std::filesystem::exists(UserFile("leveltestplay.dat")));

    // Covered, the editor neither shows nor takes keys.
    editor_.OnCovered();
    EXPECT_FALSE(editor_.Root()->IsVisible());
    Press(CGSEdit::KEY_M);
    EXPECT_FALSE(editor_.UnitMode());
    input_.pressed.clear();

    TestPlay::Instance().End(true, 120);
    editor_.OnUncovered();
    EXPECT_TRUE(editor_.Root()->IsVisible());
    EXPECT_EQ(editor_.Status(), "Solved by test-play");
    EXPECT_NE(At(2, 3).TileType, TILE_EMPTY);
    ASSERT_TRUE(editor_.Undo());
    EXPECT_EQ(At(2, 3).TileType, TILE_EMPTY);
    TestPlay::Instance().Clear();
}

TEST(CGSEditHeadlessTest, WorksWithoutApplicationGuiOrInput) {
    CGSEdit editor;
    editor.Init();
    EXPECT_EQ(editor.Root(), nullptr);
    // No level to load: an empty grid, on which blocks can be placed.
    const Level& level = editor.EditedLevel();
    ASSERT_EQ(level.Width, 20);
    ASSERT_EQ(level.Height, 15);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(level.GetTile(x, y).TileType, TILE_EMPTY) << x << "," << y;
        }
    }
    editor.Update(0.1f);
    Testkit::RecordingRenderer renderer;
    editor.Display(renderer);
    EXPECT_FALSE(renderer.Calls().empty());
}

} // namespace
} // namespace TM
