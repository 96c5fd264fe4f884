#include "game/CGSEdit.h"
#include "game/LevelProof.h"
#include "game/ReplayFile.h"
#include "game/TestPlay.h"
#include "tests/game/CGSEditFixture.h"
#include "tests/game/LevelText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace TM {
namespace {

using Testing::CGSEditTest;
using Testing::LEFT;

// The editor on a level whose red soldier needs a block over the gap at
// cell (3, 1) to reach its exit, named "gap".
class CGSEditProofTest : public CGSEditTest {
protected:
    void SetUp() override {
        CGSEditTest::SetUp();
        Testing::BuildLevel(EditedLevel(), {{"R......E", "###.####"}, {}, 1, {0, 1}}, &assets_);
        Type(CGSEdit::ID_LEVEL_NAME, "gap");
    }
    // A test-play that ends solved by a single block over the gap.
    void SolveInTestPlay() {
        Press(CGSEdit::KEY_F5);
        editor_.OnCovered();
        Replay solution;
        solution.Actions = {ReplayAction::Place(0, BlockSingle, 0, 3, 1), ReplayAction::Go(0)};
        TestPlay::Instance().End(true, 200, solution);
        editor_.OnUncovered();
        TestPlay::Instance().Clear();
    }
    std::string Proof() { return Text(CGSEdit::ID_PROOF); }
};

TEST_F(CGSEditProofTest, ATestPlaySolveProvesTheLevelUntilItChanges) {
    EXPECT_EQ(Proof(), "not proven");
    SolveInTestPlay();
    EXPECT_TRUE(editor_.Proven());
    EXPECT_EQ(Proof(), "solved by test-play");

    Click(6 * 32 + 5, 5 * 32 + 5, LEFT);
    EXPECT_EQ(Proof(), "not proven");
    editor_.Undo();
    EXPECT_EQ(Proof(), "solved by test-play") << "back at the level that was solved";

    // An unsolved test-play keeps the proof of an unchanged level.
    Press(CGSEdit::KEY_F5);
    editor_.OnCovered();
    TestPlay::Instance().End(false, 0);
    editor_.OnUncovered();
    EXPECT_TRUE(editor_.Proven());
}

TEST_F(CGSEditProofTest, SavingWritesTheProofBesideTheLevelAndCheckPlaysIt) {
    Press(CGSEdit::KEY_F6);
    EXPECT_EQ(editor_.Status(), "Check: no saved solution");

    SolveInTestPlay();
    // A block far from the soldier's way: the proof still holds.
    Click(6 * 32 + 5, 5 * 32 + 5, LEFT);
    Press(CGSEdit::KEY_F2);
    EXPECT_EQ(editor_.Status(), "Saved with its solution");
    Replay saved;
    std::string error;
    ASSERT_TRUE(ReplayFile::Load(UserFile("levelgap.sol").string(), saved, error)) << error;
    EXPECT_EQ(saved.LevelName, "levelgap");
    EXPECT_EQ(saved.Actions, editor_.Proof()->Actions);
    EXPECT_TRUE(editor_.Proven());

    Press(CGSEdit::KEY_F6);
    EXPECT_EQ(editor_.Status(), "Check: the solution holds");

    // A level block in the gap: the saved solution cannot place its block.
    Click(3 * 32 + 5, 1 * 32 + 5, LEFT);
    Push(CGSEdit::ID_CHECK);
    EXPECT_EQ(editor_.Status(), "Check: the solution fails");
    EXPECT_EQ(Proof(), "not proven");
    // Nor is it written again for the level it no longer solves.
    Press(CGSEdit::KEY_F2);
    EXPECT_EQ(editor_.Status(), "Saved data/levelgap.dat");

    std::ofstream(UserFile("levelgap.sol")) << "1 fly\n";
    Press(CGSEdit::KEY_F6);
    EXPECT_EQ(editor_.Status(), "Check: solution unreadable");
}

TEST_F(CGSEditProofTest, NewAndLoadForgetTheProof) {
    SolveInTestPlay();
    Press(CGSEdit::KEY_F2);
    Press(CGSEdit::KEY_F4);
    EXPECT_FALSE(editor_.Proof().has_value());
    EXPECT_EQ(Proof(), "not proven");
    SolveInTestPlay();
    Push(CGSEdit::ID_NEW);
    EXPECT_FALSE(editor_.Proof().has_value());
}

} // namespace
} // namespace TM
