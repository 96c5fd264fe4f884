#pragma once

// Bounded reads for the table database file: every count and length is
// checked against the bytes the stream still holds before anything is
// allocated, so a damaged or hostile file can never make the reader reserve
// more than the file itself backs.

#include <cstdint>
#include <string>

namespace NRV::IO {
class IIOStream;
}

namespace NRV::Database {

class TableReader {
public:
    explicit TableReader(IO::IIOStream& stream) : stream_(stream) {}

    // Bytes between the position and the end; 0 when the stream cannot tell.
    std::uint64_t Remaining() const;
    // False at the end of the data.
    bool ReadU32(std::uint32_t& value);
    // A 32-bit length and that many characters; false when the data is
    // shorter than the length says.
    bool ReadText(std::string& text);
    // Whether count items of at least itemBytes each can still follow.
    bool CanHold(std::uint64_t count, std::uint64_t itemBytes) const;

private:
    IO::IIOStream& stream_;
};

} // namespace NRV::Database
