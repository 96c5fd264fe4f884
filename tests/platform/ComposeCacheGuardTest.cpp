/*
 * Tests ComposeCacheGuard. FolderFor decides, from XCOMPOSECACHE, HOME, XDG_CACHE_HOME and a root
 * flag, which folder to name, if any. A guard object creates that folder with mode 0700 and sets
 * XCOMPOSECACHE to it while it lives; once the guard is gone the variable is unset again. The
 * fixture gives each test a fresh folder under /tmp as its home, and the ScopedEnv members put the
 * three variables back afterwards.
 */
#include "platform/ComposeCacheGuard.h"

#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Platform::ComposeCacheGuard;
using PlatformTest::EnvValue;
using PlatformTest::ScopedEnv;

// A private home folder, and the environment put back afterwards.
class ComposeCacheGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the template must be a writable array, not a
        // literal.
        char folder[] = "/tmp/tinmarch-compose-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        home_ = folder;
    }
    // Removes the home folder together with everything a guard made inside it.
    void TearDown() override { std::filesystem::remove_all(home_); }

    std::string home_;
    ScopedEnv cache_{"XCOMPOSECACHE"};
    ScopedEnv homeEnv_{"HOME"};
    ScopedEnv cacheHome_{"XDG_CACHE_HOME"};
};

TEST_F(ComposeCacheGuardTest, NamesTheGamesFolderOnlyWhereXlibWouldKeepNoCache) {
    const std::string ownCache = home_ + "/own";
    struct Case {
        const char* name;
        const char* composeCache;
        std::string home;
        const char* cacheHome;
        bool root;
        std::string folder;
    };
    // An empty string means no folder. That is the answer when XCOMPOSECACHE is already set, for
    // root, and when HOME is empty or relative. A relative XDG_CACHE_HOME is ignored in favour of
    // HOME/.cache.
    const Case cases[] = {
        {"plain session", nullptr, home_, nullptr, false, home_ + "/.cache/tinmarch/compose"},
        {"cache home", nullptr, home_, "/var/tmp/c", false, "/var/tmp/c/tinmarch/compose"},
        {"relative cache home", nullptr, home_, "c", false, home_ + "/.cache/tinmarch/compose"},
        {"cache named", ownCache.c_str(), home_, nullptr, false, ""},
        {"root", nullptr, home_, nullptr, true, ""},
        {"no home", nullptr, "", nullptr, false, ""},
        {"relative home", nullptr, "home", nullptr, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposeCacheGuard::FolderFor(c.composeCache, c.home.c_str(), c.cacheHome, c.root),
                  c.folder)
            << c.name;
    }
    // Once ~/.compose-cache exists, no folder is named either.
    ASSERT_EQ(mkdir((home_ + "/.compose-cache").c_str(), 0700), 0);
    EXPECT_EQ(ComposeCacheGuard::FolderFor(nullptr, home_.c_str(), nullptr, false), "")
        << "the user's own cache folder";
}

TEST_F(ComposeCacheGuardTest, MakesAPrivateFolderAndNamesItWhileItLives) {
    unsetenv("XCOMPOSECACHE");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", home_.c_str(), 1);
    const std::string folder = home_ + "/.cache/tinmarch/compose";
    {
        ComposeCacheGuard guard(false);
        EXPECT_EQ(guard.Folder(), folder);
        EXPECT_EQ(EnvValue("XCOMPOSECACHE"), folder);
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_FALSE(EnvValue("XCOMPOSECACHE").has_value());
}

TEST_F(ComposeCacheGuardTest, AFolderThatCannotBeMadeLeavesTheEnvironmentAlone) {
    unsetenv("XCOMPOSECACHE");
    // A file where the cache folder would go.
    setenv("XDG_CACHE_HOME", (home_ + "/file").c_str(), 1);
    setenv("HOME", home_.c_str(), 1);
    // The file blocks the folder, so the guard names nothing and leaves XCOMPOSECACHE unset.
    ASSERT_TRUE(std::ofstream(home_ + "/file").good());
    ComposeCacheGuard guard(false);
    EXPECT_EQ(guard.Folder(), "");
    EXPECT_FALSE(EnvValue("XCOMPOSECACHE").has_value());
}

} // namespace
