/*
 * Tests Progress, the record of solved levels with their best results, level hashes, replay names
 * and the last level played, both as text and as a file. Write and Read convert to and from the
 * line format; a bad text makes Read fall back to empty progress and log under Progress::Read.
 * RecordSolved decides whether a result beats the stored best, Status compares the stored hash
 * with the level's current one, and LoadFile and SaveFile handle the file on disk, setting an
 * unreadable one aside.
 */
#include "game/Progress.h"

#include "platform/DebugOutput.h"
#include "util/FileOps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace TM {
namespace {

constexpr std::uint64_t HASH = 0x0123456789abcdefull;

// Two solved levels, one with a replay and one without, plus a last-played level that is not among
// the solved ones, so the round trip covers solved, replay and last lines.
Progress Sample() {
    Progress progress;
    progress.RecordSolved("data/level1.dat", HASH, {3, 250}, "level1_2026-12-15_16-20-03.replay");
    progress.RecordSolved("data/levelcastle.dat", 7, {0, 1});
    progress.SetLastPlayed("data/level2.dat");
    return progress;
}

TEST(ProgressTest, WrittenProgressReadsBackTheSame) {
    const Progress written = Sample();
    Progress read;
    // Reading clears the changed flag, so freshly read progress is not counted as new.
    ASSERT_EQ(read.Read(written.Write()), Progress::ReadResult::Read);
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.LastPlayed(), "data/level2.dat");
    EXPECT_FALSE(read.Changed());
}

TEST(ProgressTest, UnreadableTextGivesFreshProgress) {
    const std::string header = "Tinmarch progress 1\n";
    const struct {
        const char* name;
        std::string text;
        Progress::ReadResult result;
    } cases[] = {
        {"empty", "", Progress::ReadResult::Damaged},
        {"other file", "PNG\n", Progress::ReadResult::Damaged},
        {"version zero", "Tinmarch progress 0\n", Progress::ReadResult::Damaged},
        {"future version", "Tinmarch progress 3\nwhatever comes later\n",
         Progress::ReadResult::Future},
        {"no last line end", header + "last data/level1.dat", Progress::ReadResult::Damaged},
        {"unknown line", header + "cheat everything\n", Progress::ReadResult::Damaged},
        {"short hash", header + "solved data/level1.dat 12 1 1\n", Progress::ReadResult::Damaged},
        {"upper-case hash", header + "solved data/level1.dat 0123456789ABCDEF 1 1\n",
         Progress::ReadResult::Damaged},
        {"negative blocks", header + "solved data/level1.dat 0123456789abcdef -1 1\n",
         Progress::ReadResult::Damaged},
        {"steps out of range", header + "solved data/level1.dat 0123456789abcdef 1 4294967296\n",
         Progress::ReadResult::Damaged},
        {"missing field", header + "solved data/level1.dat 0123456789abcdef 1\n",
         Progress::ReadResult::Damaged},
        {"double blank", header + "solved data/level1.dat  0123456789abcdef 1 1\n",
         Progress::ReadResult::Damaged},
        {"file twice", header + "solved a 0123456789abcdef 1 1\nsolved a 0123456789abcdef 2 2\n",
         Progress::ReadResult::Damaged},
        {"control character in name", header + "last data/lev\tel.dat\n",
         Progress::ReadResult::Damaged},
        {"too large", header + std::string(Progress::MAX_FILE_BYTES, '\n'),
         Progress::ReadResult::Damaged},
        {"replay in a version 1 file", header + "solved a 0123456789abcdef 1 1\nreplay a r\n",
         Progress::ReadResult::Damaged},
        {"replay of an unsolved level", "Tinmarch progress 2\nreplay a r\n",
         Progress::ReadResult::Damaged},
        {"two replays",
         "Tinmarch progress 2\nsolved a 0123456789abcdef 1 1\nreplay a r\nreplay a s\n",
         Progress::ReadResult::Damaged},
    };
    // Each case starts from Sample, so a failed read is seen to empty the progress instead of
    // leaving the old entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Progress progress = Sample();
        NRV::DebugCapture capture;
        // A newer version number gives Future rather than Damaged, but it empties the progress
        // just the same.
        EXPECT_EQ(progress.Read(c.text), c.result);
        EXPECT_EQ(progress, Progress());
        EXPECT_TRUE(capture.Contains("Progress::Read"));
    }
}

