/*
 * Tests the options state: its volume step functions, the buttons that write volume, scaling and
 * rumble settings into the shared registry, the Menu button, popping on Back or Escape, and the
 * shade it draws. The Menu button is shown and handled only when the options are opened from the
 * game. The fixture registers a framework object as the GlobalRegistry service and removes it on
 * teardown, so later tests do not find it. Start builds the screen with the buttons and the two
 * volume labels, sets the Game parameter when asked, then calls Init, which fills the labels from
 * the settings.
 */
#include "game/CGSOptions.h"

#include "MenuStateFixture.h"
#include "framework/Framework.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

using Testing::PostedEvent;

TEST(CGSOptionsVolumeTest, StepsByTenAndSnapsToTheEnds) {
    const struct {
        int volume;
        int down;
        int up;
    } cases[] = {
        {0, 0, 10},   {5, 0, 15},   {10, 0, 20},   {11, 1, 21},   {15, 5, 25},
        {50, 40, 60}, {89, 79, 99}, {90, 80, 100}, {95, 85, 100}, {100, 90, 100},
    };
    // Down subtracts ten and clamps at 0, so 11 goes to 1 and 5 to 0. Up adds ten and clamps at
    // 100, so 95 goes to 100.
    for (const auto& c : cases) {
        EXPECT_EQ(CGSOptions::VolumeDown(c.volume), c.down) << c.volume;
        EXPECT_EQ(CGSOptions::VolumeUp(c.volume), c.up) << c.volume;
    }
}

// The shell's settings registry, which plays at 100 % effects and 80 % music
// until a setting says otherwise.
class CGSOptionsTest : public Testing::MenuStateFixture {
protected:
    void SetUp() override {
        MenuStateFixture::SetUp();
        // The state reaches the settings through this service name, so the service must be set
        // before Start calls Init.
        NRV::Service::Environment::Instance().SetService("GlobalRegistry", &settings);
    }
    void TearDown() override {
        NRV::Service::Environment::Instance().RemoveService("GlobalRegistry");
        MenuStateFixture::TearDown();
    }

    void Start(bool fromGame) {
        options.Screen =
            MakeScreen({CGSOptions::ID_FX_DOWN, CGSOptions::ID_FX_UP, CGSOptions::ID_MUSIC_DOWN,
                        CGSOptions::ID_MUSIC_UP, CGSOptions::ID_FULLSCREEN, CGSOptions::ID_SCALING,
                        CGSOptions::ID_RUMBLE, CGSOptions::ID_CONTROLS, CGSOptions::ID_MENU,
                        CGSOptions::ID_BACK},
                       {CGSOptions::ID_FX_LABEL, CGSOptions::ID_MUSIC_LABEL});
        if (fromGame) {
            // This parameter marks the options as pushed from the game, which shows the Menu
            // button and gives it a handler.
            options.Params["Game"] = "1";
        }
        options.Init();
    }

    std::string Caption(std::int32_t id) { return Component(id).GetCaption(); }

    NRV::Gamebase::Framework settings;
    CGSOptions options;
};

TEST_F(CGSOptionsTest, VolumeButtonsStoreTheSettingAndRewriteTheLabel) {
    settings.SetInt("FX.Volume", 15);
    settings.SetInt("Music.Volume", 95);
    // Init reads the stored volumes into the two labels.
    Start(false);
    EXPECT_EQ(Caption(CGSOptions::ID_FX_LABEL), "FX Volume 15 %");
    EXPECT_EQ(Caption(CGSOptions::ID_MUSIC_LABEL), "Music Volume 95 %");

    // 15 - 10 = 5. It is stored as the string "5" and applied to the effects volume at once.
    Push(CGSOptions::ID_FX_DOWN);
    EXPECT_EQ(settings.GetString("FX.Volume"), "5");
    EXPECT_EQ(Caption(CGSOptions::ID_FX_LABEL), "FX Volume 5 %");
    EXPECT_EQ(settings.EffectsVolume(), 5) << "the application follows the setting";
    // 5 snaps to 0, and then 0 + 10 = 10.
    Push(CGSOptions::ID_FX_DOWN);
    EXPECT_EQ(Caption(CGSOptions::ID_FX_LABEL), "FX Volume 0 %");
    Push(CGSOptions::ID_FX_UP);
    EXPECT_EQ(Caption(CGSOptions::ID_FX_LABEL), "FX Volume 10 %");

    // 95 snaps up to 100, and then 100 - 10 = 90.
    Push(CGSOptions::ID_MUSIC_UP);
    EXPECT_EQ(settings.GetString("Music.Volume"), "100");
    EXPECT_EQ(Caption(CGSOptions::ID_MUSIC_LABEL), "Music Volume 100 %");
    Push(CGSOptions::ID_MUSIC_DOWN);
    EXPECT_EQ(Caption(CGSOptions::ID_MUSIC_LABEL), "Music Volume 90 %");
    EXPECT_EQ(settings.MusicVolume(), 90);
    EXPECT_EQ(settings.GetString("FX.Volume"), "10") << "the other setting is left alone";
}

