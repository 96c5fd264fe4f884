/*
 * Tests whole-file saving, loading and appending of byte buffers and strings. Each test gets a
 * fresh folder from mkdtemp in SetUp, and TearDown deletes it again. Failure to open shows up as
 * an empty loaded buffer or as a false result from a save or an append.
 */
#include "util/FileOps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace NRV::IO;

namespace {

class FileOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "fileops-XXXXXX");
        // mkdtemp rewrites the XXXXXX in place, which is why it gets the string's own storage and
        // the string is then used as the folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(FileOpsTest, SavedBytesLoadBack) {
    ByteBuffer bytes(std::string_view("00FF10"));
    EXPECT_TRUE(SaveBufferToFile(Path("level1.dat"), bytes));
    EXPECT_EQ(LoadFileToBuffer(Path("level1.dat")), bytes);
    // Saving again overwrites the file, so the two-byte string fully replaces the earlier three
    // bytes.
    EXPECT_TRUE(SaveBufferToFile(Path("level1.dat"), std::string("ab")));
    EXPECT_EQ(LoadFileToBuffer(Path("level1.dat")).ToHexString(), "6162");
    EXPECT_TRUE(SaveBufferToFile(Path("empty"), ByteBuffer()));
    EXPECT_TRUE(LoadFileToBuffer(Path("empty")).Empty());
}

TEST_F(FileOpsTest, AppendAddsToTheEndAndCreatesMissingFiles) {
    EXPECT_TRUE(AppendBufferToFile(Path("log"), std::string("ab")));
    EXPECT_TRUE(AppendBufferToFile(Path("log"), ByteBuffer(std::string_view("63"))));
    EXPECT_EQ(LoadFileToBuffer(Path("log")).ToHexString(), "616263");
}

TEST_F(FileOpsTest, FilesThatCannotBeOpenedFail) {
    EXPECT_TRUE(LoadFileToBuffer(Path("missing")).Empty());
    // A missing file and a folder both load as an empty buffer, so a failed load looks the same as
    // an empty file.
    EXPECT_TRUE(LoadFileToBuffer(dir_.string()).Empty());
    // Missing parent folders are not created, so both the save and the append fail.
    EXPECT_FALSE(SaveBufferToFile(Path("no/such/dir"), std::string("x")));
    EXPECT_FALSE(AppendBufferToFile(Path("no/such/dir"), std::string("x")));
}

} // namespace