TEST(ProgressTest, ProgressWithoutReplaysStaysReadableByTheFirstVersion) {
    Progress progress;
    progress.RecordSolved("data/level1.dat", HASH, {3, 250});
    // Without replays the text is written as version 1; the hash takes sixteen lower-case hex
    // digits, followed by blocks and then steps.
    EXPECT_EQ(progress.Write(),
              "Tinmarch progress 1\nsolved data/level1.dat 0123456789abcdef 3 250\n");
    // A better result with a replay raises the text to version 2 and adds a replay line after the
    // solved line.
    progress.RecordSolved("data/level1.dat", HASH, {2, 250}, "best.replay");
    EXPECT_EQ(progress.Write(),
              "Tinmarch progress 2\nsolved data/level1.dat 0123456789abcdef 2 250\n"
              "replay data/level1.dat best.replay\n");
    // A result that is not better keeps the best one's replay.
    EXPECT_FALSE(progress.RecordSolved("data/level1.dat", HASH, {3, 1}, "worse.replay"));
    EXPECT_EQ(progress.Find("data/level1.dat")->Replay, "best.replay");
}

TEST(ProgressTest, BestResultPrefersFewerBlocksThenFewerSteps) {
    Progress progress;
    EXPECT_TRUE(progress.RecordSolved("a", HASH, {5, 100}));
    // Fewer blocks wins even with more steps, and equal blocks fall back to steps: {6, 10} loses
    // to {5, 100}, an equal {5, 100} is not better, and {5, 99} wins.
    EXPECT_FALSE(progress.RecordSolved("a", HASH, {6, 10}));
    EXPECT_FALSE(progress.RecordSolved("a", HASH, {5, 100}));
    EXPECT_TRUE(progress.RecordSolved("a", HASH, {5, 99}));
    EXPECT_TRUE(progress.RecordSolved("a", HASH, {4, 500}));
    EXPECT_EQ(progress.Find("a")->Best, (LevelResult{4, 500}));
}

TEST(ProgressTest, ALevelChangedAfterItsSolveShowsAsChangedUntilSolvedAgain) {
    Progress progress;
    EXPECT_EQ(progress.Status("a", HASH), LevelStatus::Unsolved);
    progress.RecordSolved("a", HASH, {1, 1});
    EXPECT_EQ(progress.Status("a", HASH), LevelStatus::Solved);
    // A stored hash that differs from the level's current one shows as Changed.
    EXPECT_EQ(progress.Status("a", HASH + 1), LevelStatus::Changed);
    // The changed level's first solve counts even with a worse result.
    EXPECT_TRUE(progress.RecordSolved("a", HASH + 1, {9, 9}));
    EXPECT_EQ(progress.Status("a", HASH + 1), LevelStatus::Solved);
}

class ProgressFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test name under the temporary directory, cleared before and after, so
        // tests never see each other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("progress-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / Progress::FILE_NAME).string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(ProgressFileTest, SavedProgressLoadsAgainAndIsWrittenOnlyWhenChanged) {
    Progress progress;
    EXPECT_TRUE(progress.LoadFile(path_)); // missing: fresh
    // Saving unchanged fresh progress writes no file at all.
    EXPECT_TRUE(progress.SaveFile(path_));
    EXPECT_FALSE(std::filesystem::exists(path_));

    progress = Sample();
    ASSERT_TRUE(progress.SaveFile(path_));
    EXPECT_FALSE(progress.Changed());
    // A save with nothing new leaves the file alone.
    ASSERT_TRUE(NRV::IO::SaveBufferToFile(path_, Sample().Write() + "\n"));
    ASSERT_TRUE(progress.SaveFile(path_));
    // The file still has the extra newline, so this SaveFile did not rewrite it.
    EXPECT_EQ(std::filesystem::file_size(path_), Sample().Write().size() + 1);

    ASSERT_TRUE(NRV::IO::SaveBufferToFile(path_, Sample().Write()));
    Progress loaded;
    EXPECT_TRUE(loaded.LoadFile(path_));
    EXPECT_EQ(loaded, Sample());
}

TEST_F(ProgressFileTest, UnreadableFileIsKeptAsideAndFreshProgressSaved) {
    // Both a damaged file and one from a future version are set aside.
    for (const std::string text : {"garbage", "Tinmarch progress 9\n"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(NRV::IO::SaveBufferToFile(path_, text));
        Progress progress;
        NRV::DebugCapture capture;
        // The unreadable file is moved to the same path plus .bad with its bytes intact, which
        // leaves the path free for a fresh save.
        EXPECT_FALSE(progress.LoadFile(path_));
        EXPECT_EQ(progress, Progress());
        EXPECT_FALSE(std::filesystem::exists(path_));
        const NRV::IO::ByteBuffer aside = NRV::IO::LoadFileToBuffer(path_ + ".bad");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(aside.Data()), aside.Size()), text);

        progress.SetLastPlayed("data/level1.dat");
        // Saving after the failed load writes new progress that loads again.
        EXPECT_TRUE(progress.SaveFile(path_));
        Progress again;
        EXPECT_TRUE(again.LoadFile(path_));
        EXPECT_EQ(again.LastPlayed(), "data/level1.dat");
        std::filesystem::remove(path_);
    }
}

} // namespace
} // namespace TM
