// Feeds outside bytes to the level file reader, runs a few logic steps on
// what it made, and checks that a level saved and loaded again saves to the
// same bytes.

#include "game/Level.h"
#include "util/ByteBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Larger grids are read (the reader must cope) but not saved twice: the
// round trip would only slow the search down.
constexpr std::int64_t ROUND_TRIP_CELLS = 10000;
// Grids the level accepts but that take tens of milliseconds to fill; the
// tests cover them, the search skips them to stay fast.
constexpr std::uint64_t SLOW_GRID_CELLS = 1 << 16;

std::uint32_t U32At(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

bool AsksForASlowGrid(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (size - at >= 6) {
        std::uint16_t id = std::uint16_t(data[at] | data[at + 1] << 8);
        std::uint64_t length = U32At(data + at + 2);
        at += 6;
        std::size_t available = std::size_t(std::min<std::uint64_t>(length, size - at));
        if (id == TM::Level::ChunkHeader && available >= 8) {
            std::uint64_t width = U32At(data + at);
            std::uint64_t height = U32At(data + at + 4);
            if (width <= 4096 && height <= 4096 && width * height > SLOW_GRID_CELLS) {
                return true;
            }
        }
        at += available;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (AsksForASlowGrid(data, size)) {
        return 0;
    }
    TM::Level level;
    level.Load(data, size);
    level.StoreUnitStarts();

    if (std::int64_t(level.Width) * level.Height <= ROUND_TRIP_CELLS) {
        NRV::IO::ByteBuffer saved = level.Save();
        TM::Level again;
        again.Load(saved);
        if (again.Save() != saved) {
            __builtin_trap();
        }
    }

    level.Update(0.1f);
    level.ResetForPlay();
    for (std::int32_t x = -1; x < 3; ++x) {
        level.RemoveBlock(x, 0);
    }
    return 0;
}
