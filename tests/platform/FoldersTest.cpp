/*
 * Checks the path rules of Folders. User data lives under XDG_DATA_HOME, or HOME's ".local/share"
 * when that variable is unset or relative. Join turns backslashes into single slashes. The program
 * folder and an install prefix are found from the running executable and the folder layout.
 * CreateFolder makes nested folders and, on failure, reports the folder and errno.
 */
#include "platform/Folders.h"

#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using Platform::Folders;
using PlatformTest::ScopedEnv;

TEST(FoldersTest, AppDataFollowsXdgDataHomeElseHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/me/");
        // A trailing slash on the variable is dropped.
        EXPECT_EQ(Folders::AppDataFolder(), "/data/me");
        // The backslash-separated tail becomes slash-separated under the data folder.
        EXPECT_EQ(Folders::UserDataFolder("NRV Games\\Tinmarch"), "/data/me/NRV Games/Tinmarch");
    }
    ScopedEnv home("HOME", "/home/player");
    {
        // A null value unsets the variable, so the HOME fallback applies.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Folders::AppDataFolder(), "/home/player/.local/share");
    }
    {
        // A relative XDG_DATA_HOME is not valid and is ignored.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(Folders::AppDataFolder(), "/home/player/.local/share");
    }
}

TEST(FoldersTest, JoinPutsExactlyOneSeparatorBetween) {
    struct Case {
        const char* folder;
        const char* tail;
        const char* joined;
    };
    // Rows show that doubled and trailing separators vanish, that the root stays "/", that an
    // empty folder gives the tail alone, and that an empty tail gives the folder.
    const Case cases[] = {
        {"/a", "b", "/a/b"}, {"/a/", "\\b\\c\\", "/a/b/c"},
        {"/", "b", "/b"},    {"", "b", "b"},
        {"/a", "", "/a"},    {"/", "", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Folders::Join(c.folder, c.tail), c.joined) << c.folder << " + " << c.tail;
    }
}

TEST(FoldersTest, ProgramFolderHoldsTheRunningExecutable) {
    std::string folder = Folders::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The test runs in the build tree: no installed layout around it.
    EXPECT_EQ(Folders::InstallPrefixFor(folder), "");
    EXPECT_EQ(Folders::DataFolder(), folder);
    // Outside an installed tree, the data folder is the program folder and plug-ins sit in
    // "plugins" below it.
    EXPECT_EQ(Folders::PluginFolder(), folder + "/plugins");
}

TEST(FoldersTest, InstalledTreeIsKnownByItsLayoutWhereverItSits) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("platform_prefix_" + std::to_string(getpid()));
    fs::create_directories(root / "moved/bin");
    fs::create_directories(root / "moved" / Folders::INSTALLED_DATA);
    fs::create_directories(root / "nodata/bin");
    fs::create_directories(root / "other/games");
    fs::create_directories(root / "other" / Folders::INSTALLED_DATA);
    const std::string base = root.string();
    struct Case {
        std::string programFolder;
        std::string prefix;
    };
    // The prefix is the parent of a program folder named "bin" only when INSTALLED_DATA exists
    // below that parent. A trailing slash is tolerated, while a relative "bin" and the root give
    // no prefix.
    const Case cases[] = {
        {base + "/moved/bin", base + "/moved"},
        {base + "/moved/bin/", base + "/moved"},
        {base + "/nodata/bin", ""},  // a "bin" without the data beside it
        {base + "/other/games", ""}, // the data, but not from "bin"
        {base + "/moved", ""},
        {"bin", ""},
        {"/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Folders::InstallPrefixFor(c.programFolder), c.prefix) << c.programFolder;
    }
    fs::remove_all(root);
}

TEST(FoldersTest, CreateFolderMakesEveryMissingParent) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("platform_folders_" + std::to_string(getpid()));
    std::string deep = Folders::Join(root.string(), "NRV Games\\Tinmarch");
    EXPECT_TRUE(Folders::CreateFolder(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // Creating a folder that already exists also counts as success.
    EXPECT_TRUE(Folders::CreateFolder(deep)); // already there
    // A file in the way is no folder.
    std::string file = deep + "/file";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    Folders::CreateFailure failure;
    // The failure names the path that could not be a folder, here the plain file, with ENOTDIR as
    // its code.
    EXPECT_FALSE(Folders::CreateFolder(file + "/below", &failure));
    EXPECT_EQ(failure.Folder, file);
    EXPECT_EQ(failure.Code, ENOTDIR);
    fs::remove_all(root);
}

} // namespace
