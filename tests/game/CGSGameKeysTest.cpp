/*
 * Checks that the play state answers the keyboard and a game controller in the same ways it
 * answers the mouse: stepping the cursor, placing and taking back blocks, turning the selection,
 * starting and stopping, pausing, and showing hints for the device used last. The fixture builds
 * an 8 x 6 level and saves it as the host's first level file. It registers the fake input under
 * "Input" and then starts a CGSGame on a 640 x 480 screen. A key is sent with Tap, which spends
 * two 0.02 s updates. The pad fixture also polls the host pad after every update. Results are read
 * from tiles, allowances, the cursor, and the host's recorded sounds, rumbles and menu keys.
 */
#include "FakeGameHost.h"
#include "LevelText.h"
#include "core/Environment.h"
#include "game/CGSGame.h"
#include "tests/testkit/FakeInput.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TM {
namespace {

using Testing::BuildLevel;
using Testing::FakeGameHost;
using Testing::LevelText;

// 8 x 6 cells, a floor, a level block at (4, 4); two single blocks and one
// long one to place.
class CGSGameKeysTest : public ::testing::Test {
protected:
    CGSGameKeysTest() {
        // The input service must be registered before Init so the state can find it. The
        // destructor removes it again, so the environment never keeps a pointer to this fixture's
        // member after the fixture is gone.
        NRV::Service::Environment::Instance().SetService("Input", &input);
        LevelText text;
        text.Rows = {"........", "........", "........", "........", "....#...", "########"};
        // The allowance is indexed by block kind, and kind 0 is the empty block. So index 1 gives
        // two singles and index 2 gives one long block.
        text.Allowance = {0, 2, 1};
        text.Target = 1;
        Level level;
        BuildLevel(level, text, &host.assets);
        // The level is stored under the first level file's name, so Init loads it as level one
        // without any Level parameter.
        host.files["data/level1.dat"] = level.Save();
        screen = std::make_unique<GUI::Component>(0, 0, 640, 480);
        state = std::make_unique<CGSGame>(host);
        state->Screen = screen.get();
        state->Init();
        // The pointer rests over cell (2, 3).
        screen->Child(0)->RaiseEventToRoot(GUI::OET_MOUSE_MOVED, 2 * 32 + 5, 3 * 32 + 30, 0, 0);
        // The sounds made while entering the level are cleared, so each test's expected list holds
        // only the sounds of its own actions.
        host.sounds.clear();
    }
    ~CGSGameKeysTest() override { NRV::Service::Environment::Instance().RemoveService("Input"); }

    // A key pressed and released within one frame.
    void Tap(int key) {
        // The key counts as both pressed and held in the first update and is let go only before
        // the second. One tap therefore costs two frames. This matters in tests that count frames
        // or time.
        input.pressed.insert(key);
        input.held.insert(key);
        state->Update(0.02f);
        input.held.erase(key);
        state->Update(0.02f);
    }
    const Tile& At(std::int32_t x, std::int32_t y) {
        // The tile is reached through a const_cast on the state's level, and is only ever read
        // here.
        return const_cast<Level&>(state->CurrentLevel()).GetTile(x, y);
    }
    std::string GoCaption() { return screen->GetComponent(CGSGame::ID_GO)->GetCaption(); }

