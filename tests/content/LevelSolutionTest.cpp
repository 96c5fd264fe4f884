// Every level file the game ships: it is what the compiler makes of its
// source, and every play level is a puzzle: its solution, placed by the play
// state's rules, brings the target home; doing nothing does not.

#include "game/ReplayFile.h"
#include "game/ReplayRunner.h"
#include "tests/game/FakeGameAssets.h"
#include "tools/levelc/LevelSource.h"
#include "util/ByteBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using TM::Level;
using TM::Content::LevelSource;

const std::filesystem::path LEVELS = TINMARCH_LEVELS_DIR;
// Levels the campaign must have, at least.
constexpr int CAMPAIGN_LEVELS = 25;
// Two minutes of play at normal speed.
constexpr int MAX_STEPS = 50 * 120;

// Unit bounds as the game's value lists give them (data/gfx/sections.tsv).
class ShippedAssets : public TM::Testing::FakeGameAssets {
public:
    // Red and Blue variants of each unit get the same bounds here, so only the kind of unit, not
    // its colour, changes a box.
    ShippedAssets() {
        for (const char* list : {"Unit.TinSoldier.Red", "Unit.TinSoldier.Blue"}) {
            SetBounds(list, -14, -56, 28, 56);
        }
        SetBounds("Unit.Exit.Red", -8, -36, 16, 36);
        SetBounds("Unit.Exit.Blue", -8, -36, 16, 36);
        SetBounds("Unit.StartSoldier.Red", -32, -112, 64, 112);
        SetBounds("Unit.StartSoldier.Blue", -32, -112, 64, 112);
        SetBounds("Unit.Splash", -32, -64, 64, 64);
    }
};

// A missing file records a failure naming the path but still returns the string as it stands, so
// the caller's own check also reports.
std::string Read(const std::filesystem::path& path) {
    std::string text;
    EXPECT_TRUE(TM::Content::ReadTextFile(path.string(), text)) << path;
    return text;
}

// Takes every .lvl in the directory, scenes such as level0 included. The sort is needed because
// directory_iterator gives no fixed order, and the test names should come out the same on each
// run.
std::vector<std::string> LevelNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(LEVELS)) {
        if (entry.path().extension() == ".lvl") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Loads the committed file the way the play state does.
void LoadShipped(const std::string& name, Level& level, ShippedAssets& assets) {
    std::string bytes = Read(LEVELS / (name + ".dat"));
    level.SetAssets(&assets);
    level.Load(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Runs after Load, once the units the file describes exist.
    level.StoreUnitStarts();
}

// Steps until the level is done; the number of steps, or -1.
int RunUntilDone(Level& level) {
    // Counting starts at 1, so a level done after the first Update returns 1 and -1 can never be a
    // real count. A level still going after MAX_STEPS, 6000 steps, gives -1.
    for (int step = 1; step <= MAX_STEPS; ++step) {
        level.Update(Level::STEP_SECONDS);
        if (level.IsDone()) {
            return step;
        }
    }
    return -1;
}

class ShippedLevel : public testing::TestWithParam<std::string> {};

// Compiles the .lvl text and compares it byte for byte with the committed .dat, so a source edited
// without regenerating its .dat fails here.
TEST_P(ShippedLevel, CommittedFileIsWhatTheCompilerMakesOfItsSource) {
    std::string error;
    std::vector<std::uint8_t> compiled;
    ASSERT_TRUE(
        TM::Content::CompileLevelText(Read(LEVELS / (GetParam() + ".lvl")), compiled, error))
        << error;
    std::string text = Read(LEVELS / (GetParam() + ".dat"));
    // Turned into bytes so the two vectors can be compared with ==.
    std::vector<std::uint8_t> committed(text.begin(), text.end());
    EXPECT_TRUE(compiled == committed)
        << GetParam() << ".dat is stale: run tools/content/levels/generate.sh";
}

// The level name becomes the test name, so every stem must be a name gtest accepts, such as
// level12.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, testing::ValuesIn(LevelNames()),
                         [](const auto& info) { return info.param; });

// Counts up from level1 and stops at the first missing number: with level1 to level5 and level7
// present, only level1 to level5 are returned. level0 and the scene files never match.
std::vector<std::string> PlayLevels() {
    std::vector<std::string> names;
    for (int n = 1; std::filesystem::exists(LEVELS / ("level" + std::to_string(n) + ".lvl")); ++n) {
        names.push_back("level" + std::to_string(n));
    }
    return names;
}

class PlayLevel : public testing::TestWithParam<std::string> {
protected:
    // The source is parsed only for its flags, such as Walkthrough; the level itself comes from
    // the committed .dat. A failed ASSERT here ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(
            TM::Content::ParseLevelSource(Read(LEVELS / (GetParam() + ".lvl")), source, error))
            << error;
        LoadShipped(GetParam(), level, assets);
    }

    LevelSource source;
    ShippedAssets assets;
    Level level;
};

// The allowances of all block kinds are summed, so one kind with a single block is enough.
TEST_P(PlayLevel, HasATitleAHintATargetAndBlocksToPlace) {
    EXPECT_FALSE(level.Text1.empty());
    EXPECT_FALSE(level.Text2.empty());
    EXPECT_GT(level.Target, 0u);
    std::uint32_t blocks = 0;
    for (std::uint32_t n : level.BlockAllowance) {
        blocks += n;
    }
    EXPECT_GT(blocks, 0u);
}

TEST_P(PlayLevel, SolutionPlayedByThePlayersRulesFinishesTheLevel) {
    TM::Replay solution;
    std::string error;
    ASSERT_TRUE(TM::ReplayFile::Load((LEVELS / (GetParam() + ".sol")).string(), solution, error))
        << error;
    // Plays the .sol on the freshly loaded level; on failure the message adds how many units
    // arrived against the target.
    const TM::ReplayRunner::Result result = TM::ReplayRunner::Run(level, solution);
    EXPECT_EQ(result.What, TM::ReplayRunner::Outcome::Solved)
        << TM::ReplayRunner::Describe(result) << "; arrived " << level.Arrived << " of "
        << level.Target;
}

TEST_P(PlayLevel, WithoutBlocksTheLevelIsNotFinished) {
    // The source's Walkthrough flag decides the skip. For any other level the untouched level must
    // run all MAX_STEPS without IsDone.
    if (source.Walkthrough) {
        GTEST_SKIP() << "a walkthrough";
    }
    EXPECT_EQ(RunUntilDone(level), -1);
}

INSTANTIATE_TEST_SUITE_P(Campaign, PlayLevel, testing::ValuesIn(PlayLevels()),
                         [](const auto& info) { return info.param; });

TEST(Campaign, HasEnoughLevelsAndTheScenesOfTheTitleAndTheEnd) {
    // PlayLevels starts at level1, so level0 is not counted here; it is checked only as a scene
    // file below.
    EXPECT_GE(PlayLevels().size(), std::size_t(CAMPAIGN_LEVELS));
    for (const char* scene : {"level0", "levelback", "leveldone", "leveldone2"}) {
        EXPECT_TRUE(std::filesystem::exists(LEVELS / (std::string(scene) + ".dat"))) << scene;
    }
}

} // namespace
