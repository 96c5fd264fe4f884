/*
 * Checks how the play state chooses, records and leaves levels through the fake host's progress
 * store. The tests cover continuing at the first unsolved level, recording a solve with its result
 * and best, swallowing input during the pause after a solve, returning to the level select,
 * falling back from level names the select would not offer, and the warning when the target can no
 * longer be met. Plain builds each level. Start makes a fresh screen and state, with an optional
 * Level parameter. PlaceAndGo places the single block by mouse and pushes Go. StateEvents records
 * the state changes the play state asks of the app.
 */
#include "FakeGameHost.h"
#include "LevelText.h"
#include "StateEvents.h"
#include "core/Environment.h"
#include "game/CGSGame.h"
#include "tests/testkit/FakeInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TM {
namespace {

using Testing::FakeGameHost;
using Testing::LevelText;
using Testing::StateEvents;
using Testing::UnitText;

// 8 x 6 cells with a floor; one single block to place; a red spawner at
// (1, 4) releasing `released` soldiers towards nothing.
LevelText Plain(std::uint32_t target, std::int32_t released = 0) {
    LevelText text;
    text.Rows = {"........", "........", "........", "........", "........", "########"};
    text.Allowance = {0, 1};
    text.Target = target;
    // Only a positive count adds the spawner, so Plain(target) alone has no units at all.
    if (released > 0) {
        text.Units.push_back(UnitText{UnitStartSoldierRed, 1, 4, false, released, 50});
    }
    return text;
}

class CGSGameProgressTest : public ::testing::Test {
protected:
    CGSGameProgressTest() { NRV::Service::Environment::Instance().SetService("Input", &input); }
    ~CGSGameProgressTest() override {
        NRV::Service::Environment::Instance().RemoveService("Input");
    }

    CGSGame& Start(const std::string& level = {}) {
        // The old state is destroyed first, before the screen it points at is replaced.
        state.reset();
        screen = std::make_unique<GUI::Component>(0, 0, 640, 480);
        state = std::make_unique<CGSGame>(host);
        state->Screen = screen.get();
        // An empty name leaves Params without a Level entry. The tests use that to start the
        // campaign.
        if (!level.empty()) {
            state->Params["Level"] = level;
        }
        state->Init();
        return *state;
    }
    void Push(std::int32_t id) {
        screen->GetComponent(id)->RaiseEventToRoot(GUI::OET_BUTTON_PUSHED);
    }
    // Places the level's one block at cell (3, 2) and lets the soldiers go.
    void PlaceAndGo() {
        screen->Child(0)->RaiseEventToRoot(GUI::OET_MOUSE_MOVED, 3 * 32 + 16, 2 * 32 + 16, 0, 0);
        // The one Update reads this press and places the block before Go is pushed.
        input.pressed.insert(CGSGame::KEY_LEFT_BUTTON);
        state->Update(0.02f);
        Push(CGSGame::ID_GO);
    }

