/*
 * Checks the play state's core loop against a fake host. The tests cover entering level one,
 * placing and taking back blocks by mouse, turning the selection with the wheel, Go and Stop with
 * the speed button, finishing and skipping levels, options, pause, staying idle under another
 * state, running without a screen or input, and what Display draws. Floor builds the shared 8 x 6
 * level. Start replaces the screen and state and clears the host's sounds. The helpers send mouse
 * moves and wheel notches through the screen's first child, and button pushes by component id.
 * Keys go through the fake input service, registered in the constructor. The display fixture
 * filters a recording renderer's calls down to text so positions and colours can be compared.
 */
#include "game/CGSGame.h"

#include "FakeGameHost.h"
#include "LevelText.h"
#include "StateEvents.h"
#include "core/Environment.h"
#include "framework/IGameStateManager.h"
#include "tests/testkit/FakeInput.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TM {
namespace {

using Testing::FakeGameHost;
using Testing::LevelText;
using Testing::StateEvents;
using Testing::UnitText;

// A level of 8 x 6 cells with a floor, one level block at (4, 4) and the
// given allowances.
LevelText Floor(std::vector<std::uint32_t> allowance, std::uint32_t target = 1) {
    LevelText text;
    text.Rows = {
        "........", //
        "........", //
        "........", //
        "........", //
        "....#...", //
        "########", //
    };
    // The allowance is indexed by block kind, and index 0 is the empty kind.
    text.Allowance = std::move(allowance);
    text.Target = target;
    return text;
}

class CGSGameTest : public ::testing::Test {
protected:
    CGSGameTest() { NRV::Service::Environment::Instance().SetService("Input", &input); }
    ~CGSGameTest() override { NRV::Service::Environment::Instance().RemoveService("Input"); }

    // Starts the state with the levels added so far.
    CGSGame& Start() {
        // A fresh screen each time: the old one's handlers name the old state.
        state.reset();
        screen = std::make_unique<GUI::Component>(0, 0, 640, 480);
        state = std::make_unique<CGSGame>(host);
        state->Screen = screen.get();
        state->Init();
        // Sounds from entering the level are cleared so each test sees only its own.
        host.sounds.clear();
        return *state;
    }

    void Press(int key, float seconds = 0.02f) {
        // The key is marked pressed only, never held, and is read by the one Update of the given
        // length.
        input.pressed.insert(key);
        state->Update(seconds);
    }

    // The mouse over the centre of a cell; the default view shows world
    // pixel (x, y) at window pixel (x, y).
    void MouseAt(std::int32_t x, std::int32_t y) {
        screen->Child(0)->RaiseEventToRoot(GUI::OET_MOUSE_MOVED, x, y, 0, 0);
    }
    void MouseOverCell(std::int32_t cx, std::int32_t cy) { MouseAt(cx * 32 + 16, cy * 32 + 16); }
    // The notch count travels in the event's last argument. Positive turns forward, and one event
    // may carry several notches.
    void Wheel(int notches) {
        screen->Child(0)->RaiseEventToRoot(GUI::OET_MOUSE_WHEEL, 0, 0, 0, notches);
    }
    void Push(std::int32_t id) {
        screen->GetComponent(id)->RaiseEventToRoot(GUI::OET_BUTTON_PUSHED);
    }
    std::string Caption(std::int32_t id) { return screen->GetComponent(id)->GetCaption(); }

    const Tile& At(std::int32_t x, std::int32_t y) {
        return const_cast<Level&>(state->CurrentLevel()).GetTile(x, y);
    }
    // The selection as a pair of kind and variant; (0, 0) is the empty block.
    std::pair<std::int32_t, std::int32_t> Selection() const {
        return {state->CurrentBlock().Kind, state->CurrentVariant()};
    }

