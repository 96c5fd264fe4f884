/*
 * Implements a growable byte buffer holding a size and a capacity over an owned array, with
 * little-endian and network-order append, read and write, hex text conversion, search, sub-buffers
 * and comparison. Every size is kept at most the 32-bit maximum; sums are checked in 64 bits
 * before they are narrowed. Failed allocations or out-of-range indices print a DebugPrint message.
 * In those cases a writer leaves the buffer unchanged and a reader returns 0. Reallocate does the
 * resizing for Reserve, Resize and Grow and zero-fills everything past the kept bytes. Strings are
 * written as a 32-bit little-endian length followed by their bytes, or by 16-bit units for wide
 * strings.
 */
#include "util/ByteBuffer.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace NRV::IO {

namespace {

constexpr std::uint64_t MAX_SIZE = std::numeric_limits<std::uint32_t>::max();

// The messages print sizes with %d, as the texts the tools search for have it.
int AsInt(std::uint64_t value) {
    // Sizes above INT_MAX print negative; 4294967295 prints as -1.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

// Accepts both letter cases; -1 marks a character that is not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

ByteBuffer::ByteBuffer(std::uint32_t n) {
    Resize(n);
}

ByteBuffer::ByteBuffer(const void* data, std::uint32_t length) {
    Set(data, length);
}

// Invalid hex text leaves this buffer empty, because FromHexString checks all of it before
// writing.
ByteBuffer::ByteBuffer(std::string_view hexText) {
    FromHexString(hexText);
}

// The copy is sized exactly, so its capacity equals its size whatever the source's capacity was.
ByteBuffer::ByteBuffer(const ByteBuffer& other) {
    Set(other.Data(), other.Size());
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this != &other) {
        Set(other.Data(), other.Size());
    }
    return *this;
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::move(other.data_)), size_(other.size_), capacity_(other.capacity_) {
    // The source ends with no storage and size and capacity 0, so it is usable as an empty buffer.
    other.size_ = 0;
    other.capacity_ = 0;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        data_ = std::move(other.data_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.size_ = 0;
        other.capacity_ = 0;
    }
    return *this;
}

std::uint8_t* ByteBuffer::DataAt(std::uint32_t index) {
    // Null for an empty buffer or any index at or beyond Size, even one still inside the capacity.
    return (data_ && index < size_) ? data_.get() + index : nullptr;
}

const std::uint8_t* ByteBuffer::DataAt(std::uint32_t index) const {
    return (data_ && index < size_) ? data_.get() + index : nullptr;
}

// Can shrink: with size 10 and newCapacity 4, four bytes are kept and size becomes 4. A capacity
// of 0 frees everything. On allocation failure the old storage and size are kept.
bool ByteBuffer::Reallocate(std::uint32_t newCapacity) {
    if (newCapacity == 0) {
        Clear();
        return true;
    }
    std::unique_ptr<std::uint8_t[]> fresh(new (std::nothrow) std::uint8_t[newCapacity]);
    if (!fresh) {
        DebugPrint("ByteBuffer::Reallocate Out of memory for %u bytes", newCapacity);
        return false;
    }
    std::uint32_t keep = std::min(size_, newCapacity);
    if (keep > 0) {
        std::memcpy(fresh.get(), data_.get(), keep);
    }
    std::memset(fresh.get() + keep, 0, newCapacity - keep);
    data_ = std::move(fresh);
    size_ = keep;
    capacity_ = newCapacity;
    return true;
}

bool ByteBuffer::Inside(std::uint32_t index, std::uint64_t width) const {
    // Summed in 64 bits so that index 0xFFFFFFFF with width 4 cannot wrap around and pass.
    return std::uint64_t(index) + width <= size_;
}

void ByteBuffer::Set(const void* data, std::uint32_t length) {
    // A null source or a zero length empties the buffer rather than leaving it unchanged.
    if (data == nullptr || length == 0) {
        Clear();
        return;
    }
    // The source may be this buffer's own bytes: copy before letting go.
    std::unique_ptr<std::uint8_t[]> fresh(new (std::nothrow) std::uint8_t[length]);
    if (!fresh) {
        DebugPrint("ByteBuffer::Set Out of memory for %u bytes", length);
        // The old contents stay when the allocation fails.
        return;
    }
    std::memcpy(fresh.get(), data, length);
    data_ = std::move(fresh);
    size_ = length;
    capacity_ = length;
}

void ByteBuffer::Append(const void* data, std::uint32_t length) {
    if (data == nullptr || length == 0) {
        return;
    }
    // Checked in 64 bits so that a sum past the limit is refused instead of wrapping in newSize.
    if (size_ + std::uint64_t(length) > MAX_SIZE) {
        DebugPrint("ByteBuffer::Append Buffer too large (%u + %u bytes)", size_, length);
        return;
    }
    std::uint32_t newSize = size_ + length;
    // Grows to exactly newSize with no headroom, so many small appends reallocate each time unless
    // Reserve came first, as AppendWString and FromHexString do.
    if (newSize > capacity_) {
        // Copy into the new storage before the old one (which may hold the
        // source) is released.
        std::unique_ptr<std::uint8_t[]> fresh(new (std::nothrow) std::uint8_t[newSize]);
        if (!fresh) {
            DebugPrint("ByteBuffer::Append Out of memory for %u bytes", newSize);
            return;
        }
        if (size_ > 0) {
            std::memcpy(fresh.get(), data_.get(), size_);
        }
        std::memcpy(fresh.get() + size_, data, length);
        data_ = std::move(fresh);
        capacity_ = newSize;
    } else {
        // memmove, because the source may be a range inside this buffer's own spare storage.
        std::memmove(data_.get() + size_, data, length);
    }
    size_ = newSize;
}

void ByteBuffer::Append(const ByteBuffer& other) {
    Append(other.Data(), other.Size());
}

void ByteBuffer::AppendU8(std::uint8_t value) {
    Append(&value, 1);
}

void ByteBuffer::AppendU16(std::uint16_t value) {
    // Low byte first: 0x1234 is written as 34 12.
    std::uint8_t bytes[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
    Append(bytes, 2);
}

void ByteBuffer::AppendU16NetworkOrder(std::uint16_t value) {
    // High byte first: 0x1234 is written as 12 34.
    std::uint8_t bytes[2] = {std::uint8_t(value >> 8), std::uint8_t(value)};
    Append(bytes, 2);
}

void ByteBuffer::AppendU32(std::uint32_t value) {
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = std::uint8_t(value >> (8 * i));
    }
    Append(bytes, 4);
}

void ByteBuffer::AppendU32NetworkOrder(std::uint32_t value) {
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = std::uint8_t(value >> (8 * (3 - i)));
    }
    Append(bytes, 4);
}

