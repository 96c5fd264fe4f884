/*
 * Gives every stream its typed reads and writes on top of two virtual primitives, ReadBlock and
 * WriteBlock. Numbers pass through little-endian byte arrays; texts are a U32 length plus bytes, a
 * zero-terminated run or a line ending in CR LF. Reads driven by a length taken from the data grow
 * their target in pieces from ReadAllowance, so a corrupt length costs at most what the stream
 * holds, or 64 KiB. The base versions of Open, WriteBlock and SetPosition do nothing and report
 * failure or 0.
 */
#include "util/IIOStream.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace NRV::IO {

namespace {

// What a read of unknown backing may allocate ahead of the data.
constexpr std::uint64_t READ_PIECE = 64 * 1024;

// The text limits below it leave room for the bytes written along with a text, so the returned
// count fits 32 bits.
constexpr std::uint64_t MAX_LENGTH = std::numeric_limits<std::uint32_t>::max();

template <typename T>
T ReadLittleEndian(IIOStream& stream) {
    std::uint8_t bytes[sizeof(T)];
    // A short read returns 0, even when part of the value arrived.
    if (stream.ReadBlock(bytes, sizeof(T)) != sizeof(T)) {
        return 0;
    }
    T value = 0;
    // Last byte first, so the bytes 01 02 give 0x0201 for a U16.
    for (std::size_t i = sizeof(T); i-- > 0;) {
        value = T(value << 8) | bytes[i];
    }
    return value;
}

template <typename T>
std::uint32_t WriteLittleEndian(IIOStream& stream, T value) {
    std::uint8_t bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = std::uint8_t(value >> (8 * i));
    }
    return stream.WriteBlock(bytes, sizeof(T));
}

} // namespace

bool IIOStream::Open(const std::string&, std::uint32_t) {
    return false;
}

void IIOStream::Close() {
    open_ = false;
}

std::uint8_t IIOStream::ReadU8() {
    return ReadLittleEndian<std::uint8_t>(*this);
}
std::uint16_t IIOStream::ReadU16() {
    return ReadLittleEndian<std::uint16_t>(*this);
}
std::uint32_t IIOStream::ReadU32() {
    return ReadLittleEndian<std::uint32_t>(*this);
}
std::uint64_t IIOStream::ReadU64() {
    return ReadLittleEndian<std::uint64_t>(*this);
}
std::int32_t IIOStream::ReadI32() {
    return std::int32_t(ReadU32());
}
std::int32_t IIOStream::ReadLong() {
    return std::int32_t(ReadU32());
}

float IIOStream::ReadF32() {
    std::uint32_t bits = ReadU32();
    float value;
    // memcpy reinterprets the bits without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t IIOStream::ReadAllowance(std::uint64_t wanted) {
    // Small reads need no backing check (and spare a file stream the size
    // query).
    if (wanted <= READ_PIECE) {
        return wanted;
    }
    std::uint64_t remaining = 0;
    std::int64_t size = GetSize();
    std::int64_t position = GetPosition();
    // An unknown size (0 or less) or a position past the end leaves remaining at 0, so the floor
    // of one piece applies.
    if (size > 0 && position >= 0 && position <= size) {
        remaining = std::uint64_t(size - position);
    }
    // Example: wanting 1,000,000 bytes with 10,000 left gives min(1,000,000, max(10,000, 65,536))
    // = 65,536; with 500,000 left it gives 500,000.
    return std::min(wanted, std::max(remaining, READ_PIECE));
}

bool IIOStream::ReadLineW(std::u16string& out) {
    out.clear();
    for (;;) {
        std::uint8_t bytes[2];
        if (ReadBlock(bytes, 2) != 2) {
            // A last line without LF still counts when it is not empty; at end of data with
            // nothing read the result is false.
            return !out.empty();
        }
        char16_t c = char16_t(bytes[0] | (bytes[1] << 8));
        if (c == u'\n') {
            return true;
        }
        // Each CR is dropped, wherever it stands.
        if (c != u'\r') {
            out.push_back(c);
        }
    }
}

bool IIOStream::ReadLine(std::string& out) {
    out.clear();
    bool heldReturn = false;
    for (;;) {
        char c;
        if (ReadBlock(&c, 1) != 1) {
            return !out.empty();
        }
        if (c == '\n') {
            return true;
        }
        // A CR is held back one character: followed by LF it is dropped, followed by anything else
        // it is kept, and one at end of data is lost.
        if (heldReturn) {
            out.push_back('\r');
            heldReturn = false;
        }
        if (c == '\r') {
            heldReturn = true;
        } else {
            out.push_back(c);
        }
    }
}

bool IIOStream::ReadLine(char* buffer, std::uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return false;
    }
    std::uint32_t stored = 0;
    // Stops one short of capacity to keep room for the terminator; the rest of a longer line stays
    // in the stream.
    while (stored + 1 < capacity) {
        char c;
        if (ReadBlock(&c, 1) != 1 || c == '\n') {
            break;
        }
        if (c != '\r') {
            buffer[stored++] = c;
        }
    }
    buffer[stored] = '\0';
    return true;
}

std::uint32_t IIOStream::ReadString(std::string& out) {
    out.clear();
    std::uint32_t length = ReadU32();
    // A length field that came short yields an empty text and 0.
    if (EndOfData()) {
        return 0;
    }
    // Read in pieces the stream can back, so a corrupt length cannot make
    // the string reserve memory the data does not hold.
    while (out.size() < length) {
        std::size_t have = out.size();
        std::uint64_t piece = ReadAllowance(length - have);
        out.resize(have + piece);
        std::uint32_t got = ReadBlock(out.data() + have, std::uint32_t(piece));
        // Cut back to what arrived, so a short read leaves only real bytes in the text.
        out.resize(have + got);
        if (got < piece) {
            break;
        }
    }
    return std::uint32_t(out.size());
}

