/*
 * Checks AppFolderFor, which maps a folder to the program folder, and AppPath, which formats a
 * relative path beneath that folder.
 */
#include "assets/AppPath.h"

#include "platform/Folders.h"

#include <gtest/gtest.h>

namespace {

using Zandrel::Asset::AppFolderFor;
using Zandrel::Asset::AppPath;

TEST(AppPathTest, BuildOutputFoldersNamedReleaseOrDebugStandForTheirParent) {
    // Only a last component that equals Release or Debug, in any letter case and with or without a
    // trailing slash, is dropped. The same name higher up, or a longer name such as Releases,
    // stays, and the root maps to itself.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/tinmarch/Release", "/opt/tinmarch"},
        {"/opt/tinmarch/Debug", "/opt/tinmarch"},
        {"/opt/tinmarch/rElEaSe", "/opt/tinmarch"},
        {"/opt/tinmarch/DEBUG/", "/opt/tinmarch"},
        {"/opt/tinmarch/bin", "/opt/tinmarch/bin"},
        {"/opt/Release/bin", "/opt/Release/bin"},
        {"/opt/tinmarch/Releases", "/opt/tinmarch/Releases"},
        {"/Debug", "/"},
        {"/", "/"},
    };
    for (const auto& [folder, expected] : cases) {
        EXPECT_EQ(AppFolderFor(folder), expected) << folder;
    }
}

TEST(AppPathTest, FormatsTheRelativePathUnderTheProgramFolder) {
    std::string folder = AppFolderFor(Platform::Folders::DataFolder());
    // The backslash in the pattern comes out as '/', and the printf-style argument is filled in,
    // so "%d" with 3 gives level3.
    EXPECT_EQ(AppPath("data\\level%d.dat", 3), folder + "/data/level3.dat");
    EXPECT_EQ(AppPath("%s", "Tinmarch.assetproject"), folder + "/Tinmarch.assetproject");
}

} // namespace
