/*
 * Checks the command-line replay check against a temporary program folder holding one saved level.
 * Verify writes one line per file that starts with the path and returns whether the replay solved.
 * VerifyAll runs a list of files, writes their lines to a stream, and returns a process exit code.
 */
#include "game/ReplayVerifier.h"

#include "FakeGameAssets.h"
#include "LevelText.h"
#include "game/LevelFiles.h"
#include "util/FileOps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace TM {
namespace {

// A program folder holding data/level1.dat: one red soldier walking over a
// gap at cell (3, 1), which one single block closes.
class ReplayVerifierTest : public testing::Test {
protected:
    // The folder is per process and test so runs do not collide. The level is saved with the same
    // text layout as the runner tests.
    ReplayVerifierTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("tinmarch-replay-verifier-" + std::to_string(::getpid()) + "-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
          files("", folder.string() + "/") {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        Level level;
        Testing::BuildLevel(level, {{"R......E", "###.####"}, {}, 1, {0, 1}}, &assets);
        NRV::IO::SaveBufferToFile((folder / "data" / "level1.dat").string(), level.Save());
    }
    ~ReplayVerifierTest() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        NRV::IO::SaveBufferToFile(path, text);
        return path;
    }

    std::filesystem::path folder;
    Testing::FakeGameAssets assets;
    LevelFiles files;
};

TEST_F(ReplayVerifierTest, OneLinePerFileSaysWhetherAndWhyNot) {
    const struct {
        const char* file;
        const char* text;
        bool solved;
        const char* line;
    } cases[] = {
        {"level1.sol", "single 0 3 1\n", true, ": solved in "},
        {"mine.replay", "level level1\n0 place single 0 3 1\n5 go\n", true, ": solved in "},
        {"changed.replay", "level level1\nhash 0000000000000001\nsingle 0 3 1\n", true,
         " steps (the level has changed since this replay was made)"},
        {"level1.replay", "0 go\n", false, ": not solved"},
        {"blocked.replay", "level level1\nsingle 0 0 1\n", false,
         ": cannot run: step 0: the single block does not fit at (0, 1)"},
        {"damaged.replay", "level level1\n0 go\nsingle 0 3 1\nbang\n", false,
         "damaged.replay:4: an action starts with its step"},
        {"level2.sol", "single 0 3 1\n", false, ": the level data/level2.dat is missing"},
        {"escape.replay", "level ../../etc/passwd\n0 go\n", false,
         ": no level is called \"../../etc/passwd\""},
    };
    const ReplayVerifier verifier(files, &assets);
    for (const auto& c : cases) {
        const std::string path = Write(c.file, c.text);
        std::string line;
        // The returned flag must match the expected solved result, and the line is printed on
        // failure to show why.
        EXPECT_EQ(verifier.Verify(path, line), c.solved) << c.file << ": " << line;
        EXPECT_TRUE(line.starts_with(path)) << line;
        EXPECT_NE(line.find(c.line), std::string::npos) << line;
    }
}

TEST_F(ReplayVerifierTest, ExitCodeIsZeroOnlyWhenEveryReplaySolves) {
    const ReplayVerifier verifier(files, &assets);
    const std::string solved = Write("level1.sol", "single 0 3 1\n");
    const std::string unsolved = Write("level1.replay", "0 go\n");
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // One unsolved file among the list is enough to make the code 1.
    EXPECT_EQ(verifier.VerifyAll({solved, solved}, out), 0);
    EXPECT_EQ(verifier.VerifyAll({unsolved, solved}, out), 1);
    std::fclose(out);
}

} // namespace
} // namespace TM
