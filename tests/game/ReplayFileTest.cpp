/*
 * Tests ReplayFile, which turns a Replay (level name, level hash, program version and a list of
 * step-numbered actions) into text and back, and saves and loads it as a file. Parse accepts
 * header lines for level, hash and version, action lines made of a step, an action name and its
 * fields, and older solution lines that have no step. A failed parse resets the Replay and gives
 * an error that starts with the file name and line number.
 */
#include "game/ReplayFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace TM {
namespace {

// Block kinds as the catalogue numbers them.
constexpr std::int32_t SINGLE = 1;
constexpr std::int32_t LONG = 2;
constexpr std::int32_t RAMP = 3;
constexpr std::int32_t STAIRS = 7;

Replay Sample() {
    Replay replay;
    replay.LevelName = "level7";
    replay.LevelHash = 0x0123456789abcdefull;
    replay.Version = "1.2.0";
    // Steps never go back: two actions share step 40, and the Take at 320 names the cell of the
    // first placement.
    replay.Actions = {ReplayAction::Place(0, SINGLE, 0, 11, 12),
                      ReplayAction::Place(40, STAIRS, 1, 3, 4),
                      ReplayAction::Go(40),
                      ReplayAction::Stop(310),
                      ReplayAction::Take(320, 11, 12),
                      ReplayAction::Go(400)};
    return replay;
}

TEST(ReplayFileTest, WrittenReplayReadsBackTheSame) {
    Replay bare;
    // A replay with only a Go and no header fields must round-trip too.
    bare.Actions = {ReplayAction::Go(0)};
    for (const Replay& written : {Sample(), bare}) {
        Replay read;
        std::string error;
        ASSERT_TRUE(ReplayFile::Parse(ReplayFile::Write(written), "x", read, error)) << error;
        EXPECT_EQ(read, written);
    }
}

TEST(ReplayFileTest, ReadsTheHumanFormAndTheOldSolutionLines) {
    // Old lines place at step 0, and a Go is added at the last action's step when none is given;
    // comments, blank lines, leading blanks, tabs, doubled blanks and CRLF line ends are all
    // accepted.
    const struct {
        const char* name;
        std::string text;
        std::vector<ReplayAction> actions;
    } cases[] = {
        {"old solution: placements at step 0, then go",
         "# comment\nsingle 0 15 11\n\n  ramp 3 6 11\r\n",
         {ReplayAction::Place(0, SINGLE, 0, 15, 11), ReplayAction::Place(0, RAMP, 3, 6, 11),
          ReplayAction::Go(0)}},
        {"nothing at all: go at once", "", {ReplayAction::Go(0)}},
        {"no go: one after the last action",
         "5 place long 1 2 3\n9\ttake  2 3",
         {ReplayAction::Place(5, LONG, 1, 2, 3), ReplayAction::Take(9, 2, 3), ReplayAction::Go(9)}},
        {"old lines before new ones",
         "single 0 1 1\n0 go\n60 stop",
         {ReplayAction::Place(0, SINGLE, 0, 1, 1), ReplayAction::Go(0), ReplayAction::Stop(60)}},
    };
    for (const auto& c : cases) {
        Replay read;
        std::string error;
        ASSERT_TRUE(ReplayFile::Parse(c.text, "x", read, error)) << c.name << ": " << error;
        EXPECT_EQ(read.Actions, c.actions) << c.name;
    }
}

TEST(ReplayFileTest, HeaderTextsKeepTheirInnerBlanksAndHashReadsEitherCase) {
    Replay read;
    std::string error;
    // Blanks around a header text are dropped and inner ones kept, and the hash is read in upper
    // case as well.
    ASSERT_TRUE(ReplayFile::Parse("level  my castle \nhash 0123456789ABCDEF\nversion 1.2.0 rc\n",
                                  "x", read, error))
        << error;
    EXPECT_EQ(read.LevelName, "my castle");
    EXPECT_EQ(read.LevelHash, 0x0123456789abcdefull);
    EXPECT_EQ(read.Version, "1.2.0 rc");
}

TEST(ReplayFileTest, DamagedReplayGivesNothingAndNamesFileAndLine) {
    const struct {
        const char* name;
        std::string text;
        int line;
    } cases[] = {
        {"unknown action", "0 go\n\n5 jump\n", 3},
        {"step goes back", "10 go\n9 stop\n", 2},
        {"old line after a later step", "10 place single 0 1 1\nsingle 0 2 2\n", 2},
        {"negative step", "-1 go\n", 1},
        {"step out of range", "4294967296 go\n", 1},
        {"unknown kind", "0 place castle 0 1 1\n", 1},
        {"empty is not placed", "0 place empty 0 1 1\n", 1},
        {"variant the kind lacks", "0 place single 1 1 1\n", 1},
        {"negative cell", "0 take -1 2\n", 1},
        {"missing field", "0 place single 0 1\n", 1},
        {"field too many", "0 go now\n", 1},
        {"old line too long", "single 0 1 1 1\n", 1},
        {"header after an action", "0 go\nlevel level1\n", 2},
        {"header twice", "level a\nlevel b\n", 2},
        {"short hash", "hash 12\n", 1},
        {"signed hash", "hash +123456789abcdef\n", 1},
        {"control character in name", std::string("level a\x01z\n"), 1},
        {"empty level name", "level\n", 1},
        {"no number", "x go\n", 1},
    };
    for (const auto& c : cases) {
        Replay read = Sample();
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(c.text, "mine.replay", read, error)) << c.name;
        // Parse started from Sample, so this shows that a failure resets the output.
        EXPECT_EQ(read, Replay()) << c.name;
        EXPECT_EQ(error.rfind("mine.replay:" + std::to_string(c.line) + ": ", 0), 0u)
            << c.name << ": " << error;
    }
}

TEST(ReplayFileTest, NameThatWouldNotReadBackIsLeftOut) {
    Replay written = Sample();
    // A name with a line break is not written, so it reads back empty while the actions still
    // round-trip.
    written.LevelName = "two\nlines";
    Replay read;
    std::string error;
    ASSERT_TRUE(ReplayFile::Parse(ReplayFile::Write(written), "x", read, error)) << error;
    EXPECT_EQ(read.LevelName, "");
    EXPECT_EQ(read.Actions, written.Actions);
}

TEST(ReplayFileTest, SavedFileLoadsBackAndMissingFileIsReported) {
    // The process id keeps this folder apart from other runs; the replays subfolder does not exist
    // yet, so Save has to create it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tinmarch-replay-file-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "replays" / "level7.replay").string();
    ASSERT_TRUE(ReplayFile::Save(path, Sample()));
    Replay read;
    std::string error;
    ASSERT_TRUE(ReplayFile::Load(path, read, error)) << error;
    EXPECT_EQ(read, Sample());

    // A missing file fails, resets the output and names the file in the error.
    EXPECT_FALSE(ReplayFile::Load((folder / "none.replay").string(), read, error));
    EXPECT_EQ(read, Replay());
    EXPECT_NE(error.find("none.replay: "), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace TM
