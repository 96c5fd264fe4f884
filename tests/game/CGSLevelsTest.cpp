/*
 * Tests the level chooser state on a menu fixture that supplies a screen of components, a set of
 * pressed keys and a record of posted events. Each test fills the chooser through the helper Fill.
 * Fill builds one small level, saves it once and reuses those bytes for every campaign entry and
 * for one own level, so all entries share a title and a hash. Progress records which campaign
 * files are solved. From it the chooser derives each entry's status, best result and lock, plus
 * the chosen entry and the current page. The play, watch, key and pointer paths are then checked
 * through the events they post.
 */
#include "game/CGSLevels.h"

#include "LevelText.h"
#include "MenuStateFixture.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

using Testing::PostedEvent;

class CGSLevelsTest : public Testing::MenuStateFixture {
protected:
    void SetUp() override {
        MenuStateFixture::SetUp();
        // The screen holds the three page tabs and the back button under the ids the chooser uses,
        // so tests can query which tabs are enabled.
        levels.Screen = MakeScreen({CGSLevels::ID_CAMPAIGN, CGSLevels::ID_SECOND_SET,
                                    CGSLevels::ID_OWN, CGSLevels::ID_BACK});
    }

    // Campaign levels, the solved ones marked 'x' ('r' with a replay), and
    // one own level.
    void Fill(const std::string& solved) {
        Level level;
        Testing::BuildLevel(level, Testing::LevelText{{"....", "####"}, {}, 1, {}, "Title"});
        const NRV::IO::ByteBuffer bytes = level.Save();
        std::vector<CampaignLevel> campaign;
        for (std::size_t i = 0; i < solved.size(); ++i) {
            // Entry i gets file number i + 1, so "x....." marks level1 solved. Every entry has the
            // same bytes and therefore the same hash.
            campaign.push_back({Campaign::FileName(int(i) + 1), Progress::HashLevel(bytes), bytes});
            if (solved[i] == 'x' || solved[i] == 'r') {
                // The best result {2, 90} is what the first test expects back. Only 'r' passes a
                // replay name; an 'x' entry gets an empty one and cannot be watched.
                progress.RecordSolved(campaign.back().File, campaign.back().Hash, {2, 90},
                                      solved[i] == 'r' ? "best.replay" : "");
            }
        }
        // The own page gets the single level data/levelmine.dat, which the play test expects in
        // its posted event.
        levels.Fill(campaign, {{"data/levelmine.dat", bytes}}, progress);
    }

    // Fill records solves here before handing it to the chooser.
    Progress progress;
    CGSLevels levels;
};

TEST_F(CGSLevelsTest, PagesShowStatusBestAndLocksAndChooseTheFirstUnsolvedLevel) {
    // Only the first level is solved, so entries up to index 4 are open and index 5 is locked. The
    // choice falls on index 1, the first unsolved entry.
    Fill("x.....");
    const auto& campaign = levels.Entries(CGSLevels::Page::Campaign);
    ASSERT_EQ(campaign.size(), 6u);
    EXPECT_EQ(campaign[0].Status, LevelStatus::Solved);
    EXPECT_EQ(campaign[0].Best, (LevelResult{2, 90}));
    EXPECT_EQ(campaign[1].Title, "Title");
    EXPECT_TRUE(campaign[4].Open);
    EXPECT_FALSE(campaign[5].Open);
    EXPECT_EQ(levels.Chosen(), 1);
    ASSERT_EQ(levels.Entries(CGSLevels::Page::Own).size(), 1u);
    // Own levels carry number 0 rather than a campaign number.
    EXPECT_EQ(levels.Entries(CGSLevels::Page::Own)[0].Number, 0);
}

TEST_F(CGSLevelsTest, AnOpenLevelIsPlayedAndALockedOneRefused) {
    Fill("......");
    // With nothing solved, index 5 is locked, so playing it must post nothing.
    levels.Choose(CGSLevels::Page::Campaign, 5);
    EXPECT_FALSE(levels.PlayChosen());
    EXPECT_TRUE(Posted().empty());
    levels.Choose(CGSLevels::Page::Own, 0);
    EXPECT_TRUE(levels.PlayChosen());
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{
                            {"App.ChangeState", "GSGame( Level=data/levelmine.dat )"}}));
}

