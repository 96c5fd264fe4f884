/*
 * Tests the main menu state: its ticker text and scrolling, the two scrolling scene layers, the
 * band drawn under the ticker, and the events its buttons and keys post. The fixture builds a
 * screen with the four menu buttons and calls Init, so every test starts from the offsets checked
 * in the first test. Drawing is checked through a renderer that records each call by name, with
 * its numbers and text. A final test checks that, after registration, the state factory creates
 * each menu state from its name.
 */
#include "game/CGSMenu.h"

#include "MenuStateFixture.h"
#include "framework/StateFactory.h"
#include "game/CGSDone.h"
#include "game/CGSOptions.h"
#include "game/GameStates.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace TM {
namespace {

using Testing::PostedEvent;

class CGSMenuTest : public Testing::MenuStateFixture {
protected:
    void SetUp() override {
        MenuStateFixture::SetUp();
        menu.Screen = MakeScreen(
            {CGSMenu::ID_EDITOR, CGSMenu::ID_PLAY, CGSMenu::ID_OPTIONS, CGSMenu::ID_QUIT});
        menu.Init();
    }

    CGSMenu menu;
};

TEST_F(CGSMenuTest, StartsWithTheTickerAtTheRightEdgeAndBothLevelsAtTheirStarts) {
    EXPECT_EQ(menu.TickerText,
              "       Zed Uze Zadarev is under attack! Lead all soldiers to their targets by "
              "placing blocks to pave their ways. Use the left mouse button to set, mouse wheel "
              "to choose blocks and right click to remove a block. Have fun!");
    // The ticker starts at the right edge of the 640-pixel-wide window.
    EXPECT_EQ(menu.TickerX, 640.0f);
    EXPECT_EQ(menu.Scenes.Foreground.Offset.X, -1000.0f);
    EXPECT_EQ(menu.Scenes.Backdrop.Offset.X, -900.0f);
    EXPECT_TRUE(menu.Scenes.Backdrop.Dimmed);
    EXPECT_FALSE(menu.Scenes.Foreground.Dimmed);
    // The menu keeps updating while another state covers it; the key test below relies on this.
    EXPECT_TRUE(menu.UpdateWhenCovered);
}

TEST_F(CGSMenuTest, BothLevelsJumpBackTogetherAfterThirtySeconds) {
    for (int step = 0; step < 59; ++step) {
        menu.Update(0.5f);
    }
    // 29.5 s: the front level moved at 100 pixels a second, the back one at 50.
    EXPECT_EQ(menu.Scenes.Foreground.Offset.X, 1950.0f);
    EXPECT_EQ(menu.Scenes.Backdrop.Offset.X, 575.0f);
    // The sixtieth step reaches 30 s, so both levels restart together.
    menu.Update(0.5f);
    EXPECT_EQ(menu.Scenes.Foreground.Offset.X, -1000.0f);
    // Restarted, then moved on by the same frame's half second.
    EXPECT_EQ(menu.Scenes.Backdrop.Offset.X, -875.0f);
}

TEST_F(CGSMenuTest, TheTickerRunsOnADarkBandAcrossTheScreen) {
    Testkit::RecordingRenderer renderer;
    menu.Display(renderer);
    const std::vector<Testkit::Call>& calls = renderer.Calls();
    auto text = std::find_if(calls.begin(), calls.end(),
                             [](const Testkit::Call& c) { return c.Name == "DrawText"; });
    ASSERT_NE(text, calls.end());
    // The band spans the full width, x 0 and width 640, and must come earlier in the call order
    // than the text.
    auto band = std::find_if(calls.begin(), text, [](const Testkit::Call& c) {
        return c.Name == "DrawBox" && c.Numbers[0] == 0 && c.Numbers[2] == 640;
    });
    ASSERT_NE(band, text) << "the band is drawn before the text";
    // The band's y and height must enclose the 26-pixel strip starting at TICKER_Y.
    EXPECT_LE(band->Numbers[1], CGSMenu::TICKER_Y);
    EXPECT_GE(band->Numbers[1] + band->Numbers[3], CGSMenu::TICKER_Y + 26);
    const auto colour = std::uint32_t(band->Numbers[4]);
    EXPECT_GE(colour >> 24, 0x80u) << "dark enough to read white on it";
    EXPECT_LT(colour & 0xFFu, 0x40u);
}

TEST_F(CGSMenuTest, TickerRestartsAtTheRightEdgeOnlyOncePastMinus5000) {
    Testkit::RecordingRenderer renderer;
    auto tickerX = [&] {
        renderer.ClearCalls();
        menu.Display(renderer);
        std::vector<Testkit::Call> texts = renderer.CallsNamed("DrawText");
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? 0.0 : texts[0].Numbers[0];
    };
    // At 100 pixels a second, 56.4 s takes the ticker from 640 to 640 - 5640 = -5000.
    menu.Update(50.0f);
    menu.Update(6.4f);
    EXPECT_EQ(tickerX(), -5000.0) << "not yet past";
    // Only a step beyond -5000 sends it back to 640; reaching -5000 exactly does not.
    menu.Update(0.01f);
    EXPECT_EQ(tickerX(), 640.0);
    // 640 - 25.5 = 614.5, which is drawn at 614.
    menu.Update(0.255f);
    EXPECT_EQ(tickerX(), 614.0) << "drawn at the position truncated to whole pixels";

    renderer.ClearCalls();
    menu.Display(renderer);
    const Testkit::Call text = renderer.CallsNamed("DrawText").at(0);
    EXPECT_EQ(text.Text, menu.TickerText);
    EXPECT_EQ(text.Numbers, (std::vector<double>{614, 295, double(0xFFFFFFFFu), 0}));
}

TEST_F(CGSMenuTest, MissingLevelFilesDrawNoBlocks) {
    Testkit::RecordingRenderer renderer;
    menu.Display(renderer);
    // With no level files to load, the scenes hold no blocks, so neither quads nor rectangles are
    // drawn.
    EXPECT_TRUE(renderer.CallsNamed("DrawQuad").empty());
    EXPECT_TRUE(renderer.CallsNamed("DrawRect").empty());
}

TEST_F(CGSMenuTest, ButtonsPostTheirStateEvents) {
    const struct {
        std::int32_t id;
        PostedEvent event;
    } cases[] = {
        {CGSMenu::ID_EDITOR, {"App.ChangeState", "GSEdit"}},
        {CGSMenu::ID_PLAY, {"App.ChangeState", "GSGame"}},
        {CGSMenu::ID_OPTIONS, {"App.PushState", "GSOptions"}},
        {CGSMenu::ID_QUIT, {"App.ShutDown", ""}},
    };
    // Each button posts exactly one event. OnUncovered restores the menu between cases, since the
    // options push leaves it covered.
    for (const auto& c : cases) {
        Push(c.id);
        EXPECT_EQ(Posted(), std::vector<PostedEvent>{c.event}) << c.id;
        menu.OnUncovered();
    }
}

TEST_F(CGSMenuTest, BeingCoveredHidesEveryButtonUntilTheMenuIsUncovered) {
    // The options come by button or by key: either way the menu is covered.
    menu.OnCovered();
    const std::int32_t all[] = {CGSMenu::ID_EDITOR, CGSMenu::ID_PLAY, CGSMenu::ID_OPTIONS,
                                CGSMenu::ID_QUIT};
    for (std::int32_t id : all) {
        EXPECT_FALSE(Component(id).IsVisible()) << id;
    }
    // This drains the events posted so far, so the check below sees only this push.
    Posted();
    Push(CGSMenu::ID_PLAY);
    EXPECT_TRUE(Posted().empty()) << "a hidden button cannot be pushed";

    menu.OnUncovered();
    for (std::int32_t id : all) {
        EXPECT_TRUE(Component(id).IsVisible()) << id;
    }
}

TEST_F(CGSMenuTest, KeysPostTheirStateEventsOnlyWhileNothingCoversTheMenu) {
    const struct {
        int key;
        PostedEvent event;
    } cases[] = {
        {1, {"App.ShutDown", ""}},
        {25, {"App.ChangeState", "GSGame"}},
        {18, {"App.ChangeState", "GSEdit"}},
        {24, {"App.PushState", "GSOptions"}},
    };
    for (const auto& c : cases) {
        input.pressed = {c.key};
        // Each case presses one key alone and expects exactly its one event.
        menu.Update(0.01f);
        EXPECT_EQ(Posted(), std::vector<PostedEvent>{c.event}) << c.key;
    }

    // Once covered, no key posts anything, even with all four keys pressed.
    menu.OnCovered();
    input.pressed = {1, 18, 24, 25};
    menu.Update(0.01f);
    EXPECT_TRUE(Posted().empty());
    // Five 0.01 s updates at 100 pixels a second give -1000 + 5 = -995.
    EXPECT_FLOAT_EQ(menu.Scenes.Foreground.Offset.X, -995.0f) << "scrolls on while covered";
}

TEST(MenuStatesTest, AreRegisteredUnderTheirNames) {
    // Registration fills the factory singleton, so each name creates an object of the matching
    // state class.
    RegisterMenuStates();
    auto& factory = NRV::Gamebase::StateFactory<Zandrel::XRenderer>::Instance();
    EXPECT_NE(dynamic_cast<CGSMenu*>(factory.Create("GSMenu").get()), nullptr);
    EXPECT_NE(dynamic_cast<CGSOptions*>(factory.Create("GSOptions").get()), nullptr);
    EXPECT_NE(dynamic_cast<CGSDone*>(factory.Create("GSDone").get()), nullptr);
}

} // namespace
} // namespace TM
