#pragma once

// SDL's video start-up opens the X input method, which reads the locale's
// Compose table (dead keys and compose sequences: half a megabyte of text
// for UTF-8 locales, about 10 ms to parse). Xlib can keep the parsed table
// in a cache and map it at the next start in well under a millisecond, but
// only where a cache folder is named (XCOMPOSECACHE) or ~/.compose-cache
// exists, which few users set up. While a guard lives, a session with
// neither names the game's own: "tinmarch/compose" in the user's cache
// folder ($XDG_CACHE_HOME when absolute, else ~/.cache), made private
// (mode 0700) when missing. Xlib checks and refreshes the cache itself and
// keeps none for root, so the guard then does nothing. Once the guard is
// gone the environment is as it was.

#include <string>

namespace Platform {

class ComposeCacheGuard {
public:
    ComposeCacheGuard();
    // As ComposeCacheGuard() for a process that is (or is not) root.
    explicit ComposeCacheGuard(bool root);
    ~ComposeCacheGuard();
    ComposeCacheGuard(const ComposeCacheGuard&) = delete;
    ComposeCacheGuard& operator=(const ComposeCacheGuard&) = delete;

    // The folder the guard names; empty when it stands aside.
    const std::string& Folder() const { return folder_; }

    // The folder a guard would name under these environment values (null:
    // unset); empty where it would stand aside.
    static std::string FolderFor(const char* composeCache, const char* home, const char* cacheHome,
                                 bool root);

private:
    std::string folder_;
};

} // namespace Platform
