#pragma once

// The one stream interface through which all binary and text input and output
// passes. A stream supplies two primitives, ReadBlock and WriteBlock; the
// typed reads and writes are built on them here, once, for every stream.
//
// Layouts (little-endian): integers and floats in their natural width; an
// 8-bit string as its length in characters (U32) followed by the characters,
// no terminator; a 16-bit string likewise with two bytes per character; a
// written text line ends with CR LF.
//
// Reads never fail loudly: a read that delivers less than it asked for sets
// the end-of-data flag, and typed reads then return 0. Callers test
// EndOfData. Length-prefixed reads trust the length only as far as the stream
// can back it, so a corrupt length never allocates more than the data holds
// (plus one bounded piece for a stream that cannot tell its size).
//
// A stream is used by one thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

namespace NRV::IO {

// Open modes, the same numbers for files and memory.
enum StreamMode : std::uint32_t {
    STREAM_READ = 1,
    STREAM_WRITE = 2,
    STREAM_READ_WRITE = 3,
    STREAM_APPEND = 4,
    STREAM_SHARED_READ = 5,
};

// SetPosition origins.
enum SeekOrigin : int {
    SEEK_FROM_BEGIN = 0,
    SEEK_FROM_CURRENT = 1,
    SEEK_FROM_END = 2,
};

class IIOStream {
public:
    // Keeps the first slot of the operation order; does nothing.
    virtual void Reserved() {}
    virtual ~IIOStream() = default;

    virtual bool Open(const std::string& fileName, std::uint32_t mode);
    virtual void Close();
    virtual bool EndOfData() const { return endOfData_; }
    virtual bool Flush() { return false; }
    virtual bool IsGood() const { return false; }
    virtual std::int64_t GetSize() { return 0; }

    virtual std::uint8_t ReadU8();
    virtual std::uint16_t ReadU16();
    virtual std::uint32_t ReadU32();
    virtual std::uint64_t ReadU64();
    virtual std::int32_t ReadI32();
    virtual std::int32_t ReadLong();
    virtual float ReadF32();
    // Returns the bytes delivered; fewer than count sets end of data.
    virtual std::uint32_t ReadBlock(void* buffer, std::uint32_t count) = 0;

    // 16-bit characters up to LF; every CR is dropped. True when a line
    // feed ended the line or the line is not empty.
    virtual bool ReadLineW(std::u16string& out);
    // 8-bit characters up to LF. CR LF ends a line; a CR followed by anything
    // else stays in the text. True when a line feed ended the line or the
    // line is not empty.
    virtual bool ReadLine(std::string& out);
    // At most capacity - 1 characters, up to LF or end of data, every CR
    // dropped, always zero-terminated. False only for a zero capacity.
    virtual bool ReadLine(char* buffer, std::uint32_t capacity);
    // Returns the characters read (fewer than the length at end of data).
    virtual std::uint32_t ReadString(std::string& out);
    virtual std::string ReadString();
    // Up to a zero byte, end of data or capacity - 1 stored characters; the
    // byte that no longer fits is consumed and dropped. Returns the
    // characters stored plus one (0 for a zero capacity).
    virtual std::uint32_t ReadZString(char* buffer, std::uint32_t capacity);
    virtual std::uint32_t ReadAString(std::string& out);
    virtual std::string ReadAString();
    virtual std::uint32_t ReadWString(std::u16string& out);
    virtual std::u16string ReadWString();

    // Every write returns the bytes written.
    virtual std::uint32_t WriteU8(std::uint8_t value);
    virtual std::uint32_t WriteU16(std::uint16_t value);
    virtual std::uint32_t WriteU32(std::uint32_t value);
    virtual std::uint32_t WriteU64(std::uint64_t value);
    virtual std::uint32_t WriteI32(std::int32_t value);
    virtual std::uint32_t WriteLong(std::int32_t value);
    virtual std::uint32_t WriteF32(float value);
    virtual std::uint32_t WriteBlock(const void* data, std::uint32_t count);
    virtual std::uint32_t WriteLine(const std::string& text);
    // A null text writes only the line end.
    virtual std::uint32_t WriteLine(const char* text);
    // Texts too long for a 32-bit length write nothing and return 0.
    virtual std::uint32_t WriteString(const std::string& text);
    virtual std::uint32_t WriteZString(const char* text);
    virtual std::uint32_t WriteWString(const std::u16string& text);
    virtual std::uint32_t WriteAString(const std::string& text);

    // Returns the new position, or -1.
    virtual std::int64_t SetPosition(std::int64_t offset, int origin);
    virtual std::int64_t GetPosition() { return 0; }

    bool IsOpen() const { return open_; }
    std::uint32_t Mode() const { return mode_; }

    // How many bytes a read of `wanted` more bytes may allocate now: all of
    // them when the stream can back them, otherwise what remains of the
    // stream, but at least one bounded piece when the stream cannot tell.
    std::uint64_t ReadAllowance(std::uint64_t wanted);

protected:
    bool open_ = false;
    bool endOfData_ = false;
    std::uint32_t mode_ = 0;
};

} // namespace NRV::IO