    // Members are destroyed in reverse order, so the state goes first and the host and input it
    // uses outlive it.
    Testkit::FakeInput input;
    FakeGameHost host;
    std::unique_ptr<GUI::Component> screen;
    std::unique_ptr<CGSGame> state;
};

TEST_F(CGSGameKeysTest, ArrowsMoveTheCursorAndSpacePlacesThere) {
    Tap(CGSGame::KEY_RIGHT);
    Tap(CGSGame::KEY_UP);
    EXPECT_TRUE(state->Cursor().CursorLeads());
    // Right and then Up from (2, 3) reach cell (3, 2). Its centre in world pixels is 3 * 32 + 16 =
    // 112 and 2 * 32 + 16 = 80.
    EXPECT_EQ(state->MouseWorld(), (Point{3 * 32 + 16, 2 * 32 + 16}));
    // The GUI's repeated report of the pointer standing still changes nothing.
    screen->Child(0)->RaiseEventToRoot(GUI::OET_MOUSE_MOVED, 2 * 32 + 5, 3 * 32 + 30, 0, 0);
    Tap(CGSGame::KEY_SPACE);
    EXPECT_EQ(At(3, 2).BlockKind, std::uint32_t(BlockSingle));
    EXPECT_EQ(At(3, 2).PlayerPlaced, 1);
    EXPECT_EQ(state->Allowance(BlockSingle), 1u);
    EXPECT_EQ(host.sounds, std::vector<std::string>{"Place"});
}

TEST_F(CGSGameKeysTest, DeleteAndBackspaceTakeBackAtTheCursor) {
    for (int key : {CGSGame::KEY_DELETE, CGSGame::KEY_BACKSPACE}) {
        SCOPED_TRACE(key);
        Tap(CGSGame::KEY_LEFT);
        Tap(CGSGame::KEY_SPACE);
        ASSERT_EQ(At(1, 3).BlockKind, std::uint32_t(BlockSingle));
        Tap(key);
        EXPECT_EQ(At(1, 3).BlockKind, std::uint32_t(BlockEmpty));
        EXPECT_EQ(state->Allowance(BlockSingle), 2u);
        // Stepping right again brings the cursor back to (2, 3), so the second key is tried on the
        // same cell (1, 3).
        Tap(CGSGame::KEY_RIGHT);
    }
}

TEST_F(CGSGameKeysTest, BlockKeysTurnLikeTheWheel) {
    struct Case {
        int key;
        std::int32_t kind;
        std::int32_t variant;
    };
    // Single (one variant) then long (two variants), then round again.
    const Case cases[] = {
        {CGSGame::KEY_PAGE_DOWN, BlockLong, 0}, {CGSGame::KEY_E, BlockLong, 1},
        {CGSGame::KEY_E, BlockSingle, 0},       {CGSGame::KEY_Q, BlockLong, 1},
        {CGSGame::KEY_PAGE_UP, BlockLong, 0},
    };
    for (const Case& c : cases) {
        Tap(c.key);
        EXPECT_EQ(state->CurrentBlock().Kind, c.kind) << c.key;
        EXPECT_EQ(state->CurrentVariant(), c.variant) << c.key;
    }
    // Each of the five taps turns the selection and is expected to make exactly one sound. No tap
    // here places or picks a block.
    EXPECT_EQ(host.sounds.size(), std::size(cases));
}

TEST_F(CGSGameKeysTest, GStartsAndStopsAndPlacingWaitsForBuilding) {
    Tap(CGSGame::KEY_G);
    EXPECT_TRUE(state->Running());
    EXPECT_EQ(GoCaption(), "Stop");
    // Pressed while the soldiers walk: neither now nor after "Stop".
    Tap(CGSGame::KEY_RIGHT);
    Tap(CGSGame::KEY_SPACE);
    Tap(CGSGame::KEY_G);
    EXPECT_FALSE(state->Running());
    EXPECT_EQ(GoCaption(), "Go!");
    // This extra frame after Stop would reveal a place request left queued from the running phase.
    // Right then Space would have put the block at (3, 3).
    state->Update(0.02f);
    EXPECT_EQ(At(3, 3).BlockKind, std::uint32_t(BlockEmpty));
    EXPECT_EQ(state->Allowance(BlockSingle), 2u);
}

TEST_F(CGSGameKeysTest, AMouseClickPlacesUnderThePointerAfterTheCursorLed) {
    Tap(CGSGame::KEY_RIGHT);
    // The pointer has not moved since the constructor and is still over (2, 3). The click hands
    // the lead back to the mouse, so the block lands there and not at the cursor's (3, 3).
    input.pressed.insert(CGSGame::KEY_LEFT_BUTTON);
    state->Update(0.02f);
    EXPECT_FALSE(state->Cursor().CursorLeads());
    EXPECT_EQ(At(2, 3).BlockKind, std::uint32_t(BlockSingle));
    EXPECT_EQ(At(3, 3).BlockKind, std::uint32_t(BlockEmpty));
}

TEST_F(CGSGameKeysTest, AHeldArrowRepeatsAfterADelay) {
    input.held.insert(CGSGame::KEY_RIGHT);
    state->Update(0.02f);
    // The first frame steps at once, from column 2 to 3. The two later frames, one DELAY long and
    // one INTERVAL long, add two repeats between them, reaching column 5.
    EXPECT_EQ(state->Cursor().Cell(), (Point{3, 3}));
    state->Update(HeldRepeat::DELAY);
    state->Update(HeldRepeat::INTERVAL);
    EXPECT_EQ(state->Cursor().Cell(), (Point{5, 3}));
}

TEST_F(CGSGameKeysTest, ASoldierHomePulsesSoftlyAndASplashStrongly) {
    struct Case {
        const char* name;
        const char* road;
        const char* floor;
        std::vector<std::string> rumbles;
    };
    // A red soldier walks right along the floor: into its exit, or into
    // water.
    const Case cases[] = {
        {"home", "..r..E..", "########", {"soft"}},
        {"splash", "..r.....", "####~~##", {"strong"}},
    };
    for (const Case& c : cases) {
        LevelText text;
        text.Rows = {"........", "........", "........", "........", c.road, c.floor};
        text.Target = 2;
        Level level;
        BuildLevel(level, text, &host.assets);
        host.files["data/level1.dat"] = level.Save();
        // The level file was just replaced, so each case makes a new state whose Init reads it
        // again. The assignment destroys the previous state.
        state = std::make_unique<CGSGame>(host);
        state->Screen = screen.get();
        state->Init();
        // Rumbles from entering the level are dropped, so only those of the run itself are
        // compared.
        host.rumbles.clear();
        Tap(CGSGame::KEY_G);
        // 400 frames of 0.02 s give the soldier 8 seconds to reach either its exit or the water.
        for (int i = 0; i < 400; ++i) {
            state->Update(0.02f);
        }
        EXPECT_EQ(host.rumbles, c.rumbles) << c.name;
    }
}

// A virtual controller through SDL's controller layer; each frame the
// state runs, then the game reads the controller, as the shell does.
class CGSGamePadTest : public CGSGameKeysTest {
protected:
    // One frame at construction means the host pad has been polled once before any test acts.
    CGSGamePadTest() { Frame(); }

