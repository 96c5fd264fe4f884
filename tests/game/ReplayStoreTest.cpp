/*
 * Checks that the replay store names saved files by level and time, gives each save in the same
 * second a distinct name, and reads back what it wrote. It also checks that Load accepts only
 * plain replay names inside its folder.
 */
#include "game/ReplayStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace TM {
namespace {

class ReplayStoreTest : public testing::Test {
protected:
    // The folder name includes the process id and the test name, so concurrent test runs do not
    // share files. It is removed before and after each test.
    ReplayStoreTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("tinmarch-replay-store-" + std::to_string(::getpid()) + "-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
          store((folder / ReplayStore::FOLDER).string()) {
        std::filesystem::remove_all(folder);
    }
    ~ReplayStoreTest() override { std::filesystem::remove_all(folder); }

    static Replay Sample() {
        Replay replay;
        replay.LevelName = "level7";
        replay.Actions = {ReplayAction::Go(0)};
        return replay;
    }

    std::filesystem::path folder;
    ReplayStore store;
};

TEST_F(ReplayStoreTest, SolvesInTheSameSecondGetNamesOfTheirOwnAndLoadBack) {
    const std::time_t when = 1'800'000'000;
    const std::string first = store.Save(Sample(), when);
    const std::string second = store.Save(Sample(), when);
    EXPECT_EQ(first, ReplayStore::NameFor("level7", when));
    EXPECT_TRUE(first.starts_with("level7_20")) << first;
    // Dropping the 7 characters of ".replay" and appending "_2.replay" gives the name of the
    // second save in that second.
    EXPECT_EQ(second, first.substr(0, first.size() - 7) + "_2.replay");
    Replay read;
    ASSERT_TRUE(store.Load(second, read));
    EXPECT_EQ(read, Sample());
}

TEST_F(ReplayStoreTest, OnlyReplayNamesInsideTheFolderAreRead) {
    std::filesystem::create_directories(folder / ReplayStore::FOLDER);
    // The file that "../outside.replay" would reach if path parts were followed.
    std::ofstream(folder / "outside.replay") << "0 go\n";
    Replay read;
    // These are a parent path, a space, a wrong extension, an empty stem, and an empty name, in
    // that order.
    for (const char* name : {"../outside.replay", "a b.replay", "level1.dat", ".replay", ""}) {
        EXPECT_FALSE(store.Load(name, read)) << name;
    }
    EXPECT_FALSE(store.Load("missing.replay", read));
    // A store with an empty folder saves nothing and returns an empty name.
    EXPECT_TRUE(ReplayStore("").Save(Sample(), 0).empty()) << "no folder, nothing saved";
}

} // namespace
} // namespace TM