void ByteBuffer::AppendU64(std::uint64_t value) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = std::uint8_t(value >> (8 * i));
    }
    Append(bytes, 8);
}

void ByteBuffer::AppendString(std::string_view text) {
    // The check includes the 4-byte length prefix, so a text too long appends nothing, not a
    // prefix without its text.
    if (4 + std::uint64_t(text.size()) + size_ > MAX_SIZE) {
        DebugPrint("ByteBuffer::AppendString Text too long (%zu characters)", text.size());
        return;
    }
    AppendU32(std::uint32_t(text.size()));
    Append(text.data(), std::uint32_t(text.size()));
}

void ByteBuffer::AppendWString(std::u16string_view text) {
    if (4 + 2 * std::uint64_t(text.size()) + size_ > MAX_SIZE) {
        DebugPrint("ByteBuffer::AppendWString Text too long (%zu characters)", text.size());
        return;
    }
    // One allocation up front, so the per-character appends below fit in the capacity.
    Reserve(std::uint32_t(size_ + 4 + 2 * text.size()));
    AppendU32(std::uint32_t(text.size()));
    for (char16_t c : text) {
        AppendU16(std::uint16_t(c));
    }
}

void ByteBuffer::Reserve(std::uint32_t n) {
    // Reserve never shrinks and never changes Size. When n equals the capacity it only zeroes the
    // bytes past Size.
    if (n < capacity_) {
        return;
    }
    if (n == capacity_) {
        if (n > size_) {
            std::memset(data_.get() + size_, 0, n - size_);
        }
        return;
    }
    Reallocate(n);
}

void ByteBuffer::Resize(std::uint32_t n) {
    if (n == size_) {
        return;
    }
    if (n < size_) {
        // Shrinking keeps the capacity and the old bytes; a later Resize upward zeroes them again.
        Truncate(size_ - n);
        return;
    }
    if (n > capacity_) {
        // On allocation failure Size stays as it was.
        if (!Reallocate(n)) {
            return;
        }
    } else {
        // Bytes beyond Size may hold old data; the added range reads as zero.
        std::memset(data_.get() + size_, 0, n - size_);
    }
    size_ = n;
}

void ByteBuffer::Grow(std::uint32_t n, bool makeUsed) {
    // Grow adds n to the capacity, not to Size.
    if (capacity_ + std::uint64_t(n) > MAX_SIZE) {
        DebugPrint("ByteBuffer::Grow Buffer too large (%u + %u bytes)", capacity_, n);
        return;
    }
    if (n > 0) {
        std::uint32_t used = size_;
        // Zero what lies between Size and the old capacity too, so the used
        // range never exposes stale bytes.
        if (!Reallocate(capacity_ + n)) {
            return;
        }
        size_ = used;
    }
    if (makeUsed) {
        // With makeUsed, every byte up to the new capacity becomes part of Size, and the added
        // ones read as zero.
        size_ = capacity_;
    }
}

