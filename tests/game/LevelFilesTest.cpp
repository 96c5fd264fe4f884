/*
 * Checks LevelFiles and its rule for which level names may become file names. LevelFiles loads a
 * relative path from a user folder before a program folder and saves only into the user folder.
 * Each test runs in a temporary tree of its own.
 */
#include "game/LevelFiles.h"

#include "util/FileOps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace TM {
namespace {

class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and test name keep runs and tests from sharing a tree; remove_all first
        // clears whatever an aborted earlier run left behind.
        root_ = std::filesystem::temp_directory_path() /
                ("levelfiles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "user");
        std::filesystem::create_directories(root_ / "program" / "data");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string Path(const std::string& tail) const { return (root_ / tail).string(); }
    // Turns raw bytes into a string for comparison.
    static std::string Text(const NRV::IO::ByteBuffer& bytes) {
        return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    }

    std::filesystem::path root_;
};

TEST_F(LevelFilesTest, UserFolderIsReadBeforeTheProgramFolder) {
    LevelFiles files(Path("user"), Path("program"));
    ASSERT_TRUE(
        NRV::IO::SaveBufferToFile(Path("program/data/level1.dat"), std::string("installed")));
    EXPECT_EQ(Text(files.Load("data/level1.dat")), "installed");

    // Saving writes into the user folder, and the next load prefers it, while the installed copy
    // stays unchanged.
    ASSERT_TRUE(files.Save("data/level1.dat", NRV::IO::ByteBuffer("mine", 4)));
    EXPECT_EQ(Text(files.Load("data/level1.dat")), "mine");
    EXPECT_EQ(Text(NRV::IO::LoadFileToBuffer(Path("program/data/level1.dat"))), "installed");
}

TEST_F(LevelFilesTest, MissingEverywhereLoadsNothing) {
    LevelFiles files(Path("user"), Path("program"));
    // A file found in neither folder loads as an empty buffer.
    EXPECT_EQ(files.Load("data/level99.dat").Size(), 0u);
}

TEST_F(LevelFilesTest, WithoutUserFolderNothingIsSaved) {
    // An empty user folder path makes Save fail.
    LevelFiles files("", Path("program"));
    EXPECT_FALSE(files.Save("data/level1.dat", NRV::IO::ByteBuffer("x", 1)));
}

TEST(LevelNameTest, OnlyPlainNamesMayBecomeFileNames) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"castle", true}, {"Level_2-b", true},   {"", false},        {"../../etc", false},
        {"a/b", false},   {"with space", false}, {"dot.dat", false}, {"\xc3\xa4", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelFiles::IsValidLevelName(c.name), c.valid) << c.name;
    }
    // 64 characters is the longest name accepted.
    EXPECT_TRUE(LevelFiles::IsValidLevelName(std::string(64, 'a')));
    EXPECT_FALSE(LevelFiles::IsValidLevelName(std::string(65, 'a')));
}

} // namespace
} // namespace TM