    void Frame() {
        state->Update(0.02f);
        host.pad.Poll(0.02f);
    }
    // Down and up each take a whole frame, so the poll sees the button down in one frame and up in
    // the next.
    void Tap(Platform::PadButton button) {
        controller.SetButton(button, true);
        Frame();
        controller.SetButton(button, false);
        Frame();
    }

    // The derived member is destroyed before the base fixture's members, so the controller goes
    // before the state and host.
    Platform::VirtualController controller{"Test Pad"};
};

TEST_F(CGSGamePadTest, TheDPadStepsTheCursorAndAPlacesWhileBTakesBack) {
    using Platform::PadButton;
    Tap(PadButton::DPadRight);
    Tap(PadButton::DPadUp);
    EXPECT_EQ(state->MouseWorld(), (Point{3 * 32 + 16, 2 * 32 + 16}));
    Tap(PadButton::A);
    EXPECT_EQ(At(3, 2).BlockKind, std::uint32_t(BlockSingle));
    for (PadButton back : {PadButton::B, PadButton::X}) {
        Tap(back);
        EXPECT_EQ(At(3, 2).BlockKind, std::uint32_t(BlockEmpty));
        EXPECT_EQ(state->Allowance(BlockSingle), 2u);
        // A places a block again at (3, 2), so the next take-back button has a block to remove.
        Tap(PadButton::A);
    }
    // None of it went to the menus as keys.
    EXPECT_TRUE(host.menuKeys.empty());
}

TEST_F(CGSGamePadTest, TheLeftStickMovesTheCursorSmoothly) {
    controller.SetAxis(Platform::PadAxis::LeftX, 32767);
    Frame();
    Frame();
    // The stick is centred before the position is read. The two frames after the read check that
    // the pointer does not drift from where the stick left it.
    controller.SetAxis(Platform::PadAxis::LeftX, 0);
    Frame();
    const Point moved = state->MouseWorld();
    Frame();
    Frame();
    // A few frames at full travel: some pixels, less than a cell, and it
    // stays where the stick left it.
    EXPECT_GT(moved.X, 2 * 32 + 16);
    // The bounds are the centres of cells (2, 3) and (3, 3), which are 80 and 112. The pointer has
    // left the first centre but has not reached the next.
    EXPECT_LT(moved.X, 3 * 32 + 16);
    EXPECT_EQ(state->MouseWorld(), moved);
    EXPECT_TRUE(state->Cursor().CursorLeads());
}

TEST_F(CGSGamePadTest, ShouldersChooseYGoesAndStopsTheTriggerHeldIsDoubleSpeed) {
    using Platform::PadAxis;
    using Platform::PadButton;
    Tap(PadButton::RightShoulder);
    EXPECT_EQ(state->CurrentBlock().Kind, BlockLong);
    Tap(PadButton::LeftShoulder);
    EXPECT_EQ(state->CurrentBlock().Kind, BlockSingle);

    Tap(PadButton::Y);
    EXPECT_TRUE(state->Running());
    // The trigger is held through two frames so that a poll has seen it before Fast is checked.
    controller.SetAxis(PadAxis::RightTrigger, 32767);
    Frame();
    Frame();
    EXPECT_TRUE(state->Fast());
    // -32768 is the axis's lowest value. The test expects Fast to end when the trigger is
    // released, not to stay on.
    controller.SetAxis(PadAxis::RightTrigger, -32768);
    Frame();
    Frame();
    EXPECT_FALSE(state->Fast());
    Tap(PadButton::Y);
    EXPECT_FALSE(state->Running());
}

TEST_F(CGSGamePadTest, StartPausesAndWhilePausedTheControllerWorksThePauseBox) {
    using Platform::PadButton;
    Tap(PadButton::Start);
    EXPECT_TRUE(state->Paused());
    // Paused, the play state leaves the controller to the menus: Start is
    // P there, which the state reads as the key.
    Tap(PadButton::Start);
    // The menus got exactly one key, and only from the second Start. The first Start went to the
    // play state, which then paused.
    EXPECT_EQ(host.menuKeys, std::vector<std::string>{"P"});
    EXPECT_TRUE(state->Paused());
}

TEST_F(CGSGamePadTest, TheHintsNameTheKeysOfTheDeviceUsedLast) {
    // Renders a fresh frame into its own recorder and reports whether any DrawText call carries
    // the English form of the given text. DrawTextScaled calls are not searched.
    auto drawn = [this](const GameText& text) {
        Testkit::RecordingRenderer renderer;
        state->Display(renderer);
        for (const auto& call : renderer.CallsNamed("DrawText")) {
            if (call.Text == text.English) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(drawn(Texts::KEYS_HINT)) << "the mouse leads: no hint";
    Tap(Platform::PadButton::DPadDown);
    EXPECT_TRUE(drawn(Texts::PAD_HINT));
    input.held.insert(CGSGame::KEY_LEFT);
    Frame();
    EXPECT_TRUE(drawn(Texts::KEYS_HINT));
    EXPECT_FALSE(drawn(Texts::PAD_HINT));
    // Left is let go before Start, so the controller is the device used last when the paused text
    // is checked.
    input.held.clear();
    Tap(Platform::PadButton::Start);
    EXPECT_TRUE(drawn(Texts::PAD_PAUSED));
}

TEST_F(CGSGamePadTest, UnpluggedMidGameNothingIsLeftHeldAndTheMouseStillPlaces) {
    using Platform::PadButton;
    // The button is held across the detach. After two frames the cursor has taken one step, to (3,
    // 3). If the button still counted as down, repeats would move the cursor further in the frames
    // after the detach.
    controller.SetButton(PadButton::DPadRight, true);
    Frame();
    Frame();
    controller.Detach();
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(host.pad.Connected());
    EXPECT_EQ(state->Cursor().Cell(), (Point{3, 3}));
    // The point 165, 69 lies in cell (5, 2). The click there shows the mouse still places with no
    // controller attached.
    screen->Child(0)->RaiseEventToRoot(GUI::OET_MOUSE_MOVED, 5 * 32 + 5, 2 * 32 + 5, 0, 0);
    input.pressed.insert(CGSGame::KEY_LEFT_BUTTON);
    Frame();
    EXPECT_EQ(At(5, 2).BlockKind, std::uint32_t(BlockSingle));
}

} // namespace
} // namespace TM