void ByteBuffer::Clear() {
    data_.reset();
    size_ = 0;
    capacity_ = 0;
}

bool ByteBuffer::TruncateFront(std::uint32_t n) {
    // Removing n from the front moves the remaining size - n bytes down, so the cost grows with
    // the buffer.
    if (n > size_) {
        DebugPrint("ByteBuffer::TruncateFront Trying to trunc %d bytes of %d", AsInt(n),
                   AsInt(size_));
        return false;
    }
    if (n > 0) {
        std::memmove(data_.get(), data_.get() + n, size_ - n);
        size_ -= n;
    }
    return true;
}

bool ByteBuffer::Truncate(std::uint32_t n) {
    if (n > size_) {
        DebugPrint("ByteBuffer::Truncate Trying to trunc %d bytes of %d", AsInt(n), AsInt(size_));
        return false;
    }
    // Drops bytes from the end only; the storage and capacity are kept.
    size_ -= n;
    return true;
}

// Sets the size to n, so it can only shrink: n above Size is refused.
bool ByteBuffer::TruncateAt(std::uint32_t n) {
    if (n > size_) {
        DebugPrint("ByteBuffer::TruncateAt Trying to trunc %d to %d bytes", AsInt(size_), AsInt(n));
        return false;
    }
    size_ = n;
    return true;
}

