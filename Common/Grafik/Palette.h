#pragma once

// The colour table of a paletted picture: a number of entries of three bytes
// each, red, green, blue. Entries start black. Reads outside the entries
// report through the debug output and give 0; writes outside them report and
// do nothing.
//
// Palette files: Load reads one ignored byte, the byte 8, the 32-bit count
// 768 and 768 bytes of entries (always 256 entries); LoadPAL reads the 768
// bytes without that header; Save writes the bytes 4 and 8, the count 768
// and 256 entries (entries beyond the palette's own are written as 0).

#include <cstdint>
#include <string>
#include <vector>

namespace NRV::IO {
class IIOStream;
}

namespace NRV::Graphic {

class Palette {
public:
    Palette() = default;
    // n black entries; a negative n gives an empty palette.
    explicit Palette(int n);

    int EntryCount() const { return static_cast<int>(entries_.size() / 3); }
    std::uint8_t Red(int index) const;
    std::uint8_t Green(int index) const;
    std::uint8_t Blue(int index) const;
    void SetColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // The entry as 0xRRGGBB, black outside the entries, without a message:
    // for pixel loops, where an index past a short palette is data, not a
    // programming error.
    std::uint32_t Rgb(int index) const {
        if (index < 0 || index >= EntryCount()) {
            return 0;
        }
        const std::uint8_t* entry = &entries_[static_cast<std::size_t>(index) * 3];
        return (std::uint32_t{entry[0]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[2];
    }

    // The entries as stored, red, green, blue per entry.
    const std::uint8_t* Entries() const { return entries_.data(); }

    bool Load(const std::string& fileName);
    bool LoadAt(IO::IIOStream& stream);
    bool LoadPAL(const std::string& fileName);
    bool LoadPALAt(IO::IIOStream& stream);
    bool Save(const std::string& fileName) const;
    bool SaveAt(IO::IIOStream& stream) const;

    bool operator==(const Palette& other) const = default;

private:
    std::vector<std::uint8_t> entries_;
};

} // namespace NRV::Graphic
