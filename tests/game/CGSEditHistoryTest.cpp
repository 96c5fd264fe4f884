/*
 * Checks the editor's undo history. A held stroke, a run of nudges or typing in one field each
 * undo as a single step, and redo answers to Ctrl+Y and to Ctrl+Shift+Z. Placing, turning and
 * deleting a unit come back in reverse order. View offset and brush colour stay out of the
 * history. Saving moves the unmodified mark, and loading clears the history.
 */
#include "game/CGSEdit.h"
#include "tests/game/CGSEditFixture.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

using Testing::CGSEditTest;
using Testing::LEFT;
using Testing::RIGHT;

class CGSEditHistoryTest : public CGSEditTest {
protected:
    // Control (and Shift) held while the letter is pressed.
    void Chord(int key, bool shift = false) {
        // Keys are held before Press runs the editor's update and are cleared after it, so the
        // next press is plain.
        input_.held.insert(CGSEdit::KEY_LEFT_CONTROL);
        if (shift) {
            input_.held.insert(CGSEdit::KEY_RIGHT_SHIFT);
        }
        Press(key);
        input_.held.clear();
    }
    void Undo() { Chord(CGSEdit::KEY_Z); }
    std::size_t UnitCount() { return EditedLevel().Units().size(); }
    // Unit mode on, and the editor's screen takes the keys.
    void UnitMode() {
        // M toggles unit mode, so this helper assumes the mode was off.
        Press(CGSEdit::KEY_M);
        ASSERT_TRUE(editor_.UnitMode());
    }
};

TEST_F(CGSEditHistoryTest, AStrokeHeldDownUndoesAsOneStepAndRedoesWithEitherKey) {
    // Pressing at (2, 3), moving held to (6, 3) and releasing makes one stroke and so one undo
    // step; the click at (9, 9) is a second step.
    Mouse(2 * 32 + 5, 3 * 32 + 5, 0);
    Mouse(2 * 32 + 5, 3 * 32 + 5, LEFT);
    Mouse(6 * 32 + 5, 3 * 32 + 5, LEFT);
    Mouse(6 * 32 + 5, 3 * 32 + 5, 0);
    Click(9 * 32 + 5, 9 * 32 + 5, LEFT);
    ASSERT_NE(At(9, 9).TileType, TILE_EMPTY);
    EXPECT_TRUE(editor_.Modified());

    Undo();
    EXPECT_EQ(At(9, 9).TileType, TILE_EMPTY);
    EXPECT_NE(At(2, 3).TileType, TILE_EMPTY) << "the stroke before stays";
    EXPECT_EQ(editor_.Status(), "Undone");
    Undo();
    EXPECT_EQ(At(2, 3).TileType, TILE_EMPTY);
    EXPECT_EQ(At(6, 3).TileType, TILE_EMPTY);
    EXPECT_FALSE(editor_.Modified()) << "back at the level as loaded";
    Undo();
    EXPECT_EQ(editor_.Status(), "Nothing to undo");

    // Ctrl+Y redoes the stroke, and Ctrl+Shift+Z redoes the click.
    Chord(CGSEdit::KEY_Y);
    EXPECT_NE(At(6, 3).TileType, TILE_EMPTY);
    Chord(CGSEdit::KEY_Z, true);
    EXPECT_NE(At(9, 9).TileType, TILE_EMPTY);
    // Z alone is no undo.
    Press(CGSEdit::KEY_Z);
    EXPECT_NE(At(9, 9).TileType, TILE_EMPTY);
}

TEST_F(CGSEditHistoryTest, UnitsPlacedNudgedTurnedAndDeletedComeBackStepByStep) {
    UnitMode();
    // With the fixture's view the unit stands at (112, 224); after two nudges the right-click at
    // (114, 215) still lands on it.
    Click(100, 200, LEFT);
    ASSERT_EQ(UnitCount(), 1u);
    const Point placed = EditedLevel().Units()[0]->Position;
    const std::uint8_t facing = EditedLevel().Units()[0]->FacingLeft;
    Press(CGSEdit::KEY_RIGHT);
    Press(CGSEdit::KEY_RIGHT);
    Push(CGSEdit::ID_FACING);
    Click(114, 215, RIGHT);
    ASSERT_EQ(UnitCount(), 0u);

    // Four steps were recorded (place, nudges, turn, delete), and they undo in reverse.
    Undo();
    ASSERT_EQ(UnitCount(), 1u);
    EXPECT_NE(EditedLevel().Units()[0]->FacingLeft, facing);
    Undo();
    EXPECT_EQ(EditedLevel().Units()[0]->FacingLeft, facing);
    EXPECT_EQ(EditedLevel().Units()[0]->Position.X, placed.X + 2);
    Undo();
    EXPECT_EQ(EditedLevel().Units()[0]->Position.X, placed.X) << "two nudges, one step";
    Undo();
    EXPECT_EQ(UnitCount(), 0u);
}

TEST_F(CGSEditHistoryTest, TypingInADetailsFieldIsOneStepAndTheFieldShowsTheUndoneValue) {
    Type(CGSEdit::ID_TEXT1, "Castle");
    Type(CGSEdit::ID_TARGET, "3");
    Type(CGSEdit::ID_TEXT1, "Castle Hill");
    // Scrolling and the brush colour are no edits of the level.
    Type(CGSEdit::ID_OFFSET_X, "12");
    Type(CGSEdit::ID_COLOUR, "0000FF");

    // Only the Text1 and Target edits were recorded, so the first undo brings back "Castle".
    Undo();
    EXPECT_EQ(EditedLevel().Text1, "Castle");
    EXPECT_EQ(Text(CGSEdit::ID_TEXT1), "Castle");
    EXPECT_EQ(EditedLevel().Offset.X, 12.0f) << "the view stays";
    Undo();
    EXPECT_EQ(EditedLevel().Target, 0u);
    EXPECT_EQ(Text(CGSEdit::ID_TARGET), "0");
    Undo();
    EXPECT_EQ(EditedLevel().Text1, "");
    EXPECT_FALSE(editor_.History().CanUndo());
}

TEST_F(CGSEditHistoryTest, SavingMarksTheLevelUnmodifiedAndLoadingStartsAFreshHistory) {
    Click(2 * 32 + 5, 3 * 32 + 5, LEFT);
    EXPECT_TRUE(editor_.Modified());
    // The saved file now holds the block, so undoing it makes the level differ from what was
    // saved.
    Press(CGSEdit::KEY_F2);
    EXPECT_FALSE(editor_.Modified());
    Undo();
    EXPECT_TRUE(editor_.Modified()) << "the saved level has the block";
    Chord(CGSEdit::KEY_Y);
    EXPECT_FALSE(editor_.Modified());

    // F4 loads without asking because the redo left the level unmodified.
    Press(CGSEdit::KEY_F4);
    EXPECT_FALSE(editor_.History().CanUndo());
    EXPECT_FALSE(editor_.History().CanRedo());
}

} // namespace
} // namespace TM