bool ByteBuffer::SetDataAt(std::uint32_t index, const void* data, std::uint32_t length) {
    // Overwrites existing bytes only and never grows the buffer; memmove lets the source lie
    // within this buffer.
    if (data == nullptr || length == 0) {
        return false;
    }
    if (!Inside(index, length)) {
        DebugPrint("ByteBuffer::SetDataAt Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return false;
    }
    std::memmove(data_.get() + index, data, length);
    return true;
}

bool ByteBuffer::SetByteAt(std::uint32_t index, std::uint8_t value) {
    if (!Inside(index, 1)) {
        DebugPrint("ByteBuffer::SetByteAt Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return false;
    }
    data_[index] = value;
    return true;
}

bool ByteBuffer::SetU16At(std::uint32_t index, std::uint16_t value) {
    if (!Inside(index, 2)) {
        DebugPrint("ByteBuffer::SetU16At Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return false;
    }
    // Little-endian store, matching AppendU16 and U16At.
    data_[index] = std::uint8_t(value);
    data_[index + 1] = std::uint8_t(value >> 8);
    return true;
}

bool ByteBuffer::SetU16NetworkOrderAt(std::uint32_t index, std::uint16_t value) {
    if (!Inside(index, 2)) {
        DebugPrint("ByteBuffer::SetU16At Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return false;
    }
    data_[index] = std::uint8_t(value >> 8);
    data_[index + 1] = std::uint8_t(value);
    return true;
}

bool ByteBuffer::SetU32At(std::uint32_t index, std::uint32_t value) {
    if (!Inside(index, 4)) {
        DebugPrint("ByteBuffer::SetU32At Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        data_[index + i] = std::uint8_t(value >> (8 * i));
    }
    return true;
}

std::uint8_t ByteBuffer::ByteAt(std::uint32_t index) const {
    if (!Inside(index, 1)) {
        DebugPrint("ByteBuffer::ByteAt Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return 0;
    }
    return data_[index];
}

std::uint16_t ByteBuffer::U16At(std::uint32_t index) const {
    if (!Inside(index, 2)) {
        DebugPrint("ByteBuffer::U16At Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return 0;
    }
    // Little-endian: bytes 34 12 read as 0x1234.
    return std::uint16_t(data_[index] | (data_[index + 1] << 8));
}

std::uint16_t ByteBuffer::U16NetworkOrderAt(std::uint32_t index) const {
    if (!Inside(index, 2)) {
        DebugPrint("ByteBuffer::U16NetworkOrderAt Index zu hoch (%d > %d)", AsInt(index),
                   AsInt(size_));
        return 0;
    }
    return std::uint16_t((data_[index] << 8) | data_[index + 1]);
}

std::uint32_t ByteBuffer::U32At(std::uint32_t index) const {
    if (!Inside(index, 4)) {
        DebugPrint("ByteBuffer::U32At Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return 0;
    }
    std::uint32_t value = 0;
    // Starts at the highest byte so that shifting left builds the little-endian value.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | data_[index + i];
    }
    return value;
}

std::uint32_t ByteBuffer::U32NetworkOrderAt(std::uint32_t index) const {
    if (!Inside(index, 4)) {
        DebugPrint("ByteBuffer::U32At Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | data_[index + i];
    }
    return value;
}

std::uint64_t ByteBuffer::U64At(std::uint32_t index) const {
    if (!Inside(index, 8)) {
        DebugPrint("ByteBuffer::U64At Index zu hoch (%d > %d)", AsInt(index), AsInt(size_));
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | data_[index + i];
    }
    return value;
}

std::int64_t ByteBuffer::FindByte(std::uint8_t value, std::uint32_t start) const {
    if (start >= size_) {
        return -1;
    }
    // The offset returned counts from the buffer's start, not from start; -1 when start is past
    // the end or nothing matches.
    const void* hit = std::memchr(data_.get() + start, value, size_ - start);
    return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - data_.get();
}

std::int64_t ByteBuffer::Find(const ByteBuffer& other) const {
    // An empty pattern gives -1, not 0.
    if (other.Empty() || other.size_ > size_) {
        return -1;
    }
    const std::uint8_t* begin = Data();
    const std::uint8_t* end = begin + size_;
    const std::uint8_t* hit = std::search(begin, end, other.Data(), other.Data() + other.size_);
    // Offset of the first match.
    return hit == end ? -1 : hit - begin;
}

ByteBuffer ByteBuffer::SubBuffer(std::uint32_t start) const {
    // A start at or past Size gives an empty buffer.
    if (start >= size_) {
        return ByteBuffer();
    }
    return ByteBuffer(data_.get() + start, size_ - start);
}

ByteBuffer ByteBuffer::SubBuffer(std::uint32_t start, std::uint32_t length) const {
    // The whole range must fit, otherwise the result is empty rather than a shorter piece.
    if (!Inside(start, length)) {
        return ByteBuffer();
    }
    return ByteBuffer(data_.get() + start, length);
}

// Uppercase digits, two per byte: bytes 0A FF give "0AFF". A negative count means up to the end.
std::string ByteBuffer::ToHexString(std::uint32_t start, std::int64_t count) const {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    if (start >= size_ || count == 0) {
        return text;
    }
    std::uint64_t available = size_ - start;
    // A count larger than what remains is cut to the bytes available.
    std::uint64_t n = count < 0 ? available : std::min<std::uint64_t>(available, count);
    text.reserve(2 * n);
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint8_t byte = data_[start + i];
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0xF]);
    }
    return text;
}

bool ByteBuffer::FromHexString(std::string_view text) {
    // The whole text is validated before anything is written, so bad text leaves the buffer
    // unchanged. Good text is appended to the existing bytes: "0aFF" appends 0A FF.
    if (text.size() % 2 != 0) {
        return false;
    }
    if (std::any_of(text.begin(), text.end(), [](char c) { return HexValue(c) < 0; })) {
        return false;
    }
    std::uint64_t bytes = text.size() / 2;
    if (size_ + bytes > MAX_SIZE) {
        DebugPrint("ByteBuffer::FromHexString Text too long (%zu characters)", text.size());
        return false;
    }
    Reserve(std::uint32_t(size_ + bytes));
    for (std::size_t i = 0; i < text.size(); i += 2) {
        AppendU8(std::uint8_t(HexValue(text[i]) << 4 | HexValue(text[i + 1])));
    }
    return true;
}

bool operator==(const ByteBuffer& a, const ByteBuffer& b) {
    // Compares size and bytes only; capacity plays no part.
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.Data(), b.Data(), a.size_) == 0);
}

std::strong_ordering operator<=>(const ByteBuffer& a, const ByteBuffer& b) {
    // Size decides first: the one-byte buffer {FF} orders before {00 00}. Equal sizes compare
    // bytewise as unsigned values.
    if (a.size_ != b.size_) {
        return a.size_ <=> b.size_;
    }
    if (a.size_ == 0) {
        return std::strong_ordering::equal;
    }
    return std::memcmp(a.Data(), b.Data(), a.size_) <=> 0;
}

ByteBuffer operator+(const ByteBuffer& a, const ByteBuffer& b) {
    ByteBuffer sum;
    // A sum past the limit yields an empty buffer.
    if (a.size_ + std::uint64_t(b.size_) > MAX_SIZE) {
        DebugPrint("ByteBuffer::operator+ Buffer too large (%u + %u bytes)", a.size_, b.size_);
        return sum;
    }
    sum.Reserve(a.size_ + b.size_);
    sum.Append(a);
    sum.Append(b);
    return sum;
}

} // namespace NRV::IO
