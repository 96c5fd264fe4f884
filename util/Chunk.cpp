/*
 * Reads, writes and builds tagged records in one layout: a U16 type, a U32 length, then the
 * payload. Read sizes each payload piece by the stream's ReadAllowance, so it allocates in step
 * with the data that arrives. Write, AppendTo and ToBuffer emit the same three parts in the same
 * order, and OpenReader lends the payload to a memory stream in place.
 */
#include "util/Chunk.h"

#include "util/IIOStream.h"
#include "util/MemoryStream.h"

#include <limits>

namespace NRV::IO {

bool Chunk::Read(IIOStream& stream) {
    payload_.Clear();
    type_ = stream.ReadU16();
    std::uint32_t length = stream.ReadU32();
    if (stream.EndOfData()) {
        return false;
    }
    // Grow the payload only by what the stream can back, piece by piece, so
    // a corrupt length cannot allocate more than the data holds.
    while (payload_.Size() < length) {
        std::uint32_t have = payload_.Size();
        auto piece = std::uint32_t(stream.ReadAllowance(length - have));
        // A refused allocation leaves the size short, which the next check catches; the bytes read
        // so far are kept.
        payload_.Resize(have + piece);
        if (payload_.Size() != have + piece) {
            break;
        }
        std::uint32_t got = stream.ReadBlock(payload_.Data() + have, piece);
        // Drops whatever part of the piece the stream left unfilled.
        payload_.Truncate(piece - got);
        if (got < piece) {
            break;
        }
    }
    return true;
}

bool Chunk::Write(IIOStream& stream) const {
    std::uint32_t written = stream.WriteU16(type_);
    written += stream.WriteU32(payload_.Size());
    if (!payload_.Empty()) {
        written += stream.WriteBlock(payload_.Data(), payload_.Size());
    }
    // Compared in 64 bits so that a payload near 4 GiB cannot wrap the expected count.
    return written == 6 + std::uint64_t(payload_.Size());
}

ByteBuffer Chunk::ToBuffer() const {
    ByteBuffer buffer;
    AppendTo(buffer);
    return buffer;
}

void Chunk::AppendTo(ByteBuffer& buffer) const {
    std::uint64_t total = buffer.Size() + 6 + std::uint64_t(payload_.Size());
    if (total <= std::numeric_limits<std::uint32_t>::max()) {
        buffer.Reserve(std::uint32_t(total));
    }
    buffer.AppendU16(type_);
    buffer.AppendU32(payload_.Size());
    buffer.Append(payload_);
}

bool Chunk::OpenReader(MemoryStream& stream) const {
    return stream.OpenRead(payload_, STREAM_READ);
}

} // namespace NRV::IO