    Testkit::FakeInput input;
    FakeGameHost host;
    StateEvents changes;
    std::unique_ptr<GUI::Component> screen;
    std::unique_ptr<CGSGame> state;
};

TEST_F(CGSGameProgressTest, PlayContinuesAtTheFirstUnsolvedLevel) {
    for (int n = 1; n <= 3; ++n) {
        host.Add("data/level" + std::to_string(n) + ".dat", Plain(0));
    }
    host.progress.RecordSolved("data/level1.dat", host.Hash("data/level1.dat"), {});
    // Level one is recorded as solved with its current hash, so Start skips it. Starting also
    // records level two as the last one played.
    EXPECT_EQ(Start().LevelNumber(), 2);
    EXPECT_EQ(host.progress.LastPlayed(), "data/level2.dat");
    // A changed level counts as unsolved.
    host.progress.RecordSolved("data/level1.dat", 1, {});
    EXPECT_EQ(Start().LevelNumber(), 1);
}

TEST_F(CGSGameProgressTest, ASolvedLevelIsRecordedAndShownBeforeTheNextOne) {
    host.Add("data/level1.dat", Plain(0));
    host.Add("data/level2.dat", Plain(0));
    Start();
    PlaceAndGo();
    // With a target of 0, the first running frame completes the level. The result records the one
    // block placed and the one step run.
    state->Update(0.02f);
    ASSERT_GT(state->CompleteTime(), 0.0f);
    EXPECT_EQ(state->Result().Blocks, 1u);
    EXPECT_EQ(state->Result().Steps, 1u);
    EXPECT_FALSE(state->NewBest()) << "a first solve is no new best";
    EXPECT_EQ(host.progress.Status("data/level1.dat", host.Hash("data/level1.dat")),
              LevelStatus::Solved);
    // At least one save has happened by the time the solve is recorded.
    const int saves = host.saves;
    EXPECT_GT(saves, 0);

    // Presses during the moment reach neither this level nor the next.
    Push(CGSGame::ID_GO);
    input.pressed.insert(CGSGame::KEY_LEFT_BUTTON);
    input.pressed.insert(CGSGame::KEY_N);
    // 0.5 s into the moment after the solve, the level has not changed. The press set is found
    // empty, so the Go, the click and N never act.
    state->Update(0.5f);
    EXPECT_EQ(state->LevelNumber(), 1);
    EXPECT_TRUE(input.pressed.empty());
    // 1.5 s have now passed since the solve, which is enough to move on to level two. 0.5 s alone
    // was not.
    state->Update(1.0f);
    EXPECT_EQ(state->LevelNumber(), 2);
    EXPECT_FALSE(state->Running());
    // Level two starts in building with its own single block and with Go enabled, untouched by the
    // swallowed inputs.
    EXPECT_EQ(state->Allowance(BlockSingle), 1u);
    EXPECT_EQ(screen->GetComponent(CGSGame::ID_GO)->GetCaption(), "Go!");
    EXPECT_TRUE(screen->GetComponent(CGSGame::ID_GO)->IsEnabled());
}

TEST_F(CGSGameProgressTest, FewerBlocksIsANewBest) {
    host.Add("data/level1.dat", Plain(0));
    // The recorded best is one block in one step. Solving with no block at all gives {0, 1}, which
    // beats it.
    host.progress.RecordSolved("data/level1.dat", host.Hash("data/level1.dat"), {1, 1});
    Start("data/level1.dat");
    Push(CGSGame::ID_GO);
    state->Update(0.02f);
    EXPECT_TRUE(state->NewBest());
    EXPECT_EQ(host.progress.Find("data/level1.dat")->Best, (LevelResult{0, 1}));
}

TEST_F(CGSGameProgressTest, ALevelFromTheSelectGoesBackThereWhenSolved) {
    host.Add("data/levelcastle.dat", Plain(0));
    host.Add("data/level1.dat", Plain(0));
    Start("data/levelcastle.dat");
    EXPECT_EQ(state->LevelFile(), "data/levelcastle.dat");
    // A name outside the numbered series has level number 0.
    EXPECT_EQ(state->LevelNumber(), 0);
    Push(CGSGame::ID_GO);
    state->Update(0.02f);
    // After the completion moment the state asks to go back to the select, focused on this level,
    // with Advance=1.
    state->Update(CGSGame::COMPLETE_SECONDS);
    EXPECT_EQ(changes.Delivered(),
              std::vector<std::string>{
                  "App.ChangeState GSLevels( Focus=data/levelcastle.dat, Advance=1 )"});
}

TEST_F(CGSGameProgressTest, ALevelNameTheSelectCannotOfferStartsTheCampaign) {
    host.Add("data/level1.dat", Plain(0));
    // None of these names is one the select would list. One leaves the data folder, one has no
    // level number, and one has a comma with more text after it. Each falls back to level one.
    for (const char* name : {"../../etc/passwd", "data/level.dat", "data/level1.dat, X=1"}) {
        Start(name);
        EXPECT_EQ(state->LevelFile(), "data/level1.dat") << name;
    }
}

TEST_F(CGSGameProgressTest, NotEnoughSoldiersShowsUntilStop) {
    host.Add("data/level1.dat", Plain(2, 1));
    Start();
    Push(CGSGame::ID_GO);
    state->Update(0.02f);
    // One soldier in all can never meet a target of two, so the loss shows on the first running
    // frame. Stop clears it.
    EXPECT_TRUE(state->TargetLost());
    Push(CGSGame::ID_GO);
    EXPECT_FALSE(state->TargetLost());

    // Replacing the file with two soldiers keeps the target reachable, so no warning shows.
    host.Add("data/level1.dat", Plain(2, 2));
    Start();
    Push(CGSGame::ID_GO);
    state->Update(0.02f);
    EXPECT_FALSE(state->TargetLost());
}

} // namespace
} // namespace TM
