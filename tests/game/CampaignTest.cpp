/*
 * Checks the campaign's rules, first on lists of solved flags and then on real level files. The
 * pattern helper turns strings into those flags. The file fixture builds a fresh temporary tree
 * with a user folder and a program folder for each test, writes level files with chosen ages, and
 * hands both folders to LevelFiles for scanning.
 */
#include "game/Campaign.h"

#include "util/FileOps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace TM {
namespace {

// "x" solved, "." unsolved, one character per level.
std::vector<bool> Solved(const std::string& pattern) {
    std::vector<bool> solved;
    for (char c : pattern) {
        solved.push_back(c == 'x');
    }
    return solved;
}

// Worked from the table: in "x....." level 4 has three unsolved levels before it (1, 2, 3) and is
// open, while level 5 has four and is locked. A solved level, such as index 6 of "..x...x.", is
// open whatever comes before it.
TEST(CampaignTest, ALevelIsOpenWhenSolvedOrAtMostThreeUnsolvedComeBeforeIt) {
    const struct {
        const char* solved;
        const char* open; // "o" open, "-" locked
    } cases[] = {
        {"......", "oooo--"},     {"x.....", "ooooo-"}, {"x.x...", "oooooo"},
        {"....x.", "ooooo-"},     {"xxxxxx", "oooooo"}, {".x.x.x..", "ooooooo-"},
        {"..x...x.", "ooooo-o-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solved);
        const std::vector<bool> solved = Solved(c.solved);
        std::string open;
        for (std::size_t i = 0; i < solved.size(); ++i) {
            open += Campaign::IsOpen(solved, i) ? 'o' : '-';
        }
        EXPECT_EQ(open, c.open);
    }
    // An index past the end of the list is never open.
    EXPECT_FALSE(Campaign::IsOpen(Solved("x"), 1));
}

TEST(CampaignTest, PlayContinuesAtTheFirstUnsolvedLevel) {
    EXPECT_EQ(Campaign::FirstUnsolved(Solved(".....")), 0u);
    EXPECT_EQ(Campaign::FirstUnsolved(Solved("xxxx.")), 4u);
    EXPECT_EQ(Campaign::FirstUnsolved(Solved("xx.x.")), 2u);
    EXPECT_EQ(Campaign::FirstUnsolved(Solved("xxxxx")), 0u);
}

class CampaignFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is named after the running test and emptied first, so files left by an earlier
        // run cannot reach the scan.
        root_ = std::filesystem::temp_directory_path() /
                ("campaign-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "user" / "data");
        std::filesystem::create_directories(root_ / "program" / "data");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Write(const std::string& tail, const std::string& text, int ageSeconds = 0) {
        const std::filesystem::path path = root_ / tail;
        ASSERT_TRUE(NRV::IO::SaveBufferToFile(path.string(), text));
        // Moving the modification time back by ageSeconds gives the files a known order: a larger
        // age is an older file.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(ageSeconds));
    }
    LevelFiles Files() const {
        return LevelFiles((root_ / "user").string(), (root_ / "program").string());
    }

    std::filesystem::path root_;
};

TEST_F(CampaignFilesTest, CampaignRunsUpToTheFirstMissingNumberInEitherFolder) {
    Write("program/data/level1.dat", "one");
    Write("user/data/level2.dat", "two");
    Write("program/data/level4.dat", "four");
    // Level 3 is in neither folder, so the scan stops after level 2 although level 4 exists; the
    // numbers before it may come from either folder.
    const std::vector<CampaignLevel> levels = Campaign::Scan(Files());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].File, "data/level2.dat");
    EXPECT_EQ(levels[1].Hash, Progress::HashLevel(NRV::IO::ByteBuffer("two", 3)));

    Progress progress;
    progress.RecordSolved("data/level2.dat", levels[1].Hash, {});
    // A recorded hash that differs from the file's own hash leaves level 1 unsolved.
    progress.RecordSolved("data/level1.dat", levels[0].Hash + 1, {});
    EXPECT_EQ(Campaign::Solved(levels, progress), Solved(".x"));
}

TEST_F(CampaignFilesTest, OwnLevelsAreTheUserFoldersOtherLevelsNewestFirst) {
    Write("program/data/level1.dat", "one");
    Write("user/data/level1.dat", "mine over one", 1);
    Write("user/data/levelold.dat", "old", 100);
    Write("user/data/levelnew.dat", "new", 10);
    Write("user/data/levelbad name.dat", "x");
    Write("user/data/notes.txt", "x");
    const LevelFiles files = Files();
    // The user's level1 takes a campaign number, notes.txt is no level file and the name with a
    // space is dropped; the rest come newest first, age 10 before age 100.
    EXPECT_EQ(Campaign::OwnLevels(files, Campaign::Scan(files)),
              (std::vector<std::string>{"data/levelnew.dat", "data/levelold.dat"}));
    EXPECT_TRUE(Campaign::OwnLevels(LevelFiles("", (root_ / "program").string()), {}).empty());
}

} // namespace
} // namespace TM
