#pragma once

// Helpers the image codecs share: a bounds-checked reader over file bytes,
// a little-endian writer, the size limits every loader applies before it
// allocates a picture, and whole-file reads and writes. Internal to the
// image library.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace NRV::Graphic::Codec {

// No loader makes a picture wider or higher than this, or larger than
// MAX_IMAGE_BYTES, whatever its file claims.
inline constexpr std::int64_t MAX_SIDE = 65535;
inline constexpr std::int64_t MAX_IMAGE_BYTES = std::int64_t{1} << 28;
// Files larger than this are not read at all.
inline constexpr std::int64_t MAX_FILE_BYTES = std::int64_t{1} << 30;

// Reads little-endian values from a block of memory. A read past the end
// delivers zeros and clears `Good`, which stays cleared.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Good() const { return good_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return size_ - position_; }
    const std::uint8_t* Current() const { return data_ + position_; }

    std::uint8_t U8() {
        std::uint8_t value = 0;
        Read(&value, 1);
        return value;
    }
    std::uint16_t U16() {
        std::uint8_t b[2] = {};
        Read(b, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t U32() {
        std::uint8_t b[4] = {};
        Read(b, 4);
        return b[0] | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
               (std::uint32_t{b[3]} << 24);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // Copies count bytes, or fails without copying when fewer are left.
    bool Read(void* out, std::size_t count) {
        if (count > Remaining()) {
            position_ = size_;
            good_ = false;
            std::memset(out, 0, count);
            return false;
        }
        std::memcpy(out, data_ + position_, count);
        position_ += count;
        return true;
    }
    bool Skip(std::size_t count) {
        if (count > Remaining()) {
            position_ = size_;
            good_ = false;
            return false;
        }
        position_ += count;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool good_ = true;
};

// Appends little-endian values to a byte vector.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void U8(std::uint32_t v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void Bytes(const std::uint8_t* data, std::size_t count) {
        out_.insert(out_.end(), data, data + count);
    }
    void Zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }

private:
    std::vector<std::uint8_t>& out_;
};

// Whether the sizes make a picture this library is willing to allocate:
// both sides between 1 and MAX_SIDE and at most MAX_IMAGE_BYTES of pixels.
// Reports through the debug output, naming `who`, when not.
bool AcceptableSize(const char* who, std::int64_t width, std::int64_t height, std::int32_t format);

// Whether the name ends in `suffix`, letters compared in either case.
bool EndsWithNoCase(const std::string& name, const char* suffix);

// Whole-file access through FileStream. ReadFile refuses files larger than
// MAX_FILE_BYTES; ReadHead and ReadTail deliver exactly count bytes or fail.
bool ReadFile(const std::string& fileName, std::vector<std::uint8_t>& out);
// Whether the file can be opened for reading.
bool CanOpen(const std::string& fileName);
bool ReadHead(const std::string& fileName, std::uint8_t* out, std::uint32_t count);
// At most count bytes from the start into out; false when the file cannot be
// opened, else true with `got` the number read (fewer when the file is
// shorter).
bool ReadStart(const std::string& fileName, std::uint8_t* out, std::uint32_t count,
               std::uint32_t& got);
bool ReadTail(const std::string& fileName, std::uint8_t* out, std::uint32_t count);
bool WriteFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

} // namespace NRV::Graphic::Codec
