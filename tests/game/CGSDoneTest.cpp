/*
 * Checks the end page: its two scrolling scenes, its menu button, and its keys, which must post
 * nothing while another page covers it.
 */
#include "game/CGSDone.h"

#include "MenuStateFixture.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

using Testing::PostedEvent;

class CGSDoneTest : public Testing::MenuStateFixture {
protected:
    void SetUp() override {
        MenuStateFixture::SetUp();
        done.Screen = MakeScreen({CGSDone::ID_MENU});
        done.Init();
    }

    CGSDone done;
};

TEST_F(CGSDoneTest, BothScenesStartAgainWhenTheFrontOneReaches1600) {
    EXPECT_EQ(done.Scenes.Foreground.Offset.X, -1000.0f);
    EXPECT_EQ(done.Scenes.Backdrop.Offset.X, -1000.0f);
    EXPECT_TRUE(done.Scenes.Backdrop.Dimmed);
    // 51 steps of 0.5 s take the front scene from -1000 to 1550 (100 units a second) and the
    // dimmed backdrop to 275 (50 a second).
    for (int step = 0; step < 51; ++step) {
        done.Update(0.5f);
    }
    EXPECT_EQ(done.Scenes.Foreground.Offset.X, 1550.0f);
    EXPECT_EQ(done.Scenes.Backdrop.Offset.X, 275.0f);
    // The 52nd step brings the front to 1600, which restarts both scenes; the backdrop then reads
    // -975, 25 units into its new pass.
    done.Update(0.5f);
    EXPECT_EQ(done.Scenes.Foreground.Offset.X, -1000.0f);
    EXPECT_EQ(done.Scenes.Backdrop.Offset.X, -975.0f);
}

TEST_F(CGSDoneTest, ButtonLeadsBackToTheMenu) {
    Push(CGSDone::ID_MENU);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.ChangeState", "GSMenu"}}));
}

TEST_F(CGSDoneTest, KeysAreTheMenusWhileNothingCoversIt) {
    input.pressed = {1, 18, 24, 25};
    done.Update(0.01f);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.ShutDown", ""},
                                                  {"App.ChangeState", "GSGame"},
                                                  {"App.ChangeState", "GSEdit"},
                                                  {"App.PushState", "GSOptions"}}));
    // While covered, a pressed key posts nothing; after uncovering, the still-pressed key 25 posts
    // the change to the game.
    done.OnCovered();
    input.pressed = {25};
    done.Update(0.01f);
    EXPECT_TRUE(Posted().empty());
    done.OnUncovered();
    done.Update(0.01f);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.ChangeState", "GSGame"}}));
}

} // namespace
} // namespace TM
