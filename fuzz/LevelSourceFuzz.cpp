// Level sources as the level compiler reads them: any text is refused with a
// message or compiled, never a crash. (Solutions are replay files: ReplayFuzz.)

#include "tools/levelc/LevelSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::uint8_t> bytes;
    TM::Content::CompileLevelText(text, bytes, error);
    return 0;
}
