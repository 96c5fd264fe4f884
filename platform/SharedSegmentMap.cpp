/*
 * Finds the System V shared memory segment mapped at an address by scanning a /proc/self/maps
 * listing. Find walks the text line by line. FromLine accepts the first line whose address range
 * holds the address and whose path begins with /SYSV, and takes that line's inode field as the
 * segment id. FindOwn reads the process's own listing into a string and hands it to Find.
 */
#include "platform/SharedSegmentMap.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace Platform {

namespace {

// The next field of a line (separated by blanks); empty at its end.
std::string_view NextField(std::string_view& line) {
    // Runs of blanks are skipped, so fields separated by several spaces parse alike; a path that
    // contains a space yields only its first word, which is enough for the prefix test.
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

template <typename Number>
bool ParseWhole(std::string_view text, Number& value, int base) {
    const char* last = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), last, value, base);
    // The whole field must be a number in the given base: "7f00" parses in base 16, while "7f00x"
    // or an empty field fails.
    return error == std::errc() && at == last && !text.empty();
}

std::optional<SharedSegmentMap::Segment> FromLine(std::string_view line, std::uintptr_t address) {
    const std::string_view range = NextField(line);
    const std::size_t dash = range.find('-');
    SharedSegmentMap::Segment segment;
    // The range is half-open: for the line range 1000-2000, an address of 0x2000 does not match.
    if (dash == std::string_view::npos || !ParseWhole(range.substr(0, dash), segment.start, 16) ||
        !ParseWhole(range.substr(dash + 1), segment.end, 16) || address < segment.start ||
        address >= segment.end) {
        return std::nullopt;
    }
    NextField(line); // permissions
    NextField(line); // offset
    NextField(line); // device
    // The fifth field is taken as the id and the sixth as the path.
    const std::string_view inode = NextField(line);
    const std::string_view path = NextField(line);
    // A negative id is refused even when it parses.
    if (path.substr(0, 5) != "/SYSV" || !ParseWhole(inode, segment.id, 10) || segment.id < 0) {
        return std::nullopt;
    }
    return segment;
}

} // namespace

std::optional<SharedSegmentMap::Segment> SharedSegmentMap::Find(std::string_view maps,
                                                                std::uintptr_t address) {
    while (!maps.empty()) {
        const std::size_t end = std::min(maps.find('\n'), maps.size());
        if (auto segment = FromLine(maps.substr(0, end), address)) {
            return segment;
        }
        // Steps past the newline, or to the end when the last line has none.
        maps.remove_prefix(std::min(end + 1, maps.size()));
    }
    return std::nullopt;
}

std::optional<SharedSegmentMap::Segment> SharedSegmentMap::FindOwn(const void* address) {
    // The e mode flag, a glibc extension, opens the file close-on-exec.
    std::FILE* file = std::fopen("/proc/self/maps", "re");
    if (file == nullptr) {
        NRV::DebugPrint("SharedSegmentMap::FindOwn Cannot read /proc/self/maps");
        return std::nullopt;
    }
    // The kernel makes the list as it is read; read it whole, then look.
    std::string maps;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        maps.append(chunk, got);
    }
    std::fclose(file);
    return Find(maps, reinterpret_cast<std::uintptr_t>(address));
}

} // namespace Platform
