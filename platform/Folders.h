#pragma once

// The folders the program works in. Paths are plain UTF-8 byte strings with
// "/" separators and no trailing separator.
//
// - ProgramFolder: the folder of the running executable, from its real path
//   (links resolved), so a program started through a link still finds its
//   data and plug-ins.
// - PluginFolder: "<program folder>/plugins".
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
    static std::string ProgramFolder();
    static std::string PluginFolder();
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
