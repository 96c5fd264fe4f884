#pragma once

// Finds the System V shared-memory segment behind an address of this
// process, from the kernel's list of its mappings (/proc/self/maps). SDL
// keeps a window surface's pixels in such a segment, made by itself and
// known to no one else; the surface presenter (SurfacePresenter.h) hands
// that segment to the X server on a connection of its own.
//
// Find reads the list as text and answers malformed or foreign lines by
// skipping them; it never reads past the text.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

struct SharedSegmentMap {
    // The segment's id (what shmat and the X server take) and where this
    // process has it mapped.
    struct Segment {
        int id = -1;
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
    };

    // The segment mapped at `address` in a list in the kernel's format
    // ("start-end perms offset device inode path", a "/SYSV" path for a
    // segment, the inode being its id); none for an address outside every
    // segment.
    static std::optional<Segment> Find(std::string_view maps, std::uintptr_t address);

    // The same for this process's own list; none (with a debug message)
    // when the list cannot be read.
    static std::optional<Segment> FindOwn(const void* address);
};

} // namespace Platform
