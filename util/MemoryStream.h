#pragma once

// A stream over memory. Mode 1 (and 5 through OpenRead) reads a block of
// memory in place: the bytes are not copied, so the caller keeps them alive
// and unchanged (a ByteBuffer must not grow) until the stream is closed.
// Mode 2 writes into a growing buffer: the stream's own, or an outside
// ByteBuffer that the writes are appended to (not owned; it must outlive the
// writing). Other modes are refused.
//
// Sizes and positions are 32-bit, as a ByteBuffer's are.

#include "util/ByteBuffer.h"
#include "util/IIOStream.h"

#include <cstdint>
#include <string>

namespace NRV::IO {

class MemoryStream : public IIOStream {
public:
    MemoryStream() = default;
    // Open at once; check IsGood.
    MemoryStream(const void* data, std::uint32_t size, std::uint32_t mode = STREAM_READ);
    explicit MemoryStream(ByteBuffer& buffer, std::uint32_t mode = STREAM_READ);
    // The stream may point into an outside buffer or its own; copies would
    // silently share or lose that.
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    ~MemoryStream() override = default;

    void Close() override;
    bool Flush() override { return true; }
    bool IsGood() const override;
    std::int64_t GetSize() override { return size_; }
    std::uint32_t ReadBlock(void* buffer, std::uint32_t count) override;
    // Stores the bytes in mode 2 and returns count; in other modes stores
    // nothing and returns 0.
    std::uint32_t WriteBlock(const void* data, std::uint32_t count) override;
    // Origin 2 counts the offset backwards from the end. -1 without read
    // data or when the result falls outside 0..size.
    std::int64_t SetPosition(std::int64_t offset, int origin) override;
    std::int64_t GetPosition() override;
    using IIOStream::Open;

    // Mode 1 reads the buffer's bytes in place; mode 2 appends every write
    // to the buffer.
    virtual bool Open(ByteBuffer& buffer, std::uint32_t mode);
    // Modes 1 and 5: reads the buffer's bytes in place.
    virtual bool OpenRead(const ByteBuffer& buffer, std::uint32_t mode);
    // Mode 1 reads the memory in place (false for null); mode 2 empties the
    // stream's own buffer and writes into it. False while already reading.
    virtual bool Open(const void* data, std::uint32_t size, std::uint32_t mode);

    // The start of the bytes read or written; null when there are none.
    const std::uint8_t* Data() const;
    // The next byte to read; null in mode 2 or without data.
    const std::uint8_t* CurrentData() const;
    // A copy of the bytes read or written.
    ByteBuffer ToBuffer() const;

private:
    bool OpenReading(const void* data, std::uint32_t size, std::uint32_t mode);
    const ByteBuffer& WriteTarget() const;

    const std::uint8_t* readData_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
    ByteBuffer writeBuffer_;
    ByteBuffer* outsideBuffer_ = nullptr;
};

} // namespace NRV::IO
