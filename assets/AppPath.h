#pragma once

// Paths of files in the program's folder, where the asset project and the
// files it names live.
//
// The program's folder is its data folder (Platform::Folders::DataFolder:
// "<prefix>/share/tinmarch" in an installed tree, else the executable's
// folder), or its parent when that folder is named "Release" or "Debug" in
// any letter case (a program run from its build output still finds the data
// beside the build folders). It is computed on first use and kept.

#include <string>
#include <string_view>

namespace Zandrel::Asset {

// The program's folder joined with the formatted relative path (Windows
// separators become "/"). Outside text goes in as an argument to "%s".
std::string AppPath(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The program's folder for an executable in that folder.
std::string AppFolderFor(std::string_view executableFolder);

} // namespace Zandrel::Asset