TEST_F(CGSOptionsTest, UnstoredVolumesStartFromThoseTheGamePlaysWith) {
    // With nothing stored, the labels show 100 and 80. The steps start from those values: 100 - 10
    // = 90 and 80 + 10 = 90.
    Start(false);
    EXPECT_EQ(Caption(CGSOptions::ID_FX_LABEL), "FX Volume 100 %");
    EXPECT_EQ(Caption(CGSOptions::ID_MUSIC_LABEL), "Music Volume 80 %");
    Push(CGSOptions::ID_FX_DOWN);
    Push(CGSOptions::ID_MUSIC_UP);
    EXPECT_EQ(settings.GetString("FX.Volume"), "90");
    EXPECT_EQ(settings.GetString("Music.Volume"), "90");
}

TEST_F(CGSOptionsTest, TheScalingButtonSwitchesBetweenFillAndWholeMultiples) {
    Start(false);
    EXPECT_EQ(settings.ScalingMode(), Platform::Scaling::Fill);
    // Fill is the starting mode. A push stores "0" and switches to whole multiples; a second push
    // returns to Fill.
    Push(CGSOptions::ID_SCALING);
    EXPECT_EQ(settings.GetString(NRV::Gamebase::Framework::SCALING_KEY), "0");
    EXPECT_EQ(settings.ScalingMode(), Platform::Scaling::Whole);
    Push(CGSOptions::ID_SCALING);
    EXPECT_EQ(settings.ScalingMode(), Platform::Scaling::Fill);
}

TEST_F(CGSOptionsTest, RumbleSwitchesOffAndOnAndControlsOpensItsPage) {
    Start(false);
    EXPECT_TRUE(settings.RumbleOn());
    // Rumble starts on. A push stores "0", and a second push turns it back on.
    Push(CGSOptions::ID_RUMBLE);
    EXPECT_EQ(settings.GetString(NRV::Gamebase::Framework::RUMBLE_KEY), "0");
    Push(CGSOptions::ID_RUMBLE);
    EXPECT_TRUE(settings.RumbleOn());
    Push(CGSOptions::ID_CONTROLS);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.PushState", "GSControls"}}));
}

TEST_F(CGSOptionsTest, BackToTheMenuOnlyWhenPushedFromTheGame) {
    Start(false);
    EXPECT_FALSE(Component(CGSOptions::ID_MENU).IsVisible());
    // The button is forced visible so the push reaches it.
    Component(CGSOptions::ID_MENU).SetVisible(true);
    Push(CGSOptions::ID_MENU);
    EXPECT_TRUE(Posted().empty()) << "no handler without the parameter";
}

TEST_F(CGSOptionsTest, FromTheGameBackToTheMenuPopsAndChangesToTheMenu) {
    Start(true);
    EXPECT_TRUE(Component(CGSOptions::ID_MENU).IsVisible());
    // From the game, Menu posts a pop of the options and then a change to the menu state, in that
    // order.
    Push(CGSOptions::ID_MENU);
    EXPECT_EQ(Posted(),
              (std::vector<PostedEvent>{{"App.PopState", ""}, {"App.ChangeState", "GSMenu"}}));
}

TEST_F(CGSOptionsTest, BackButtonAndEscapePopTheOptions) {
    Start(false);
    Push(CGSOptions::ID_BACK);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.PopState", ""}}));
    input.pressed = {1};
    options.Update(0.01f);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.PopState", ""}}));
    options.Update(0.01f);
    EXPECT_TRUE(Posted().empty()) << "one press, one pop";
}

TEST_F(CGSOptionsTest, DarkensTheWholeWindowByHalf) {
    Start(false);
    Testkit::RecordingRenderer renderer;
    options.Display(renderer);
    const double shade = double(CGSOptions::SHADE_COLOUR);
    // Exactly three calls are made: blend mode 4, no texture, then one box over the whole 640 by
    // 480 window that carries the shade colour four times and a final 0.
    ASSERT_EQ(renderer.Calls().size(), 3u);
    EXPECT_EQ(renderer.Calls()[0].Name, "SetBlendMode");
    EXPECT_EQ(renderer.Calls()[0].Numbers, std::vector<double>{4});
    EXPECT_EQ(renderer.Calls()[1].Name, "SetTexture");
    EXPECT_EQ(renderer.Calls()[1].Texture, nullptr);
    EXPECT_EQ(renderer.Calls()[2].Name, "DrawBox");
    EXPECT_EQ(renderer.Calls()[2].Numbers,
              (std::vector<double>{0, 0, 640, 480, shade, shade, shade, shade, 0}));
}

} // namespace
} // namespace TM
