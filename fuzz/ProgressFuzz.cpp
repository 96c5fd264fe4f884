// Feeds outside bytes to the progress file reader and checks that whatever
// it accepted writes back to text it reads again as the same progress.

#include "game/Progress.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TM::Progress progress;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (progress.Read(text) != TM::Progress::ReadResult::Read) {
        if (!(progress == TM::Progress())) {
            __builtin_trap();
        }
        return 0;
    }
    TM::Progress again;
    if (again.Read(progress.Write()) != TM::Progress::ReadResult::Read || !(again == progress)) {
        __builtin_trap();
    }
    return 0;
}
