/*
 * Tests SaveBufferToFileReplacing. New content must replace an old, longer file, leaving only that
 * file in the folder. A failed save must leave the target as it was and create nothing. Each test
 * uses a folder named by the random seed and the test's name, which is cleared before the test and
 * removed after it.
 */
#include "util/ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test's name keep the folders apart, and remove_all clears
        // anything left behind by an earlier run.
        folder = fs::temp_directory_path() /
                 ("replace-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder;
};

TEST_F(ReplaceFileTest, ReplacesTheOldContentAndLeavesNoTemporaryFile) {
    fs::path file = folder / "zandrel.cfg";
    std::ofstream(file) << "old content that is longer";
    NRV::IO::ByteBuffer buffer("6E6577"); // "new"
    ASSERT_TRUE(NRV::IO::SaveBufferToFileReplacing(file.string(), buffer));
    EXPECT_EQ(Read(file), "new");
    // Exactly one entry remains, so no temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ReplaceFileTest, FailureKeepsTheOldFile) {
    fs::path file = folder / "missing-folder" / "level1.dat";
    EXPECT_FALSE(NRV::IO::SaveBufferToFileReplacing(file.string(), NRV::IO::ByteBuffer("00")));
    // The parent folder does not exist, so the save fails and creates nothing.
    EXPECT_FALSE(fs::exists(file));

    // A target that cannot be replaced (a folder) stays as it was, and the
    // temporary file is cleaned up.
    fs::path blocker = folder / "blocker";
    fs::create_directories(blocker / "inside");
    EXPECT_FALSE(NRV::IO::SaveBufferToFileReplacing(blocker.string(), NRV::IO::ByteBuffer("00")));
    EXPECT_TRUE(fs::is_directory(blocker / "inside"));
    // The folder holds only the blocker, so the temporary file was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

} // namespace
