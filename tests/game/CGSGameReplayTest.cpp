/*
 * Checks the replays the play state writes and plays. A solving attempt is saved as a replay file
 * and named in the level's progress entry, and ReplayRunner running that file solves the level in
 * the same steps with the same blocks. The tests also cover watching a stored best replay,
 * watching a replay made for a changed level, and the Show me offer. That offer appears after
 * SHOW_ME_AFTER failed attempts, but only when a .sol solution file exists. The fixture points the
 * host at a replay folder and adds GAP as level one. It starts states with optional parameters
 * such as Level and Watch, and PlayUntilComplete advances in 1/60 s frames.
 */
#include "FakeGameHost.h"
#include "LevelText.h"
#include "StateEvents.h"
#include "core/Environment.h"
#include "game/CGSGame.h"
#include "game/ReplayFile.h"
#include "game/ReplayRunner.h"
#include "tests/testkit/FakeInput.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TM {
namespace {

using Testing::FakeGameHost;
using Testing::LevelText;
using Testing::StateEvents;

// One red soldier walks right towards its exit over a gap at cell (3, 1);
// one single block over the gap brings it home.
const LevelText GAP{{"R......E", "###.####"}, {}, 1, {0, 1}};

class CGSGameReplayTest : public ::testing::Test {
protected:
    CGSGameReplayTest() {
        NRV::Service::Environment::Instance().SetService("Input", &input);
        // The folder is set up before any Start, so every state made in these tests saves replays
        // into it and reads them from it.
        host.UseReplayFolder();
        host.Add("data/level1.dat", GAP);
    }
    ~CGSGameReplayTest() override { NRV::Service::Environment::Instance().RemoveService("Input"); }

    CGSGame& Start(std::map<std::string, std::string> params = {}) {
        state.reset();
        screen = std::make_unique<GUI::Component>(0, 0, 640, 480);
        state = std::make_unique<CGSGame>(host);
        state->Screen = screen.get();
        // Parameters are copied in before Init, which is where the state reads them.
        for (auto& [key, value] : params) {
            state->Params[key] = value;
        }
        state->Init();
        return *state;
    }
    void Push(std::int32_t id) {
        screen->GetComponent(id)->RaiseEventToRoot(GUI::OET_BUTTON_PUSHED);
    }
    GUI::Component& Button(std::int32_t id) { return *screen->GetComponent(id); }
    void ClickCell(std::int32_t x, std::int32_t y) {
        screen->Child(0)->RaiseEventToRoot(GUI::OET_MOUSE_MOVED, x * 32 + 16, y * 32 + 16, 0, 0);
        input.pressed.insert(CGSGame::KEY_LEFT_BUTTON);
        state->Update(0.02f);
    }
    // Frames of 1/60 s, as a real display gives them, until the level is
    // complete (or the frames run out).
    void PlayUntilComplete(int frames = 2000) {
        // The loop ends after the first frame that leaves CompleteTime positive. A level that
        // never completes uses up the frames instead of looping forever.
        for (int i = 0; i < frames && state->CompleteTime() <= 0.0f; ++i) {
            state->Update(1.0f / 60.0f);
        }
    }