TEST_F(CGSLevelsTest, OnlyALevelSolvedWithAReplayIsWatchedAndByItsTagAlone) {
    // "r" gives level1 a replay; level2 is solved without one.
    Fill("rx....");
    levels.Choose(CGSLevels::Page::Campaign, 1);
    EXPECT_FALSE(levels.WatchChosen());
    EXPECT_TRUE(Posted().empty());
    levels.Choose(CGSLevels::Page::Campaign, 0);
    EXPECT_TRUE(levels.WatchChosen());
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{
                            {"App.ChangeState", "GSGame( Level=data/level1.dat, Watch=1 )"}}));
    // The tag lies in the bottom right corner of the first cell's picture.
    const int x = int(CGSLevels::GRID_LEFT + CGSLevels::CELL_WIDTH) - 30;
    const int y = int(CGSLevels::GRID_TOP) + 70;
    EXPECT_TRUE(levels.OnWatchTag(x, y));
    // Sixty pixels further left is outside the tag, so the same row misses it.
    EXPECT_FALSE(levels.OnWatchTag(x - 60, y));
    levels.Choose(CGSLevels::Page::Campaign, 1);
    // This is the same offset inside the second cell, whose level has no replay, so no tag answers
    // there.
    EXPECT_FALSE(levels.OnWatchTag(x + int(CGSLevels::CELL_WIDTH), y)) << "no replay";
}

TEST_F(CGSLevelsTest, ComingBackFromASolvedLevelChoosesTheOneAfterIt) {
    Fill(std::string(14, 'x'));
    // Focus names the level just left, and Advance asks for the one after it. level13 is index 12,
    // so index 13 is chosen.
    levels.Params = {{"Focus", "data/level13.dat"}, {"Advance", "1"}};
    levels.Init();
    EXPECT_EQ(levels.CurrentPage(), CGSLevels::Page::Campaign);
    EXPECT_EQ(levels.Chosen(), 13);
    // Choosing index 13 leaves row 1 at the top of the grid.
    EXPECT_EQ(levels.TopRow(), 1) << "the choice is scrolled into view";
    // The last level has no next one: it stays chosen.
    levels.Params = {{"Focus", "data/level14.dat"}, {"Advance", "1"}};
    levels.Init();
    EXPECT_EQ(levels.Chosen(), 13);
}

TEST_F(CGSLevelsTest, KeysMoveTheChoiceWithinThePageAndEscapeLeaves) {
    Fill("xxxxxx");
    levels.Choose(CGSLevels::Page::Campaign, 0);
    // Right and then two downs from index 0 end on index 5, the last entry. A further step past it
    // leaves the choice where it is.
    for (int key : {CGSLevels::KEY_RIGHT, CGSLevels::KEY_DOWN, CGSLevels::KEY_DOWN}) {
        input.pressed.insert(key);
        levels.Update(0.02f);
    }
    EXPECT_EQ(levels.Chosen(), 5) << "a step beyond the last level stays put";
    // With no second set filled, Tab skips that page and goes straight from Campaign to Own.
    input.pressed.insert(CGSLevels::KEY_TAB);
    levels.Update(0.02f);
    EXPECT_EQ(levels.CurrentPage(), CGSLevels::Page::Own) << "no second set, no page for it";
    // The current page's tab is disabled, and the empty second set's tab stays disabled as well.
    EXPECT_FALSE(Component(CGSLevels::ID_OWN).IsEnabled());
    EXPECT_FALSE(Component(CGSLevels::ID_SECOND_SET).IsEnabled());
    input.pressed.insert(CGSLevels::KEY_ESCAPE);
    levels.Update(0.02f);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.ChangeState", "GSMenu"}}));
}

