/*
 * Reads U32 values and length-prefixed texts from a stream, checking each length against Remaining
 * before resizing. CanHold divides the remaining bytes by the item size instead of multiplying, so
 * a huge count cannot overflow: with 10 bytes left and 4 per item, 2 fit and 3 are refused.
 */
#include "framework/TableReader.h"

#include "util/IIOStream.h"

namespace NRV::Database {

std::uint64_t TableReader::Remaining() const {
    std::int64_t size = stream_.GetSize();
    std::int64_t position = stream_.GetPosition();
    // An unknown size or a position at or past the end counts as nothing left, so every non-zero
    // length fails.
    if (size <= 0 || position < 0 || position >= size) {
        return 0;
    }
    return static_cast<std::uint64_t>(size - position);
}

bool TableReader::ReadU32(std::uint32_t& value) {
    value = stream_.ReadU32();
    return !stream_.EndOfData();
}

bool TableReader::ReadText(std::string& text) {
    std::uint32_t length = 0;
    if (!ReadU32(length) || length > Remaining()) {
        return false;
    }
    text.resize(length);
    return length == 0 || stream_.ReadBlock(text.data(), length) == length;
}

bool TableReader::CanHold(std::uint64_t count, std::uint64_t itemBytes) const {
    if (itemBytes == 0 || count == 0) {
        return true;
    }
    return count <= Remaining() / itemBytes;
}

} // namespace NRV::Database
