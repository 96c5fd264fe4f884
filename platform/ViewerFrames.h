#pragma once

// The framing of the debug-viewer channel (ViewerChannel.h): each message is
// a 32-bit little-endian byte count followed by that many bytes, the last of
// which is the text's terminating zero (the count is what WM_COPYDATA calls
// cbData).
//
// The reader takes bytes as they arrive from the other side, which is
// outside input: a count of 0 or above MAX_VIEWER_FRAME breaks the stream
// for good (nothing is allocated for it), and a frame whose last byte is not
// a zero gives its whole payload as the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// Well above the longest debug message (25000 characters plus a prefix).
inline constexpr std::uint32_t MAX_VIEWER_FRAME = 1u << 20;

// The frame of a text: count, the text, its terminating zero.
std::string EncodeViewerFrame(std::string_view text);

class ViewerFrameReader {
public:
    // False once the stream is broken; bytes fed after that are ignored.
    bool Feed(const char* data, std::size_t size);
    // The next complete frame's text, without its terminating zero.
    bool Next(std::string& text);
    bool Broken() const { return broken_; }

private:
    std::string buffer_;
    std::size_t start_ = 0;
    bool broken_ = false;
};

} // namespace Platform