    Testkit::FakeInput input;
    FakeGameHost host;
    StateEvents events;
    std::unique_ptr<GUI::Component> screen;
    std::unique_ptr<CGSGame> state;
};

TEST_F(CGSGameTest, EntryStartsLevelOneWithMusicAndTheFirstKindAllowed) {
    host.AddLevel(1, Floor({0, 0, 2, 0, 0, 0, 3}));
    CGSGame& game = Start();
    EXPECT_EQ(host.music, std::vector<std::string>{"ingame1.mid.ogg"});
    EXPECT_EQ(game.LevelNumber(), 1);
    // Kinds 0 and 1 have no blocks, so the first selection is kind 2, variant 0.
    EXPECT_EQ(Selection(), std::make_pair(2, 0));
    EXPECT_EQ(game.CurrentBlock().Color, CGSGame::BLOCK_COLOR);
    EXPECT_EQ(game.Allowance(6), 3u);
    EXPECT_FLOAT_EQ(game.MessageTime(), 5.0f);
    EXPECT_FALSE(game.Running());
}

TEST_F(CGSGameTest, LeftClickPlacesTheBlockOnlyWhereItFits) {
    struct Case {
        const char* where;
        std::int32_t mouseX;
        std::int32_t mouseY;
        bool placed;
    };
    const Case cases[] = {
        {"empty cell", 2 * 32 + 5, 3 * 32 + 30, true},
        {"level block", 4 * 32 + 16, 4 * 32 + 16, false},
        {"floor", 16, 5 * 32 + 16, false},
        {"left of the grid", -5, 3 * 32 + 16, false},
        {"above the grid", 16, -1, false},
        {"right of the grid", 8 * 32 + 1, 16, false},
    };
    host.AddLevel(1, Floor({0, 2}));
    // Each case starts afresh with two singles. Only the placing case uses one and plays Place;
    // every miss is silent.
    for (const Case& c : cases) {
        Start();
        MouseAt(c.mouseX, c.mouseY);
        Press(CGSGame::KEY_LEFT_BUTTON);
        EXPECT_EQ(state->Allowance(BlockSingle), c.placed ? 1u : 2u) << c.where;
        EXPECT_EQ(host.sounds,
                  c.placed ? std::vector<std::string>{"Place"} : std::vector<std::string>{})
            << c.where;
    }
    // The last successful case: the block is the player's, in the player's
    // colour, in the cell under the pointer.
    Start();
    MouseAt(2 * 32 + 5, 3 * 32 + 30);
    Press(CGSGame::KEY_LEFT_BUTTON);
    EXPECT_EQ(At(2, 3).BlockKind, std::uint32_t(BlockSingle));
    EXPECT_EQ(At(2, 3).PlayerPlaced, 1);
    EXPECT_EQ(At(2, 3).Color, CGSGame::BLOCK_COLOR);
}

TEST_F(CGSGameTest, MouseFarOutsideAnyLevelStopsAtTheEndsOfTheIntegerRange) {
    struct Case {
        float offset;
        std::int32_t worldX;
    };
    // The expected ends are plus and minus 2,000,000,000 rather than the int32 limits. An infinite
    // offset gives 0 rather than either end.
    const Case cases[] = {
        {1e12f, 2'000'000'000},
        {-1e12f, -2'000'000'000},
        {std::numeric_limits<float>::infinity(), 0},
    };
    host.AddLevel(1, Floor({0, 2}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Start();
        // As a level saved by the editor with a huge view offset.
        const_cast<Level&>(state->CurrentLevel()).Offset.X = c.offset;
        MouseAt(10, 10);
        EXPECT_EQ(state->MouseWorld().X, c.worldX);
    }
}

TEST_F(CGSGameTest, ClickingAButtonLeavesTheLevelAlone) {
    host.AddLevel(1, Floor({0, 2}));
    Start();
    MouseOverCell(1, 3);
    Press(CGSGame::KEY_LEFT_BUTTON);
    ASSERT_EQ(state->Allowance(BlockSingle), 1u);
    // The pointer jumps from a cell of the level straight onto "Go!".
    auto jumpOntoGo = [this](std::int32_t cx, std::int32_t cy) {
        // Both moves go through the screen as raw mouse updates, first over the cell and then to
        // 610, 5. The click that follows must count as a click on the button, not on the cell the
        // pointer crossed.
        for (const auto& [x, y] : {std::pair(cx * 32 + 16, cy * 32 + 16), std::pair(610, 5)}) {
            GUI::ComponentEvent move;
            move.Type = GUI::CET_MOUSE_UPDATE;
            move.X = x;
            move.Y = y;
            screen->ProcessEvent(move);
        }
    };
    jumpOntoGo(2, 3);
    Press(CGSGame::KEY_LEFT_BUTTON);
    EXPECT_EQ(state->Allowance(BlockSingle), 1u);
    EXPECT_EQ(At(2, 3).BlockKind, std::uint32_t(BlockEmpty));
    jumpOntoGo(1, 3);
    Press(CGSGame::KEY_RIGHT_BUTTON);
    EXPECT_EQ(state->Allowance(BlockSingle), 1u);
    EXPECT_EQ(At(1, 3).BlockKind, std::uint32_t(BlockSingle));
    // Back over the level, clicks place again.
    MouseOverCell(2, 3);
    Press(CGSGame::KEY_LEFT_BUTTON);
    EXPECT_EQ(state->Allowance(BlockSingle), 0u);
}

TEST_F(CGSGameTest, WheelTurnsThroughRotationsThenOnToKindsWithBlocksLeft) {
    // Long blocks (2 variants) and stairs (2 variants) only.
    host.AddLevel(1, Floor({0, 0, 1, 0, 0, 0, 0, 1}));
    Start();
    const std::vector<std::pair<std::int32_t, std::int32_t>> forward = {
        {2, 1}, {7, 0}, {7, 1}, {2, 0}};
    for (const auto& expected : forward) {
        Wheel(+1);
        EXPECT_EQ(Selection(), expected);
    }
    Wheel(-1);
    EXPECT_EQ(Selection(), std::make_pair(7, 1));
    // Two notches in one event step back twice, from (7, 1) through (7, 0) to (2, 1). Yet the six
    // Rotate sounds below count one sound per event: four, then one, then one.
    Wheel(-2);
    EXPECT_EQ(Selection(), std::make_pair(2, 1));
    EXPECT_EQ(host.sounds, std::vector<std::string>(6, "Rotate"));
    EXPECT_EQ(state->CurrentBlock().Color, CGSGame::BLOCK_COLOR);
}

TEST_F(CGSGameTest, WheelDoesNothingWithoutAllowance) {
    host.AddLevel(1, Floor({}));
    Start();
    Wheel(+1);
    Wheel(-1);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(CGSGameTest, ReplacingALongBlockWithASingleGivesTheLongBack) {
    host.AddLevel(1, Floor({0, 1, 1}));
    Start();
    Wheel(+1);
    ASSERT_EQ(Selection(), std::make_pair(2, 0));
    MouseOverCell(1, 3);
    Press(CGSGame::KEY_LEFT_BUTTON);
    // The last long block went: the selection moves on to the singles.
    EXPECT_EQ(state->Allowance(BlockLong), 0u);
    EXPECT_EQ(Selection(), std::make_pair(1, 0));

    // The single is placed on the long block laid from (1, 3). The whole long block, (1, 3)
    // included, returns to the allowance, and the selection goes back to it.
    MouseOverCell(2, 3);
    Press(CGSGame::KEY_LEFT_BUTTON);
    EXPECT_EQ(state->Allowance(BlockLong), 1u);
    EXPECT_EQ(state->Allowance(BlockSingle), 0u);
    EXPECT_TRUE(At(1, 3).IsEmpty());
    EXPECT_EQ(At(2, 3).BlockKind, std::uint32_t(BlockSingle));
    EXPECT_EQ(Selection(), std::make_pair(2, 0));
}

TEST_F(CGSGameTest, PlacingTheLastBlockWithNothingLeftSelectsTheEmptyBlock) {
    host.AddLevel(1, Floor({0, 1}));
    Start();
    MouseOverCell(1, 3);
    Press(CGSGame::KEY_LEFT_BUTTON);
    // With no blocks left of any kind, the selection falls to the empty block.
    EXPECT_EQ(Selection(), std::make_pair(0, 0));

    // With nothing to place, a left click takes the block back and selects
    // its kind again.
    Press(CGSGame::KEY_LEFT_BUTTON);
    EXPECT_TRUE(At(1, 3).IsEmpty());
    EXPECT_EQ(state->Allowance(BlockSingle), 1u);
    EXPECT_EQ(Selection(), std::make_pair(1, 0));
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"Place", "Pick"}));
}

TEST_F(CGSGameTest, RightClickTakesBackOnlyPlayerBlocks) {
    host.AddLevel(1, Floor({0, 1}));
    Start();
    MouseOverCell(2, 3);
    Press(CGSGame::KEY_LEFT_BUTTON);
    host.sounds.clear();

    // An empty cell: "Pick", and it stays empty.
    MouseOverCell(1, 3);
    Press(CGSGame::KEY_RIGHT_BUTTON);
    EXPECT_TRUE(At(1, 3).IsEmpty());
    EXPECT_EQ(host.sounds, std::vector<std::string>{"Pick"});

    // A level block: nothing.
    MouseOverCell(4, 4);
    Press(CGSGame::KEY_RIGHT_BUTTON);
    EXPECT_EQ(At(4, 4).BlockKind, std::uint32_t(BlockSingle));
    EXPECT_EQ(host.sounds.size(), 1u);

    // The player's block comes back; the selection stays.
    MouseOverCell(2, 3);
    Press(CGSGame::KEY_RIGHT_BUTTON);
    EXPECT_TRUE(At(2, 3).IsEmpty());
    EXPECT_EQ(state->Allowance(BlockSingle), 1u);
    // Unlike the left click with nothing to place, the right click leaves the empty selection as
    // it was.
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
}

// The spawner sits at (1, 4) on the floor's top row. The default target of 5 keeps any one short
// run from completing the level.
LevelText WithSpawner(std::int32_t count, std::int32_t interval, std::uint32_t target = 5) {
    LevelText text = Floor({}, target);
    text.Units.push_back(UnitText{UnitStartSoldierRed, 1, 4, false, count, interval});
    return text;
}

std::size_t Soldiers(const Level& level) {
    std::size_t count = 0;
    for (const auto& unit : level.Units()) {
        // Only walking red soldiers are counted, not the spawner unit that releases them.
        count += unit->UnitType == UnitTinSoldierRed ? 1 : 0;
    }
    return count;
}

TEST_F(CGSGameTest, GoReleasesSoldiersAndStopResetsTheLevel) {
    host.AddLevel(1, WithSpawner(3, 50));
    Start();
    state->Update(0.02f);
    EXPECT_EQ(Soldiers(state->CurrentLevel()), 0u) << "building does not run the level";

    Push(CGSGame::ID_GO);
    EXPECT_TRUE(state->Running());
    EXPECT_EQ(Caption(CGSGame::ID_GO), "Stop");
    Push(CGSGame::ID_SPEED);
    state->Update(0.02f);
    // While fast, the button shows ">" and the normal-speed tip, and Stop below turns both back.
    EXPECT_EQ(Caption(CGSGame::ID_SPEED), ">");
    EXPECT_EQ(host.tips[CGSGame::ID_SPEED], CGSGame::TEXT_TIP_NORMAL);
    EXPECT_EQ(state->CurrentLevel().Out, 1);
    EXPECT_EQ(Soldiers(state->CurrentLevel()), 1u);

    Push(CGSGame::ID_GO);
    EXPECT_FALSE(state->Running());
    EXPECT_EQ(Caption(CGSGame::ID_GO), "Go!");
    EXPECT_FALSE(state->Fast());
    EXPECT_EQ(Caption(CGSGame::ID_SPEED), ">>");
    EXPECT_EQ(state->CurrentLevel().Out, 0);
    EXPECT_EQ(host.tips[CGSGame::ID_SPEED], CGSGame::TEXT_TIP_FAST);
    EXPECT_EQ(Soldiers(state->CurrentLevel()), 0u);

    // The next run starts afresh: the first soldier comes at once.
    Push(CGSGame::ID_GO);
    state->Update(0.02f);
    EXPECT_EQ(state->CurrentLevel().Out, 1);
}

TEST_F(CGSGameTest, SpeedButtonDoublesTheLogicStepsOfAFrame) {
    host.AddLevel(1, WithSpawner(100, 1));
    // With a spawn interval of 1, the Out count follows the logic steps of a 0.02 s frame: one at
    // normal speed and two when fast.
    for (bool fast : {false, true}) {
        Start();
        Push(CGSGame::ID_GO);
        if (fast) {
            Push(CGSGame::ID_SPEED);
            EXPECT_EQ(Caption(CGSGame::ID_SPEED), ">");
        }
        state->Update(0.02f);
        EXPECT_EQ(state->CurrentLevel().Out, fast ? 2 : 1) << fast;
    }
}

TEST_F(CGSGameTest, ALevelWithTargetZeroIsDoneOnTheFirstRunningFrame) {
    host.AddLevel(1, Floor({0, 1}, 0));
    host.AddLevel(2, Floor({0, 0, 4}));
    Start();
    state->Update(0.02f);
    // This frame was spent building, so the target of 0 is not yet met.
    EXPECT_EQ(state->LevelNumber(), 1) << "only a run finishes a level";
    Push(CGSGame::ID_GO);
    state->Update(0.02f);
    EXPECT_GT(state->CompleteTime(), 0.0f);
    state->Update(CGSGame::COMPLETE_SECONDS);
    EXPECT_EQ(state->LevelNumber(), 2);
    EXPECT_FALSE(state->Running());
    EXPECT_EQ(Caption(CGSGame::ID_GO), "Go!");
    // Level two opens with kind 2 selected and its four long blocks available, not in the state
    // level one left.
    EXPECT_EQ(Selection(), std::make_pair(2, 0));
    EXPECT_EQ(state->Allowance(BlockLong), 4u);
}

TEST_F(CGSGameTest, NPlaysTheNextLevelAndTheLastFileLeadsToDone) {
    host.AddLevel(1, Floor({0, 1}));
    host.AddLevel(2, Floor({0, 0, 1}));
    Start();
    // 1.5 s come off the message clock, so the 5.0 read after N shows that the next level
    // restarted it.
    state->Update(1.5f);
    Push(CGSGame::ID_GO);
    Press(CGSGame::KEY_N);
    EXPECT_EQ(state->LevelNumber(), 2);
    EXPECT_FLOAT_EQ(state->MessageTime(), 5.0f);
    EXPECT_FALSE(state->Running());
    EXPECT_EQ(Caption(CGSGame::ID_GO), "Go!");
    EXPECT_TRUE(events.Delivered().empty());

    // N on the last level file leads to the done state instead of a further level.
    Press(CGSGame::KEY_N);
    EXPECT_EQ(events.Delivered(), std::vector<std::string>{"App.ChangeState GSDone"});
}

TEST_F(CGSGameTest, AMissingOrEmptyFirstLevelLeadsToDone) {
    // An empty file counts the same as a missing one.
    host.files["data/level1.dat"] = NRV::IO::ByteBuffer();
    Start();
    EXPECT_EQ(events.Delivered(), std::vector<std::string>{"App.ChangeState GSDone"});
}

TEST_F(CGSGameTest, EscapeAndTheOptionsButtonOpenTheOptions) {
    host.AddLevel(1, Floor({0, 1}));
    Start();
    Press(CGSGame::KEY_ESCAPE);
    Push(CGSGame::ID_OPTIONS);
    // Escape and the Options button each push one GSOptions state marked as coming from the game.
    EXPECT_EQ(events.Delivered(), std::vector<std::string>(2, "App.PushState GSOptions( Game=1 )"));
}

TEST_F(CGSGameTest, PauseFreezesTheGameUntilContinued) {
    host.AddLevel(1, Floor({0, 1}));
    Start();

    // P: the clock and the clicks stop.
    Press(CGSGame::KEY_P);
    EXPECT_TRUE(state->Paused());
    MouseOverCell(1, 3);
    input.pressed.insert(CGSGame::KEY_LEFT_BUTTON);
    // A 1 s frame while paused leaves the message time at 5.0 and ignores the click over (1, 3).
    state->Update(1.0f);
    EXPECT_FLOAT_EQ(state->MessageTime(), 5.0f);
    EXPECT_TRUE(At(1, 3).IsEmpty());
    // The click is cleared by hand so that it is not read once the state runs again.
    input.pressed.clear();
    Press(CGSGame::KEY_P);
    EXPECT_FALSE(state->Paused());

    // The button shows the pause box; its own button continues.
    Push(CGSGame::ID_PAUSE);
    EXPECT_TRUE(state->Paused());
    ASSERT_NE(screen->GetComponent(CGSGame::ID_PAUSE_ROOT), nullptr);
    Push(CGSGame::ID_CONTINUE);
    EXPECT_FALSE(state->Paused());
    EXPECT_EQ(screen->GetComponent(CGSGame::ID_PAUSE_ROOT), nullptr);

    // Losing the focus pauses once; losing it again while paused adds
    // nothing, and P takes the box away with the pause.
    state->OnAppDeactivated();
    state->OnAppDeactivated();
    EXPECT_TRUE(state->Paused());
    std::size_t boxes = 0;
    // Live pause boxes are counted among the screen's direct children, skipping those marked
    // deleted. A second box from the repeated deactivation would make the count 2.
    for (std::size_t i = 0; i < screen->ChildCount(); ++i) {
        const GUI::Component* child = screen->Child(i);
        boxes += child->ID() == CGSGame::ID_PAUSE_ROOT && !child->IsDeleted() ? 1 : 0;
    }
    EXPECT_EQ(boxes, 1u);
    Press(CGSGame::KEY_P);
    EXPECT_FALSE(state->Paused());
    EXPECT_EQ(screen->GetComponent(CGSGame::ID_PAUSE_ROOT), nullptr);
}

// A state that does nothing, pushed above the play state so the play state is not on top.
class Overlay : public NRV::Gamebase::IGameState<Zandrel::XRenderer> {
public:
    std::unique_ptr<IGameState> Clone() const override { return std::make_unique<Overlay>(); }
    void Display(Zandrel::XRenderer&) override {}
};

TEST_F(CGSGameTest, DoesNothingWhileAnotherStateIsOnTop) {
    host.AddLevel(1, Floor({0, 1}));
    host.AddLevel(2, Floor({0, 1}));
    NRV::Gamebase::IGameStateManager<Zandrel::XRenderer> manager;
    screen = std::make_unique<GUI::Component>(0, 0, 640, 480);
    auto owned = std::make_unique<CGSGame>(host);
    owned->Screen = screen.get();
    CGSGame& game = *owned;
    manager.PushState(std::move(owned));
    manager.PushState(std::make_unique<Overlay>());

    input.pressed = {CGSGame::KEY_P, CGSGame::KEY_N};
    manager.Update(1.0f);
    game.OnAppDeactivated();
    EXPECT_FALSE(game.Paused());
    EXPECT_EQ(game.LevelNumber(), 1);
    EXPECT_FLOAT_EQ(game.MessageTime(), 5.0f);

    // P and N stay in the pressed set unread while the play state is covered. After the pop, the
    // next Update pauses the game.
    manager.PopState();
    manager.Update(1.0f);
    EXPECT_TRUE(game.Paused());
}

TEST_F(CGSGameTest, WorksWithoutScreenOrInput) {
    // The input service is removed before the state is made, and Screen is never set.
    NRV::Service::Environment::Instance().RemoveService("Input");
    host.AddLevel(1, Floor({0, 1}));
    CGSGame game(host);
    game.Init();
    game.Update(0.02f);
    game.OnGoStop({});
    game.OnSpeed({});
    game.OnPauseToggle({});
    game.OnPauseToggle({});
    game.Update(0.02f);
    Testkit::RecordingRenderer renderer;
    game.Display(renderer);
    EXPECT_TRUE(game.Running());
    // Floor has no spawner, so no soldier comes out even though the level runs.
    EXPECT_EQ(game.CurrentLevel().Out, 0);
}

class CGSGameDisplayTest : public CGSGameTest {
protected:
    // Plain and scaled text calls are kept together in drawing order, so indices count both kinds.
    std::vector<Testkit::Call> Texts() {
        std::vector<Testkit::Call> texts;
        for (const Testkit::Call& call : renderer.Calls()) {
            if (call.Name == "DrawText" || call.Name == "DrawTextScaled") {
                texts.push_back(call);
            }
        }
        return texts;
    }
    std::vector<std::string> TextStrings() {
        std::vector<std::string> strings;
        for (const Testkit::Call& call : Texts()) {
            strings.push_back(call.Text);
        }
        return strings;
    }

    Testkit::RecordingRenderer renderer;
};

TEST_F(CGSGameDisplayTest, BuildingShowsMessagesPreviewCounterAndInventory) {
    LevelText text = Floor({0, 3, 0, 0, 0, 1});
    text.Text1 = "Level";
    text.Text2 = "Go";
    host.AddLevel(1, text);
    Start();
    MouseAt(100, 50);
    state->Display(renderer);

    // The preview follows the pointer, not the grid: 100, 50 less half of a 32-pixel cell gives
    // 84, 34.
    EXPECT_EQ(host.blocks, (std::vector<FakeGameHost::Drawn>{{84, 34, 1, CGSGame::BLOCK_COLOR}}));
    EXPECT_EQ(host.icons, (std::vector<FakeGameHost::Drawn>{{10, 10, 1, CGSGame::BLOCK_COLOR},
                                                            {10, 58, 5, CGSGame::BLOCK_COLOR}}));
    // Glyphs are 8 pixels wide.
    const std::vector<Testkit::Call> texts = Texts();
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0].Text, "Level");
    // The title "Level" is 5 glyphs, 40 pixels wide, so 320 - 20 = 300. Its shadow is drawn first,
    // 2 pixels lower right, in black.
    EXPECT_EQ(texts[0].Numbers, (std::vector<double>{302, 182, 0xFF000000, 0}));
    EXPECT_EQ(texts[1].Numbers, (std::vector<double>{300, 180, 0xFFFFFFFF, 0}));
    EXPECT_EQ(texts[3].Text, "Go");
    EXPECT_EQ(texts[3].Numbers, (std::vector<double>{302, 210, 0xFFC0C0C0, 0}));
    EXPECT_EQ(texts[5].Text, "A single blocking walkable block");
    // The description's 32 glyphs are 256 pixels wide: (640 - 256) / 2 = 192.
    EXPECT_EQ(texts[5].Numbers, (std::vector<double>{192, 10, 0xC0FFFFFF, 0}));
    EXPECT_EQ(texts[7].Text, "Out 0  In 0/1");
    // The counter's 13 glyphs are 104 pixels wide: (640 - 104) / 2 = 268.
    EXPECT_EQ(texts[7].Numbers, (std::vector<double>{268, 460, 0xFFFFFFFF, 0}));
    // Single: 16 x 16 icon; roll: 16 wide, 32 high.
    EXPECT_EQ(texts[8].Text, "3");
    // Each count is drawn scaled by 2, 21 right of and 5 below its icon. Icon 10, 10 puts it at
    // 31, 15, and icon 10, 58 at 31, 63, with a black shadow 2 pixels off.
    EXPECT_EQ(texts[8].Numbers, (std::vector<double>{33, 17, 2, 2, 0xFF000000, 0}));
    EXPECT_EQ(texts[9].Numbers, (std::vector<double>{31, 15, 2, 2, 0xFFFFFFFF, 0}));
    EXPECT_EQ(texts[11].Text, "1");
    EXPECT_EQ(texts[11].Numbers, (std::vector<double>{31, 63, 2, 2, 0xFFFFFFFF, 0}));
    // The title and the description sit on one backing, drawn before them:
    // from 10 left of the title (at 300, 40 wide) to 10 right of it, from 10
    // above the title to 10 below the last line (12 high).
    const std::vector<Testkit::Call> boxes = renderer.CallsNamed("DrawBox");
    ASSERT_EQ(boxes.size(), 1u);
    const double backing = double(CGSGame::MESSAGE_BACKING);
    // Traced across: 300 - 10 = 290, and 40 + 20 = 60 wide. Down: 180 - 10 = 170 to 210 + 12 + 10
    // = 232, which is 62 high.
    EXPECT_EQ(boxes[0].Numbers,
              (std::vector<double>{290, 170, 60, 62, backing, backing, backing, backing, 0}));
    EXPECT_LT(std::find(renderer.Calls().begin(), renderer.Calls().end(), boxes[0]),
              std::find(renderer.Calls().begin(), renderer.Calls().end(), texts[0]));
}

