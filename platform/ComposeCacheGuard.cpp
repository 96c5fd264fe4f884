/*
 * Points Xlib's compose cache at a game-owned folder while the guard lives. FolderFor decides from
 * the environment whether to do so and where. The constructor creates that folder and sets
 * XCOMPOSECACHE, and the destructor removes the variable only when this guard set it.
 */
#include "platform/ComposeCacheGuard.h"

#include "platform/DebugOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace Platform {

namespace {

constexpr const char* CACHE = "XCOMPOSECACHE";

bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes each missing folder of an absolute path, private to the user.
bool MakeFolders(const std::string& path) {
    // The search starts at 1 to skip the root slash. For /home/u/.cache/x/compose it makes /home,
    // then /home/u and so on, ending with the whole path once find returns npos.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // EEXIST is accepted because parent folders usually exist already. It is also reported for
        // an existing file, hence the final IsFolder check.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            NRV::DebugPrint("ComposeCacheGuard::MakeFolders Cannot make %s", part.c_str());
            return false;
        }
        if (slash == std::string::npos) {
            return IsFolder(path);
        }
    }
}

} // namespace

std::string ComposeCacheGuard::FolderFor(const char* composeCache, const char* home,
                                         const char* cacheHome, bool root) {
    // Stands aside when a cache is already named, for root, without an absolute HOME, or when
    // ~/.compose-cache exists for Xlib to use.
    if (Set(composeCache) || root || !Set(home) || home[0] != '/' ||
        IsFolder(std::string(home) + "/.compose-cache")) {
        return {};
    }
    return (Set(cacheHome) && cacheHome[0] == '/' ? std::string(cacheHome)
                                                  : std::string(home) + "/.cache") +
           "/tinmarch/compose";
}

ComposeCacheGuard::ComposeCacheGuard() : ComposeCacheGuard(getuid() == 0) {}

ComposeCacheGuard::ComposeCacheGuard(bool root) {
    const std::string folder =
        FolderFor(std::getenv(CACHE), std::getenv("HOME"), std::getenv("XDG_CACHE_HOME"), root);
    // folder_ stays empty unless creation and setenv both succeed, so a failed attempt leaves
    // nothing for the destructor to undo.
    if (!folder.empty() && MakeFolders(folder) && setenv(CACHE, folder.c_str(), 1) == 0) {
        folder_ = folder;
    }
}

ComposeCacheGuard::~ComposeCacheGuard() {
    if (!folder_.empty()) {
        unsetenv(CACHE);
    }
}

} // namespace Platform
