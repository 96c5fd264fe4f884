#pragma once

// A tagged record, the framing of the level file and other tagged data: a
// 16-bit type, a 32-bit payload length and the payload bytes, little-endian.
//
// Reading trusts the length only as far as the stream backs it: a chunk that
// claims more than the data holds keeps the bytes that are there, and the
// stream reports end of data. Its readers see zeros (typed reads past the
// end of the payload return 0) for whatever is missing.

#include "util/ByteBuffer.h"

#include <cstdint>

namespace NRV::IO {

class IIOStream;
class MemoryStream;

class Chunk {
public:
    Chunk() = default;
    explicit Chunk(std::uint16_t type) : type_(type) {}
    Chunk(std::uint16_t type, ByteBuffer payload) : payload_(std::move(payload)), type_(type) {}

    std::uint16_t Type() const { return type_; }
    void SetType(std::uint16_t type) { type_ = type; }
    ByteBuffer& Payload() { return payload_; }
    const ByteBuffer& Payload() const { return payload_; }

    // False when the header (type and length) could not be read in full.
    // Otherwise true, even when the payload came short (the stream's end of
    // data flag tells).
    bool Read(IIOStream& stream);
    // Type, length and, when there is one, the payload. True when every
    // byte was written.
    bool Write(IIOStream& stream) const;
    // The whole chunk: length + 6 bytes.
    ByteBuffer ToBuffer() const;
    void AppendTo(ByteBuffer& buffer) const;
    // Opens the stream in mode 1 on the payload, in place: the chunk must
    // stay alive and unchanged while the stream reads.
    bool OpenReader(MemoryStream& stream) const;

private:
    ByteBuffer payload_;
    std::uint16_t type_ = 0;
};

} // namespace NRV::IO
