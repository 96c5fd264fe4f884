#pragma once

// A growable array of bytes: the storage of both streams and of everything
// that assembles binary data. Multi-byte values are little-endian unless the
// operation is named for network order (big-endian).
//
// Sizes are 32-bit: a buffer never holds more than 4 GiB - 1 bytes. Growing
// past that, or an allocation the system refuses, writes a debug message and
// leaves the buffer unchanged. Appends grow the storage to exactly the size
// needed (no spare capacity), so callers that append many small values call
// Reserve or Resize first.
//
// Range checks: every "At" operation checks that the whole value lies inside
// Size; otherwise it writes its debug message ("ByteBuffer::U32At Index zu
// hoch (%d > %d)", index and size) and does nothing, reads returning 0.
//
// Ordering: an empty buffer is below every non-empty one and equal to another
// empty one; otherwise the shorter buffer is below the longer, and buffers of
// equal length compare byte-wise.

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace NRV::IO {

class ByteBuffer {
public:
    ByteBuffer() = default;
    // n zero bytes (size = capacity = n).
    explicit ByteBuffer(std::uint32_t n);
    // A copy of the bytes; empty when data is null or length 0.
    ByteBuffer(const void* data, std::uint32_t length);
    // The bytes a hex text stands for (FromHexString); empty when it is not one.
    explicit ByteBuffer(std::string_view hexText);

    // A copy holds the same bytes; its capacity equals its size.
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ~ByteBuffer() = default;

    std::uint32_t Size() const { return size_; }
    std::uint32_t Capacity() const { return capacity_; }
    bool Empty() const { return size_ == 0; }
    // Null while no storage is allocated.
    std::uint8_t* Data() { return data_.get(); }
    const std::uint8_t* Data() const { return data_.get(); }
    // The byte at index, or null when there is no data or index >= Size.
    std::uint8_t* DataAt(std::uint32_t index);
    const std::uint8_t* DataAt(std::uint32_t index) const;

    // Replaces the contents by a copy (capacity = length).
    void Set(const void* data, std::uint32_t length);

    // Nothing happens for a null pointer or length 0. The source may lie
    // inside this buffer.
    void Append(const void* data, std::uint32_t length);
    void Append(const ByteBuffer& other);
    void AppendU8(std::uint8_t value);
    void AppendU16(std::uint16_t value);
    void AppendU16NetworkOrder(std::uint16_t value);
    void AppendU32(std::uint32_t value);
    void AppendU32NetworkOrder(std::uint32_t value);
    void AppendU64(std::uint64_t value);
    // Length in characters as U32, then the characters (2 bytes each for the
    // wide form). Texts too long for a 32-bit length are refused.
    void AppendString(std::string_view text);
    void AppendWString(std::u16string_view text);

    // When n >= Capacity: storage of exactly n bytes, contents kept, bytes
    // from Size to n zeroed. Smaller n: nothing.
    void Reserve(std::uint32_t n);
    // Smaller: drops the tail; larger: the added bytes are zero.
    void Resize(std::uint32_t n);
    // Adds n zeroed bytes of capacity; with makeUsed, Size becomes Capacity.
    void Grow(std::uint32_t n, bool makeUsed);
    // Frees the storage.
    void Clear();

    // Remove n bytes at the front, drop n bytes at the end, keep the first n
    // bytes. False with a debug message when the buffer is too short.
    bool TruncateFront(std::uint32_t n);
    bool Truncate(std::uint32_t n);
    bool TruncateAt(std::uint32_t n);

    bool SetDataAt(std::uint32_t index, const void* data, std::uint32_t length);
    bool SetByteAt(std::uint32_t index, std::uint8_t value);
    bool SetU16At(std::uint32_t index, std::uint16_t value);
    bool SetU16NetworkOrderAt(std::uint32_t index, std::uint16_t value);
    bool SetU32At(std::uint32_t index, std::uint32_t value);

    std::uint8_t ByteAt(std::uint32_t index) const;
    std::uint16_t U16At(std::uint32_t index) const;
    std::uint16_t U16NetworkOrderAt(std::uint32_t index) const;
    std::uint32_t U32At(std::uint32_t index) const;
    std::uint32_t U32NetworkOrderAt(std::uint32_t index) const;
    std::uint64_t U64At(std::uint32_t index) const;

    // First index at or after start holding the value, or -1.
    std::int64_t FindByte(std::uint8_t value, std::uint32_t start = 0) const;
    // First index where the other buffer's bytes occur; -1 when they do not,
    // when the other is longer or empty.
    std::int64_t Find(const ByteBuffer& other) const;

    // From start to the end; empty when start >= Size.
    ByteBuffer SubBuffer(std::uint32_t start) const;
    // The range, or an empty buffer when it does not lie inside.
    ByteBuffer SubBuffer(std::uint32_t start, std::uint32_t length) const;

    // Two upper-case hex digits per byte; count -1 means to the end, and a
    // range reaching past the end is cut there.
    std::string ToHexString(std::uint32_t start = 0, std::int64_t count = -1) const;
    // Appends one byte per pair of hex digits (either case). False, and
    // nothing appended, for an odd length or a character that is no digit.
    bool FromHexString(std::string_view text);

    friend bool operator==(const ByteBuffer& a, const ByteBuffer& b);
    friend std::strong_ordering operator<=>(const ByteBuffer& a, const ByteBuffer& b);
    friend ByteBuffer operator+(const ByteBuffer& a, const ByteBuffer& b);

private:
    // Storage of exactly newCapacity bytes holding the current contents, the
    // rest zeroed. False (buffer unchanged) when the system refuses.
    bool Reallocate(std::uint32_t newCapacity);
    // Whether [index, index + width) lies inside Size.
    bool Inside(std::uint32_t index, std::uint64_t width) const;

    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

} // namespace NRV::IO
