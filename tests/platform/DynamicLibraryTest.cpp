/*
 * Checks how plug-in names become file paths and that loading goes only through those paths. A
 * bare name resolves inside the plug-in folder with ".so" added, a name that has a folder keeps
 * it, and a bare name never picks up a file of that name in the working directory. The test
 * plug-in's GetInterface returns a pointer to an int, which is checked against 4711.
 */
#include "platform/DynamicLibrary.h"

#include "platform/DebugOutput.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Platform::DynamicLibrary;
using Platform::Folders;

// The build puts the test plug-in into the tests' plug-in folder.
constexpr const char* PLUGIN = "platform_test_plugin";

TEST(DynamicLibraryTest, PlainNamesResolveInsideThePluginFolderWithTheSuffix) {
    const std::string folder = Folders::PluginFolder();
    EXPECT_EQ(DynamicLibrary::ResolvePath("DX8Sound"), folder + "/DX8Sound.so");
    // A name that already ends in ".so" gets no second suffix.
    EXPECT_EQ(DynamicLibrary::ResolvePath("DX8Sound.so"), folder + "/DX8Sound.so");
    // An absolute path keeps its folder but still gains the suffix, while a relative path that
    // already has the suffix is left as given.
    EXPECT_EQ(DynamicLibrary::ResolvePath("/opt/x/renderer"), "/opt/x/renderer.so");
    EXPECT_EQ(DynamicLibrary::ResolvePath("./local.so"), "./local.so");
}

TEST(DynamicLibraryTest, LoadsAPluginAndFindsGetInterface) {
    auto library = DynamicLibrary::Load(PLUGIN);
    ASSERT_NE(library, nullptr);
    DynamicLibrary::GetInterfaceFunction get = library->GetInterface();
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(*static_cast<int*>(get()), 4711);
    EXPECT_EQ(library->Symbol("NoSuchExport"), nullptr);
}

TEST(DynamicLibraryTest, NeverLoadsAPlainNameFromTheCurrentFolder) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps parallel runs from sharing one scratch folder.
    fs::path scratch = fs::temp_directory_path() / ("platform_dl_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    // Only the working directory holds "stray.so", so loading "stray" succeeds only if the current
    // folder were searched.
    fs::copy_file(DynamicLibrary::ResolvePath(PLUGIN), scratch / "stray.so",
                  fs::copy_options::overwrite_existing);
    fs::path previous = fs::current_path();
    fs::current_path(scratch);

    NRV::DebugCapture capture;
    // "stray" resolves into the plug-in folder, where no such file exists, so Load gives null and
    // writes a debug message naming itself.
    EXPECT_EQ(DynamicLibrary::Load("stray"), nullptr);
    EXPECT_TRUE(capture.Contains("DynamicLibrary::Load"));
    // Given with its folder, the same file loads.
    EXPECT_NE(DynamicLibrary::Load("./stray"), nullptr);
    EXPECT_EQ(DynamicLibrary::Load(""), nullptr);

    // The old working directory is restored before the scratch folder is removed, so later tests
    // do not run inside a deleted folder.
    fs::current_path(previous);
    fs::remove_all(scratch);
}

} // namespace
