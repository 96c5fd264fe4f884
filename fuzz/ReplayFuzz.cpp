// Feeds outside bytes to the replay reader and checks that whatever it
// accepted writes back to text it reads again as the same replay, and that
// whatever it refused left no part of a replay behind.

#include "game/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TM::Replay replay;
    std::string error;
    if (!TM::ReplayFile::Parse(text, "fuzz", replay, error)) {
        if (!(replay == TM::Replay()) || error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    TM::Replay again;
    if (!TM::ReplayFile::Parse(TM::ReplayFile::Write(replay), "fuzz", again, error) ||
        !(again == replay)) {
        __builtin_trap();
    }
    return 0;
}
