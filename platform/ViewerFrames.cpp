/*
 * Writes and reads length-prefixed frames. The encoder emits the count low byte first. The reader
 * appends bytes to one buffer, takes frames from start_ onward, and compacts the buffer only when
 * more bytes arrive.
 */
#include "platform/ViewerFrames.h"

namespace Platform {

std::string EncodeViewerFrame(std::string_view text) {
    // The count includes the terminating zero; for example, "hi" gives count 3 and the bytes 03 00
    // 00 00 'h' 'i' 00.
    std::uint32_t count = std::uint32_t(text.size() + 1);
    std::string frame;
    frame.reserve(4 + count);
    for (int i = 0; i < 4; ++i) {
        frame.push_back(char((count >> (8 * i)) & 0xFF));
    }
    frame.append(text);
    frame.push_back('\0');
    return frame;
}

bool ViewerFrameReader::Feed(const char* data, std::size_t size) {
    if (broken_) {
        return false;
    }
    // Drop what was already handed out before the buffer grows.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(data, size);
    return true;
}

bool ViewerFrameReader::Next(std::string& text) {
    if (broken_) {
        return false;
    }
    std::size_t available = buffer_.size() - start_;
    if (available < 4) {
        return false;
    }
    std::uint32_t count = 0;
    for (int i = 0; i < 4; ++i) {
        count |= std::uint32_t(static_cast<unsigned char>(buffer_[start_ + i])) << (8 * i);
    }
    // The check comes before any wait for the payload, so a huge count never makes the buffer grow
    // toward it.
    if (count == 0 || count > MAX_VIEWER_FRAME) {
        broken_ = true;
        buffer_.clear();
        start_ = 0;
        return false;
    }
    // An incomplete frame leaves start_ unchanged, so its count is read again once more bytes are
    // fed.
    if (available - 4 < count) {
        return false;
    }
    std::size_t length = count;
    // Only a trailing zero is stripped; otherwise all count bytes become the text.
    if (buffer_[start_ + 4 + count - 1] == '\0') {
        --length;
    }
    text.assign(buffer_, start_ + 4, length);
    start_ += 4 + count;
    return true;
}

} // namespace Platform