std::string IIOStream::ReadString() {
    std::string text;
    ReadString(text);
    return text;
}

std::uint32_t IIOStream::ReadZString(char* buffer, std::uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return 0;
    }
    std::uint32_t stored = 0;
    // Stops at the terminator, at end of data or when the buffer holds capacity - 1 characters;
    // the result always ends in a terminator.
    for (;;) {
        char c;
        if (ReadBlock(&c, 1) != 1 || c == '\0') {
            break;
        }
        if (stored + 1 >= capacity) {
            break;
        }
        buffer[stored++] = c;
    }
    buffer[stored] = '\0';
    // The count includes the terminator, so an empty text gives 1.
    return stored + 1;
}

std::uint32_t IIOStream::ReadAString(std::string& out) {
    return ReadString(out);
}

std::string IIOStream::ReadAString() {
    std::string text;
    ReadAString(text);
    return text;
}

std::uint32_t IIOStream::ReadWString(std::u16string& out) {
    out.clear();
    std::uint32_t length = ReadU32();
    if (EndOfData()) {
        return 0;
    }
    std::string bytes;
    while (out.size() < length) {
        // The allowance is asked for in bytes and rounded down to an even count, so each piece
        // holds whole characters.
        std::uint64_t piece = ReadAllowance(2 * std::uint64_t(length - out.size()));
        piece &= ~std::uint64_t(1);
        if (piece == 0) {
            break;
        }
        bytes.resize(piece);
        std::uint32_t got = ReadBlock(bytes.data(), std::uint32_t(piece));
        // An odd byte at the end of a short read is dropped.
        for (std::uint32_t i = 0; i + 1 < got; i += 2) {
            out.push_back(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
        }
        if (got < piece) {
            break;
        }
    }
    return std::uint32_t(out.size());
}

std::u16string IIOStream::ReadWString() {
    std::u16string text;
    ReadWString(text);
    return text;
}

std::uint32_t IIOStream::WriteU8(std::uint8_t value) {
    return WriteBlock(&value, 1);
}
std::uint32_t IIOStream::WriteU16(std::uint16_t value) {
    return WriteLittleEndian(*this, value);
}
std::uint32_t IIOStream::WriteU32(std::uint32_t value) {
    return WriteLittleEndian(*this, value);
}
std::uint32_t IIOStream::WriteU64(std::uint64_t value) {
    return WriteLittleEndian(*this, value);
}
std::uint32_t IIOStream::WriteI32(std::int32_t value) {
    return WriteU32(std::uint32_t(value));
}
std::uint32_t IIOStream::WriteLong(std::int32_t value) {
    return WriteU32(std::uint32_t(value));
}

std::uint32_t IIOStream::WriteF32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteU32(bits);
}

std::uint32_t IIOStream::WriteBlock(const void*, std::uint32_t) {
    return 0;
}

std::uint32_t IIOStream::WriteLine(const std::string& text) {
    if (text.size() > MAX_LENGTH - 2) {
        DebugPrint("IIOStream::WriteLine Text too long (%zu characters)", text.size());
        return 0;
    }
    std::uint32_t written = WriteBlock(text.data(), std::uint32_t(text.size()));
    // CR LF as one little-endian 16-bit value: 0x0D, then 0x0A.
    return written + WriteU16(2573);
}

std::uint32_t IIOStream::WriteLine(const char* text) {
    // A null pointer writes an empty line, CR LF only.
    return WriteLine(std::string(text == nullptr ? "" : text));
}

std::uint32_t IIOStream::WriteString(const std::string& text) {
    if (text.size() > MAX_LENGTH - 4) {
        DebugPrint("IIOStream::WriteString Text too long (%zu characters)", text.size());
        return 0;
    }
    std::uint32_t written = WriteU32(std::uint32_t(text.size()));
    return written + WriteBlock(text.data(), std::uint32_t(text.size()));
}

std::uint32_t IIOStream::WriteZString(const char* text) {
    // A null pointer writes just the terminator.
    std::string_view view = text == nullptr ? std::string_view() : std::string_view(text);
    if (view.size() > MAX_LENGTH - 1) {
        DebugPrint("IIOStream::WriteZString Text too long (%zu characters)", view.size());
        return 0;
    }
    std::uint32_t written = WriteBlock(view.data(), std::uint32_t(view.size()));
    return written + WriteU8(0);
}

std::uint32_t IIOStream::WriteWString(const std::u16string& text) {
    if (text.size() > (MAX_LENGTH - 4) / 2) {
        DebugPrint("IIOStream::WriteWString Text too long (%zu characters)", text.size());
        return 0;
    }
    std::string bytes;
    // Each character goes low byte first, the order that ReadWString decodes.
    bytes.reserve(2 * text.size());
    for (char16_t c : text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    // The length field counts characters, not bytes.
    std::uint32_t written = WriteU32(std::uint32_t(text.size()));
    return written + WriteBlock(bytes.data(), std::uint32_t(bytes.size()));
}

std::uint32_t IIOStream::WriteAString(const std::string& text) {
    return WriteString(text);
}

// The base stream cannot move; it reports position 0.
std::int64_t IIOStream::SetPosition(std::int64_t, int) {
    return 0;
}

} // namespace NRV::IO
