#pragma once

// The folders the program works in. Paths are plain UTF-8 byte strings with
// "/" separators and no trailing separator.
//
// - ProgramFolder: the folder of the running executable, from its real path
//   (links resolved), so a program started through a link still finds its
//   data and plug-ins.
// - InstallPrefixFor(folder): the prefix of an installed tree when folder is
//   its "bin" and the prefix holds the data folder ("<prefix>/bin" beside
//   "<prefix>/share/tinmarch"); empty for any other folder, such as a build
//   folder. Only the layout counts, never the prefix's name, so an installed
//   tree can be moved as a whole.
// - DataFolder: the game's read-only files: "<prefix>/share/tinmarch" when
//   installed, else the program folder (the build folder holds the data
//   beside the program).
// - PluginFolder: "<prefix>/lib/tinmarch/plugins" when installed, else
//   "<program folder>/plugins". Plug-ins load from this one folder alone.
// - AppDataFolder: the per-user folder that stands where Windows has
//   "AppData": $XDG_DATA_HOME when it is set to an absolute path, else
//   $HOME/.local/share (the home folder from the password database when HOME
//   is unset).
// - UserDataFolder(sub): a sub-folder of AppDataFolder written the Windows
//   way ("NRV Games\Tinmarch" becomes "<AppData>/NRV Games/Tinmarch").
//
// None of them creates anything; CreateFolder does, with every missing
// parent, private to the user (mode 0700 before the umask).

#include <string>
#include <string_view>

namespace Platform {

class Folders {
public:
    // Below an installed prefix; the install rules use the same paths.
    static constexpr const char* INSTALLED_BIN = "bin";
    static constexpr const char* INSTALLED_DATA = "share/tinmarch";
    static constexpr const char* INSTALLED_PLUGINS = "lib/tinmarch/plugins";

    static std::string ProgramFolder();
    static std::string DataFolder();
    static std::string PluginFolder();
    static std::string InstallPrefixFor(std::string_view programFolder);
    static std::string AppDataFolder();
    static std::string UserDataFolder(std::string_view windowsSubFolder);

    // Joins with one "/" and turns the Windows separators of tail into "/";
    // an empty folder gives the tail alone.
    static std::string Join(std::string_view folder, std::string_view tail);

    // Why CreateFolder failed: the first folder on the way that could not be
    // made (a prefix of the path asked for) and the system's error code
    // (ENOTDIR when something other than a folder stands there).
    struct CreateFailure {
        std::string Folder;
        int Code = 0;
    };

    // True when the folder exists afterwards (created now or already there);
    // on failure fills failure when one is given.
    static bool CreateFolder(std::string_view path, CreateFailure* failure = nullptr);
};

} // namespace Platform
