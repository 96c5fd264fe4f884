#include "game/CGSTestPlay.h"

#include "StateEvents.h"
#include "core/Environment.h"
#include "game/TestPlay.h"
#include "tests/testkit/FakeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace TM {
namespace {

// All a finished test-play posts: back to the editor under it.
const std::vector<std::string> POP{"App.PopState"};

// Headless: no application, so only the level comes from the editor's
// hand-over and the input from the fake service.
class CGSTestPlayTest : public ::testing::Test {
protected:
    CGSTestPlayTest() { NRV::Service::Environment::Instance().SetService("Input", &input); }
    ~CGSTestPlayTest() override {
        NRV::Service::Environment::Instance().RemoveService("Input");
        TestPlay::Instance().Clear();
    }

    // A level without units: a target of 0 is met on "Go!", any other
    // never.
    static NRV::IO::ByteBuffer NothingToDo(std::uint32_t target = 0) {
        Level level;
        level.Init(8, 6);
        level.Target = target;
        level.Text1 = "Being made";
        return level.Save();
    }
    void Start(NRV::IO::ByteBuffer bytes) {
        TestPlay::Instance().Begin(std::move(bytes));
        state.Init();
    }
    void Press(int key) {
        input.pressed.insert(key);
        state.Update(0.02f);
    }

    Testkit::FakeInput input;
    Testing::StateEvents events;
    CGSTestPlay state;
};

TEST_F(CGSTestPlayTest, PlaysTheHandedOverLevelAndEscapeGoesBackUnsolved) {
    Start(NothingToDo());
    EXPECT_EQ(state.CurrentLevel().Text1, "Being made");
    EXPECT_EQ(state.LevelFile(), CGSTestPlay::LEVEL_FILE);
    Press(CGSGame::KEY_ESCAPE);
    EXPECT_EQ(TestPlay::Instance().Result(), TestPlay::Outcome::NOT_SOLVED);
    EXPECT_EQ(events.Delivered(), POP);
    Press(CGSGame::KEY_ESCAPE);
    EXPECT_TRUE(events.Delivered().empty()) << "one way back only";
}

TEST_F(CGSTestPlayTest, ASolvedLevelGoesBackSolvedAfterItsMoment) {
    Start(NothingToDo());
    state.OnGoStop({});
    state.Update(0.1f);
    ASSERT_GT(state.CompleteTime(), 0.0f);
    EXPECT_EQ(TestPlay::Instance().Result(), TestPlay::Outcome::NONE);
    state.Update(CGSGame::COMPLETE_SECONDS);
    EXPECT_EQ(TestPlay::Instance().Result(), TestPlay::Outcome::SOLVED);
    // The recording of the solving attempt goes with it.
    EXPECT_EQ(TestPlay::Instance().Solution().Actions,
              std::vector<ReplayAction>{ReplayAction::Go(0)});
    EXPECT_EQ(events.Delivered(), POP);
}

TEST_F(CGSTestPlayTest, SkippingOrHavingNoLevelGoesBackUnsolved) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "no level" : "skipped");
        Start(empty ? NRV::IO::ByteBuffer() : NothingToDo(1));
        if (!empty) {
            Press(CGSGame::KEY_N);
        }
        EXPECT_EQ(TestPlay::Instance().Result(), TestPlay::Outcome::NOT_SOLVED);
        EXPECT_EQ(events.Delivered(), POP);
    }
}

} // namespace
} // namespace TM
