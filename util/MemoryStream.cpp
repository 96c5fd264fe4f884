/*
 * Reads memory in place or writes into a growing ByteBuffer. A read open points readData_ at the
 * caller's bytes and walks position_ up to size_. A write open appends either to writeBuffer_ or
 * to the ByteBuffer held by outsideBuffer_, and size_ follows that buffer's size. ReadBlock and
 * SetPosition use only readData_, and WriteBlock uses only the buffer. Data, GetPosition and
 * ToBuffer choose between the two by mode_ alone.
 */
#include "util/MemoryStream.h"

#include "platform/DebugOutput.h"

#include <cstring>

namespace NRV::IO {

MemoryStream::MemoryStream(const void* data, std::uint32_t size, std::uint32_t mode) {
    Open(data, size, mode);
}

MemoryStream::MemoryStream(ByteBuffer& buffer, std::uint32_t mode) {
    Open(buffer, mode);
}

// Every read open ends here. It refuses while readData_ is set, so a reading stream must be closed
// before it is opened again. A zero size is accepted, and then any read of one byte or more sets
// end of data at once.
bool MemoryStream::OpenReading(const void* data, std::uint32_t size, std::uint32_t mode) {
    if (readData_ != nullptr || data == nullptr) {
        return false;
    }
    outsideBuffer_ = nullptr;
    readData_ = static_cast<const std::uint8_t*>(data);
    size_ = size;
    position_ = 0;
    mode_ = mode;
    open_ = true;
    endOfData_ = false;
    return true;
}

bool MemoryStream::Open(const void* data, std::uint32_t size, std::uint32_t mode) {
    if (mode == STREAM_READ) {
        return OpenReading(data, size, mode);
    }
    if (mode != STREAM_WRITE) {
        DebugPrint("MemoryStream::Open Mode %u not accepted", mode);
        return false;
    }
    // Only an active read blocks a write open. Reopening for writing discards whatever the
    // stream's own buffer held.
    if (readData_ != nullptr) {
        return false;
    }
    writeBuffer_.Clear();
    outsideBuffer_ = nullptr;
    size_ = 0;
    position_ = 0;
    mode_ = mode;
    open_ = true;
    endOfData_ = false;
    return true;
}

bool MemoryStream::Open(ByteBuffer& buffer, std::uint32_t mode) {
    if (mode == STREAM_READ) {
        return OpenReading(buffer.Data(), buffer.Size(), mode);
    }
    if (mode != STREAM_WRITE) {
        DebugPrint("MemoryStream::Open Mode %u not accepted", mode);
        return false;
    }
    if (readData_ != nullptr) {
        return false;
    }
    // size_ starts at the bytes the outside buffer already holds, because writes are appended
    // after them.
    outsideBuffer_ = &buffer;
    size_ = buffer.Size();
    position_ = 0;
    mode_ = mode;
    open_ = true;
    endOfData_ = false;
    return true;
}

bool MemoryStream::OpenRead(const ByteBuffer& buffer, std::uint32_t mode) {
    if (mode != STREAM_READ && mode != STREAM_SHARED_READ) {
        DebugPrint("MemoryStream::OpenRead Mode %u not accepted", mode);
        return false;
    }
    return OpenReading(buffer.Data(), buffer.Size(), mode);
}

// Drops the pointers only: read bytes belong to the caller, and writeBuffer_ keeps its contents.
void MemoryStream::Close() {
    readData_ = nullptr;
    outsideBuffer_ = nullptr;
    size_ = 0;
    position_ = 0;
    open_ = false;
    mode_ = 0;
}

bool MemoryStream::IsGood() const {
    return mode_ == STREAM_WRITE || mode_ == STREAM_READ || mode_ == STREAM_SHARED_READ ||
           readData_ != nullptr || outsideBuffer_ != nullptr;
}

std::uint32_t MemoryStream::ReadBlock(void* buffer, std::uint32_t count) {
    if (readData_ == nullptr || !open_ || (buffer == nullptr && count > 0)) {
        endOfData_ = true;
        return 0;
    }
    // position_ stays within 0..size_ (opens set 0, reads stop at size_, seeks check the range),
    // so this subtraction cannot wrap. Example: size 10, position 8 and count 5 copy 2 bytes, move
    // to 10, set end of data and return 2.
    std::uint32_t left = size_ - position_;
    if (count > left) {
        if (left > 0) {
            std::memcpy(buffer, readData_ + position_, left);
        }
        position_ = size_;
        endOfData_ = true;
        return left;
    }
    if (count > 0) {
        std::memcpy(buffer, readData_ + position_, count);
    }
    position_ += count;
    endOfData_ = false;
    return count;
}

const ByteBuffer& MemoryStream::WriteTarget() const {
    return outsideBuffer_ != nullptr ? *outsideBuffer_ : writeBuffer_;
}

std::uint32_t MemoryStream::WriteBlock(const void* data, std::uint32_t count) {
    if (mode_ != STREAM_WRITE || data == nullptr || count == 0) {
        return 0;
    }
    ByteBuffer& target = outsideBuffer_ != nullptr ? *outsideBuffer_ : writeBuffer_;
    // The return value is the target's measured growth, not count taken on trust.
    std::uint32_t before = target.Size();
    target.Append(data, count);
    size_ = target.Size();
    return size_ - before;
}

std::int64_t MemoryStream::SetPosition(std::int64_t offset, int origin) {
    // A write stream has no readData_, so seeking it always returns -1.
    if (readData_ == nullptr) {
        return -1;
    }
    const auto size = std::int64_t(size_);
    // Offsets beyond the size cannot land inside; rejecting them first also
    // keeps the sums below from overflowing.
    if (offset > size || offset < -size) {
        return -1;
    }
    // Example: with size 100, origin end and offset 10 give 90. Origin current at position 50 with
    // offset 60 gives 110, which returns -1 and leaves the position unchanged.
    std::int64_t target;
    switch (origin) {
    case SEEK_FROM_BEGIN:
        target = offset;
        break;
    case SEEK_FROM_CURRENT:
        target = std::int64_t(position_) + offset;
        break;
    case SEEK_FROM_END:
        target = size - offset;
        break;
    default:
        return -1;
    }
    if (target < 0 || target > size) {
        return -1;
    }
    position_ = std::uint32_t(target);
    return target;
}

std::int64_t MemoryStream::GetPosition() {
    // While writing, the position is the end of what has been written.
    if (mode_ == STREAM_WRITE) {
        return WriteTarget().Size();
    }
    return readData_ != nullptr ? std::int64_t(position_) : -1;
}

const std::uint8_t* MemoryStream::Data() const {
    return mode_ == STREAM_WRITE ? WriteTarget().Data() : readData_;
}

const std::uint8_t* MemoryStream::CurrentData() const {
    if (mode_ == STREAM_WRITE || readData_ == nullptr) {
        return nullptr;
    }
    return readData_ + position_;
}

// Write mode copies the target buffer; read mode copies size_ bytes from readData_.
ByteBuffer MemoryStream::ToBuffer() const {
    if (mode_ == STREAM_WRITE) {
        return WriteTarget();
    }
    return ByteBuffer(readData_, size_);
}

} // namespace NRV::IO
