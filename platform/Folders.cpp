/*
 * Derives the program's folders from the executable's real path and the environment, building each
 * path with Join. DataFolder and PluginFolder both ask InstallPrefixFor whether the program sits
 * in an installed tree's bin folder, and choose the installed or the build-folder layout from the
 * answer. CreateFolder walks a path prefix by prefix, making each missing folder.
 */
#include "platform/Folders.h"

#include "platform/DebugOutput.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // Only an absolute HOME is taken; a relative one would put user data under the working folder.
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/tmp";
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string Folders::ProgramFolder() {
    char path[PATH_MAX];
    // Resolves /proc/self/exe and any links on the way; on failure the current folder stands in.
    if (realpath("/proc/self/exe", path) == nullptr) {
        NRV::DebugPrint("Folders::ProgramFolder %s", std::strerror(errno));
        return ".";
    }
    std::string full(path);
    std::size_t slash = full.rfind('/');
    // An executable in the root gives slash 0, where substr would return an empty string.
    if (slash == 0) {
        return "/";
    }
    return slash == std::string::npos ? "." : full.substr(0, slash);
}

std::string Folders::InstallPrefixFor(std::string_view programFolder) {
    std::string folder(programFolder);
    // Trailing slashes go first so "/opt/x/bin/" matches like "/opt/x/bin"; a lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos ||
        folder.compare(slash + 1, std::string::npos, INSTALLED_BIN) != 0) {
        return {};
    }
    // "/opt/x/bin" gives "/opt/x" and "/bin" gives "/"; the prefix counts only when its data
    // folder exists.
    std::string prefix = slash == 0 ? std::string("/") : folder.substr(0, slash);
    return IsFolder(Join(prefix, INSTALLED_DATA)) ? prefix : std::string();
}

std::string Folders::DataFolder() {
    std::string program = ProgramFolder();
    std::string prefix = InstallPrefixFor(program);
    return prefix.empty() ? program : Join(prefix, INSTALLED_DATA);
}

std::string Folders::PluginFolder() {
    std::string program = ProgramFolder();
    std::string prefix = InstallPrefixFor(program);
    return prefix.empty() ? Join(program, "plugins") : Join(prefix, INSTALLED_PLUGINS);
}

std::string Folders::AppDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as for HOME.
    if (xdg != nullptr && xdg[0] == '/') {
        std::string folder(xdg);
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        return folder;
    }
    return Join(HomeFolder(), ".local/share");
}

std::string Folders::UserDataFolder(std::string_view windowsSubFolder) {
    return Join(AppDataFolder(), windowsSubFolder);
}

std::string Folders::Join(std::string_view folder, std::string_view tail) {
    std::string result(folder);
    std::string rest(tail);
    for (char& c : rest) {
        if (c == '\\') {
            c = '/';
        }
    }
    while (!result.empty() && result.back() == '/') {
        result.pop_back();
    }
    std::size_t start = rest.find_first_not_of('/');
    if (start == std::string::npos) {
        // A tail of slashes alone leaves the folder: Join("/", "") gives "/" while Join("", "/")
        // gives "".
        return result.empty() && !folder.empty() ? "/" : result;
    }
    // An empty folder leaves the tail relative; a folder of "/" keeps the root.
    if (!result.empty() || !folder.empty()) {
        result += '/';
    }
    // Join("/a/", "\\b\\c/") becomes "/a/" plus "b/c/", then loses its trailing slash: "/a/b/c".
    result.append(rest, start, std::string::npos);
    while (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

bool Folders::CreateFolder(std::string_view path, CreateFailure* failure) {
    std::string target(path);
    if (target.empty()) {
        return false;
    }
    // i runs up to the size so the whole path is made last; starting at 1 skips an empty first
    // part for a leading "/": "/a/b" makes "/a", then "/a/b".
    for (std::size_t i = 1; i <= target.size(); ++i) {
        if (i != target.size() && target[i] != '/') {
            continue;
        }
        std::string part = target.substr(0, i);
        int code = 0;
        if (mkdir(part.c_str(), 0700) != 0) {
            // Saved at once: the debug print below may change errno.
            code = errno;
            // An existing folder counts as made, so a second call or a doubled slash still
            // succeeds; a file in the way reports ENOTDIR.
            if (code == EEXIST) {
                code = IsFolder(part) ? 0 : ENOTDIR;
            }
        }
        if (code != 0) {
            if (failure != nullptr) {
                failure->Folder = part;
                failure->Code = code;
            }
            NRV::DebugPrint("Folders::CreateFolder %s: %s", part.c_str(), std::strerror(code));
            return false;
        }
    }
    return true;
}

} // namespace Platform
