/*
 * Checks the editor's yes/no question. Each way of starting a new level, loading or leaving asks
 * while changes are unsaved, and the open question blocks level clicks and other keys. No and
 * Escape cancel the question, and Yes carries the action out. New asks nothing once the level is
 * saved. Saving under the name of a level in the program's folder asks first and writes only a
 * per-user copy. The status line names the brush that the wheel or a right-click pick chooses.
 */
#include "game/CGSEdit.h"
#include "game/LevelFiles.h"
#include "tests/game/CGSEditFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace TM {
namespace {

using Testing::CGSEditTest;
using Testing::LEFT;

class CGSEditAskTest : public CGSEditTest {
protected:
    bool Painted() { return At(2, 3).TileType != TILE_EMPTY; }
    void Paint() {
        // With 32-pixel cells and the fixture's view, pixel 2 * 32 + 5 = 69 lies in column 2 and
        // pixel 101 in row 3, so this paints cell (2, 3).
        Click(2 * 32 + 5, 3 * 32 + 5, LEFT);
        ASSERT_TRUE(Painted());
    }
    bool QuestionShown() { return Field(CGSEdit::ID_QUESTION)->IsVisible(); }
};

TEST_F(CGSEditAskTest, NewLoadAndLeavingAskBeforeUnsavedChangesAreLost) {
    enum Way { BUTTON_NEW, CTRL_N, BUTTON_LOAD, F4, ESCAPE };
    const struct {
        const char* name;
        Way way;
        CGSEdit::Question question;
    } cases[] = {
        {"New", BUTTON_NEW, CGSEdit::Question::NEW_LEVEL},
        {"Ctrl+N", CTRL_N, CGSEdit::Question::NEW_LEVEL},
        {"Load", BUTTON_LOAD, CGSEdit::Question::LOAD},
        {"F4", F4, CGSEdit::Question::LOAD},
        {"Escape", ESCAPE, CGSEdit::Question::LEAVE},
    };
    // Performs one way into the question; each case runs it three times, once for each answer
    // tried.
    const auto act = [this](Way way) {
        switch (way) {
        case BUTTON_NEW:
            Push(CGSEdit::ID_NEW);
            break;
        case CTRL_N:
            // Control must be held while N is pressed for the shortcut to count, and it is cleared
            // afterwards so later presses in the loop are plain keys.
            input_.held.insert(CGSEdit::KEY_LEFT_CONTROL);
            Press(CGSEdit::KEY_N);
            input_.held.clear();
            break;
        case BUTTON_LOAD:
            Push(CGSEdit::ID_LOAD);
            break;
        case F4:
            Press(CGSEdit::KEY_F4);
            break;
        case ESCAPE:
            Press(CGSEdit::KEY_ESCAPE);
            break;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Paint();
        act(c.way);
        // ASSERT ends the case at once if no question opened, since every step after it assumes
        // one is showing.
        ASSERT_EQ(editor_.Asking(), c.question);
        EXPECT_TRUE(QuestionShown());
        // Asked, the level takes no clicks and no other keys.
        Click(5 * 32 + 5, 3 * 32 + 5, LEFT);
        EXPECT_EQ(At(5, 3).TileType, TILE_EMPTY);
        Press(CGSEdit::KEY_M);
        EXPECT_FALSE(editor_.UnitMode());

        // No, and Escape, keep the level as it is.
        Push(CGSEdit::ID_NO);
        EXPECT_FALSE(QuestionShown());
        EXPECT_TRUE(Painted());
        EXPECT_EQ(editor_.Status(), "Cancelled");
        // Escape answers the reopened question the same way No does, so the level keeps its block.
        act(c.way);
        Press(CGSEdit::KEY_ESCAPE);
        EXPECT_EQ(editor_.Asking(), CGSEdit::Question::NONE);
        EXPECT_TRUE(Painted());

        // Yes does it.
        act(c.way);
        Push(CGSEdit::ID_YES);
        EXPECT_FALSE(QuestionShown());
        // Yes to leaving is not checked against the level, so only New and Load are expected to
        // end on a cleared, unmodified level.
        if (c.question != CGSEdit::Question::LEAVE) {
            EXPECT_FALSE(Painted());
            EXPECT_FALSE(editor_.Modified());
        }
        Press(CGSEdit::KEY_F4); // back to the fixture's level, unmodified
        // New empties the name field, so "1" is typed back before loading again, which leaves the
        // next case on the fixture's empty level.
        Type(CGSEdit::ID_LEVEL_NAME, "1");
        Press(CGSEdit::KEY_F4);
    }
}

TEST_F(CGSEditAskTest, NewStartsAnEmptyUnnamedLevelAtOnceWhenNothingIsLost) {
    // The 30-wide level is saved with F2, so New has nothing to lose and must not ask; a width of
    // 20 afterwards shows that New does not keep the old size.
    Type(CGSEdit::ID_WIDTH, "30");
    Push(CGSEdit::ID_APPLY_SIZE);
    Press(CGSEdit::KEY_F2);
    Push(CGSEdit::ID_NEW);
    EXPECT_EQ(editor_.Asking(), CGSEdit::Question::NONE);
    EXPECT_EQ(EditedLevel().Width, 20);
    // (19, 14) is the last cell of the 20 x 15 grid.
    EXPECT_EQ(At(19, 14).TileType, TILE_EMPTY);
    EXPECT_EQ(Text(CGSEdit::ID_LEVEL_NAME), "");
    EXPECT_EQ(Text(CGSEdit::ID_WIDTH), "20");
    EXPECT_FALSE(editor_.History().CanUndo());
    EXPECT_EQ(editor_.Status(), "New level, not named yet");
}

TEST_F(CGSEditAskTest, SavingOverALevelOfTheGameAsksAndReplacesItForThisPlayerOnly) {
    // A level file the game brings, in the program's folder.
    const std::filesystem::path program =
        std::filesystem::path(app_->Levels().ProgramFolder()) / "data";
    // Eight characters at most, as the name field takes.
    const std::string name =
        "ask" + std::to_string(::testing::UnitTest::GetInstance()->random_seed() % 100000);
    // Left as found: other tests read the program's folder too.
    const bool hadFolder = std::filesystem::exists(program);
    std::filesystem::create_directories(program);
    const std::filesystem::path installed = program / ("level" + name + ".dat");
    // The file holds one byte, so its size after the save shows the installed file was not
    // overwritten.
    std::ofstream(installed) << "x";

    Type(CGSEdit::ID_LEVEL_NAME, name);
    Press(CGSEdit::KEY_F2);
    EXPECT_EQ(editor_.Asking(), CGSEdit::Question::REPLACE);
    EXPECT_NE(Text(CGSEdit::ID_QUESTION_TEXT).find("for you only"), std::string::npos);
    Push(CGSEdit::ID_NO);
    // Answering No writes nothing into the player's folder.
    EXPECT_FALSE(std::filesystem::exists(UserFile("level" + name + ".dat")));

    // Saving by the button asks the same question; Yes then writes the copy to the player's
    // folder.
    Push(CGSEdit::ID_SAVE);
    Push(CGSEdit::ID_YES);
    EXPECT_TRUE(std::filesystem::exists(UserFile("level" + name + ".dat")));
    EXPECT_EQ(std::filesystem::file_size(installed), 1u) << "the installed level stays";
    std::filesystem::remove(installed);
    // The folder is removed only when this test created it.
    if (!hadFolder) {
        std::filesystem::remove(program);
    }

    // An editor's own name saves without asking.
    Type(CGSEdit::ID_LEVEL_NAME, "mine");
    Press(CGSEdit::KEY_F2);
    EXPECT_EQ(editor_.Asking(), CGSEdit::Question::NONE);
    EXPECT_TRUE(std::filesystem::exists(UserFile("levelmine.dat")));
}

TEST_F(CGSEditAskTest, TheStatusNamesEveryBrushTheWheelOrAPickChooses) {
    Wheel(-1); // kind 2, its last variant
    EXPECT_EQ(editor_.Status(), "Brush: Long Block 2/2");
    // A right-click on the empty cell (10, 10) picks the eraser.
    Click(10 * 32, 10 * 32, Testing::RIGHT);
    EXPECT_EQ(editor_.Status(), "Brush: Eraser");
    // One step down from the eraser wraps round to the last kind.
    Wheel(-1);
    EXPECT_EQ(editor_.Status(), "Brush: Small Roll");
}

} // namespace
} // namespace TM