    Testkit::FakeInput input;
    FakeGameHost host;
    StateEvents events;
    std::unique_ptr<GUI::Component> screen;
    std::unique_ptr<CGSGame> state;
};

TEST_F(CGSGameReplayTest, SolvingAttemptIsSavedAndItsReplaySolvesTheLevelInTheSameSteps) {
    Start();
    // A first try without the block, stopped, then the block and a second.
    Push(CGSGame::ID_GO);
    // 30 frames of 0.05 s give the first try, which has no block, 1.5 s before it is stopped.
    for (int i = 0; i < 30; ++i) {
        state->Update(0.05f);
    }
    Push(CGSGame::ID_GO);
    ClickCell(3, 1);
    // The block goes in while building, and 0.3 s pass before the second Go.
    state->Update(0.3f);
    Push(CGSGame::ID_GO);
    state->Update(0.25f); // a fast frame: several steps at once
    PlayUntilComplete();
    ASSERT_GT(state->CompleteTime(), 0.0f);

    // The progress entry keeps the replay's name, which is how a later Watch finds it.
    ASSERT_FALSE(state->SavedReplay().empty());
    EXPECT_EQ(host.progress.Find("data/level1.dat")->Replay, state->SavedReplay());
    Replay saved;
    ASSERT_TRUE(host.Replays().Load(state->SavedReplay(), saved));
    EXPECT_EQ(saved.LevelName, "level1");
    // The stored hash is the level file's, so a later watch can tell whether the level has changed
    // since.
    EXPECT_EQ(saved.LevelHash, Progress::HashLevel(host.files["data/level1.dat"]));
    EXPECT_EQ(saved.Version, "9.9.9");
    // The second attempt alone: its block one step after the Stop.
    EXPECT_EQ(saved.Actions.front(), ReplayAction::Place(1, BlockSingle, 0, 3, 1));
    // Replaying the saved actions on the same file, with no state involved, must reproduce the
    // solve exactly. This holds even though the live play had a 0.25 s frame that ran several
    // steps at once.
    const ReplayRunner::Result again =
        ReplayRunner::Run(host.files["data/level1.dat"], &host.assets, saved);
    EXPECT_EQ(again.What, ReplayRunner::Outcome::Solved) << ReplayRunner::Describe(again);
    EXPECT_EQ(again.Steps, state->Result().Steps);
    EXPECT_EQ(again.Blocks, state->Result().Blocks);
}

TEST_F(CGSGameReplayTest, WatchPlaysTheBestReplayIgnoresClicksAndStopGoesBackToTheSelect) {
    Replay best;
    // The block goes in at step 25 and Go comes at step 50. The entry's best of 9999 steps would
    // be beaten by this run, so an unchanged best afterwards shows that watching recorded nothing.
    best.Actions = {ReplayAction::Place(25, BlockSingle, 0, 3, 1), ReplayAction::Go(50)};
    ReplayFile::Save((host.folder / "best.replay").string(), best);
    // The progress entry is recorded with the current file's hash.
    const std::uint64_t hash = Progress::HashLevel(host.files["data/level1.dat"]);
    host.progress.RecordSolved("data/level1.dat", hash, {1, 9999}, "best.replay");

    Start({{"Level", "data/level1.dat"}, {"Watch", "1"}});
    ASSERT_TRUE(state->Watching());
    EXPECT_FALSE(state->WatchedLevelChanged());
    EXPECT_EQ(Button(CGSGame::ID_GO).GetCaption(), "Stop");
    ClickCell(5, 0); // the player's click: no block
    EXPECT_EQ(state->Allowance(BlockSingle), 1u);
    // The replay places the block and runs the level on its own. The player's click above changed
    // nothing.
    PlayUntilComplete(1200);
    EXPECT_EQ(state->Allowance(BlockSingle), 0u) << "the replay's block";
    EXPECT_EQ(state->CurrentLevel().Arrived, 1u);
    EXPECT_EQ(state->CompleteTime(), 0.0f) << "watching records nothing";
    EXPECT_EQ(host.progress.Find("data/level1.dat")->Best, (LevelResult{1, 9999}));

    // Stop while watching returns to the select focused on this level, without Advance.
    Push(CGSGame::ID_GO);
    EXPECT_EQ(events.Delivered(),
              std::vector<std::string>{"App.ChangeState GSLevels( Focus=data/level1.dat )"});
}

TEST_F(CGSGameReplayTest, ReplayOfAnotherVersionOfTheLevelPlaysWithANote) {
    Replay best;
    // The test takes both the replay's hash and the entry's hash of 1 to differ from the file's.
    // The state is expected to flag the change and still watch.
    best.LevelHash = 12345;
    best.Actions = {ReplayAction::Go(0)};
    ReplayFile::Save((host.folder / "old.replay").string(), best);
    host.progress.RecordSolved("data/level1.dat", 1, {0, 1}, "old.replay");
    Start({{"Level", "data/level1.dat"}, {"Watch", "1"}});
    EXPECT_TRUE(state->Watching());
    EXPECT_TRUE(state->WatchedLevelChanged());
}

TEST_F(CGSGameReplayTest, ShowMeAppearsOnlyAfterTheThirdFailedAttemptAndDoesNotSolve) {
    // The solution names a single block at the same numbers ReplayAction::Place uses above for
    // cell (3, 1). The 13 is the length of the text including its newline.
    host.files["data/level1.sol"] = NRV::IO::ByteBuffer("single 0 3 1\n", 13);
    Start();
    // Each attempt is a Go, a 0.1 s frame and a Stop, which counts as one failure. The offer must
    // not show until the last attempt is done.
    for (int attempt = 1; attempt <= CGSGame::SHOW_ME_AFTER; ++attempt) {
        EXPECT_FALSE(state->ShowMeOffered()) << attempt;
        EXPECT_FALSE(Button(CGSGame::ID_SHOW_ME).IsVisible()) << attempt;
        Push(CGSGame::ID_GO);
        state->Update(0.1f);
        Push(CGSGame::ID_GO);
    }
    EXPECT_TRUE(state->ShowMeOffered());
    EXPECT_TRUE(Button(CGSGame::ID_SHOW_ME).IsVisible());

    // Show me switches to watching the shipped solution and hides its own button while it plays.
    Push(CGSGame::ID_SHOW_ME);
    ASSERT_TRUE(state->Watching());
    EXPECT_FALSE(Button(CGSGame::ID_SHOW_ME).IsVisible());
    PlayUntilComplete(1200);
    EXPECT_EQ(state->CurrentLevel().Arrived, 1u);
    EXPECT_EQ(host.progress.Find("data/level1.dat"), nullptr) << "watching is no solve";

    // Stop gives the level back to build, fresh; a click made while
    // watching does not land on it.
    screen->Child(0)->RaiseEventToRoot(GUI::OET_MOUSE_MOVED, 5 * 32 + 16, 16, 0, 0);
    // This click is made while watching and this Update consumes it. After Stop, the block must
    // still be in hand, so the allowance stays at 1.
    input.pressed.insert(CGSGame::KEY_LEFT_BUTTON);
    state->Update(0.02f);
    Push(CGSGame::ID_GO);
    state->Update(0.02f);
    EXPECT_FALSE(state->Watching());
    EXPECT_EQ(Button(CGSGame::ID_GO).GetCaption(), "Go!");
    EXPECT_EQ(state->Allowance(BlockSingle), 1u);
    EXPECT_TRUE(Button(CGSGame::ID_SHOW_ME).IsVisible());
}

TEST_F(CGSGameReplayTest, ShowMeNeedsAShippedSolutionAndLeavingWhileMarchingCounts) {
    Start();
    for (int attempt = 1; attempt <= CGSGame::SHOW_ME_AFTER; ++attempt) {
        Start();
        Push(CGSGame::ID_GO);
        state->Update(0.1f);
        // Leaving while the soldiers march counts as a failed attempt. The count is kept by the
        // host, so it carries over into the next Start.
        state->Exit();
    }
    EXPECT_EQ(host.FailedAttempts("data/level1.dat"), CGSGame::SHOW_ME_AFTER);
    EXPECT_FALSE(state->ShowMeOffered()) << "no data/level1.sol";
    host.files["data/level1.sol"] = NRV::IO::ByteBuffer("single 0 3 1\n", 13);
    // Now that a solution exists, a fresh state offers Show me at once from the count the host
    // kept.
    EXPECT_TRUE(Start().ShowMeOffered());
}

} // namespace
} // namespace TM