TEST_F(CGSGameDisplayTest, MessagesFadeInTheirLastSecondAndGoWhileRunning) {
    LevelText text = Floor({0, 1});
    text.Text1 = "Level";
    host.AddLevel(1, text);
    Start();
    state->Update(4.5f);
    state->Display(renderer);
    const std::vector<Testkit::Call> texts = Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[1].Text, "Level");
    // Of the 5 seconds, 4.5 are gone, leaving half of the last second, so alpha 0xFF falls to
    // 0x7F.
    EXPECT_EQ(std::uint32_t(texts[1].Numbers[2]), 0x7FFFFFFFu);

    renderer.ClearCalls();
    Push(CGSGame::ID_GO);
    state->Display(renderer);
    // Running drops the title and description. Only the counter and the single block's count
    // remain, each with its shadow.
    EXPECT_EQ(TextStrings(),
              (std::vector<std::string>{"Out 0  In 0/1", "Out 0  In 0/1", "1", "1"}));
}

TEST_F(CGSGameDisplayTest, PauseHidesThePreviewAndDarkensTheScreen) {
    host.AddLevel(1, Floor({0, 1}));
    Start();
    Press(CGSGame::KEY_P);
    state->Display(renderer);
    EXPECT_TRUE(host.blocks.empty());
    const std::vector<Testkit::Call> boxes = renderer.CallsNamed("DrawBox");
    ASSERT_EQ(boxes.size(), 1u);
    // A half-transparent black box over the whole 640 x 480 screen darkens it. It is the only box
    // drawn.
    EXPECT_EQ(boxes[0].Numbers, (std::vector<double>{0, 0, 640, 480, 0x80000000, 0x80000000,
                                                     0x80000000, 0x80000000, 0}));
    // The paused line is the last text drawn, on top of everything else.
    EXPECT_EQ(TextStrings().back(), "Game Paused - Press P to continue");
}

} // namespace
} // namespace TM