TEST_F(CGSLevelsTest, AClickAfterThePointerJumpedFromALevelOntoAButtonPlaysNothing) {
    Fill("......");
    levels.Init();
    // The page's own tab is disabled: it sends no mouse events of its own.
    GUI::Component& tab = Component(CGSLevels::ID_CAMPAIGN);
    ASSERT_FALSE(tab.IsEnabled());
    // This puts the disabled tab under the second jump target, 310, 450.
    tab.SetPosition(300, 440);
    auto pointer = [this](int x, int y) {
        GUI::ComponentEvent move;
        move.Type = GUI::CET_MOUSE_UPDATE;
        move.X = x;
        move.Y = y;
        screen->ProcessEvent(move);
    };
    // The middle of the second cell in the first row chooses index 1.
    const int x = int(CGSLevels::GRID_LEFT + CGSLevels::CELL_WIDTH * 1.5f);
    const int y = int(CGSLevels::GRID_TOP + CGSLevels::CELL_HEIGHT / 2);
    pointer(x, y);
    EXPECT_EQ(levels.Chosen(), 1);
    // Each pass moves the pointer onto the level and then jumps away, once to an empty corner and
    // once onto the disabled tab. The click after either jump must play nothing.
    for (const auto& [bx, by] : {std::pair(10, 10), std::pair(310, 450)}) {
        pointer(x, y);
        pointer(bx, by);
        input.pressed.insert(CGSLevels::KEY_LEFT_BUTTON);
        levels.Update(0.02f);
        EXPECT_TRUE(Posted().empty()) << bx << ", " << by;
    }
    // Only a click while the pointer is still over the cell plays data/level2.dat, the file of
    // index 1.
    pointer(x, y);
    input.pressed.insert(CGSLevels::KEY_LEFT_BUTTON);
    levels.Update(0.02f);
    EXPECT_EQ(Posted(),
              (std::vector<PostedEvent>{{"App.ChangeState", "GSGame( Level=data/level2.dat )"}}));
}

TEST_F(CGSLevelsTest, TheLevelsAfterTheFirstSetHaveAPageOfTheirOwn) {
    // The first set solved: the choice opens on the second page, at level 26.
    Fill(std::string(Campaign::FIRST_SET, 'x') + "..");
    // The campaign page holds exactly FIRST_SET entries; the two levels beyond it go to SecondSet.
    EXPECT_EQ(levels.Entries(CGSLevels::Page::Campaign).size(), Campaign::FIRST_SET);
    const auto& second = levels.Entries(CGSLevels::Page::SecondSet);
    ASSERT_EQ(second.size(), 2u);
    // Numbers keep counting on from the first set, so the second page starts at 26.
    EXPECT_EQ(second[0].Number, 26);
    EXPECT_EQ(second[1].File, "data/level27.dat");
    // With the whole first set solved, the chooser opens on the second page at its first entry.
    EXPECT_EQ(levels.CurrentPage(), CGSLevels::Page::SecondSet);
    EXPECT_EQ(levels.Chosen(), 0);
    EXPECT_FALSE(Component(CGSLevels::ID_SECOND_SET).IsEnabled());
    // Tab walks the three pages round.
    for (CGSLevels::Page page :
         {CGSLevels::Page::Own, CGSLevels::Page::Campaign, CGSLevels::Page::SecondSet}) {
        input.pressed.insert(CGSLevels::KEY_TAB);
        levels.Update(0.02f);
        EXPECT_EQ(levels.CurrentPage(), page);
    }
    // Advancing from level26 stays on the second page and picks its index 1.
    levels.Params = {{"Focus", "data/level26.dat"}, {"Advance", "1"}};
    levels.Init();
    EXPECT_EQ(levels.CurrentPage(), CGSLevels::Page::SecondSet);
    EXPECT_EQ(levels.Chosen(), 1);
}

TEST_F(CGSLevelsTest, APictureFitsItsRectangleWholeAndCentred) {
    Level level;
    Testing::BuildLevel(level, Testing::LevelText{{"........", "########"}});
    // The rectangle has left 100, top 50, width 120 and height 60, so its middle is at y 80.
    CGSLevels::FitInto(level, 100.0f, 50.0f, 120.0f, 60.0f);
    // 256 x 64 world pixels: the width decides, the height is centred.
    const PointF topLeft = level.WorldToWindow({0.0f, 0.0f});
    const PointF bottomRight = level.WorldToWindow({256.0f, 64.0f});
    EXPECT_NEAR(topLeft.X, 100.0f, 0.01f);
    EXPECT_NEAR(bottomRight.X, 220.0f, 0.01f);
    // The scale is 120 / 256, so 64 world pixels become 30 window pixels, split 15 above and 15
    // below y 80.
    EXPECT_NEAR(topLeft.Y, 80.0f - 15.0f, 0.01f);
    EXPECT_NEAR(bottomRight.Y, 80.0f + 15.0f, 0.01f);
}

} // namespace
} // namespace TM
