// The viewer channel's frame reader on arbitrary bytes, fed in pieces whose
// sizes the input's first byte chooses, as a socket may deliver them.

#include "platform/ViewerFrames.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::size_t piece = std::size_t(data[0] % 16) + 1;
    Platform::ViewerFrameReader reader;
    std::string text;
    for (std::size_t at = 1; at < size; at += piece) {
        std::size_t n = size - at < piece ? size - at : piece;
        reader.Feed(reinterpret_cast<const char*>(data + at), n);
        while (reader.Next(text)) {
            if (text.size() >= Platform::MAX_VIEWER_FRAME) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
