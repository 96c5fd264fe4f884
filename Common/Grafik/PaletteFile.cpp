// Palette files, kept apart from the in-memory palette so that pictures can
// be used without the stream library's file side.

#include "Common/Grafik/Palette.h"
#include "platform/DebugOutput.h"
#include "util/FileStream.h"
#include "util/IIOStream.h"

#include <algorithm>

namespace NRV::Graphic {

namespace {

// The bytes of a full palette of 256 entries at three bytes each. It is also the count the file
// header must carry.
constexpr std::uint32_t PALETTE_FILE_BYTES = 768;

} // namespace

bool Palette::Load(const std::string& fileName) {
    IO::FileStream file;
    if (!file.Open(fileName, IO::STREAM_READ)) {
        DebugPrint("Fehler: Palette.Load Could'nt load %s.", fileName.c_str());
        return false;
    }
    // The stream is handed to LoadAt, which does all the parsing, so Load and LoadAt accept the
    // same bytes.
    return LoadAt(file);
}

bool Palette::LoadAt(IO::IIOStream& stream) {
    std::uint8_t header[6] = {};
    if (stream.ReadBlock(header, sizeof(header)) != sizeof(header)) {
        DebugPrint("Fehler: Palette.LoadAt Could'nt load Palette.");
        return false;
    }
    // Bytes 2 to 5 are the count, little-endian, and byte 0 is never checked. For example, the
    // bytes 00 03 00 00 give 0x300 = 768.
    std::uint32_t count = header[2] | (header[3] << 8) | (header[4] << 16) |
                          (static_cast<std::uint32_t>(header[5]) << 24);
    // A header of any other form is rejected before any entry is read, and the palette keeps its
    // old entries.
    if (header[1] != 8 || count != PALETTE_FILE_BYTES) {
        DebugPrint("Fehler: Palette.Load Wrong Paletteformat.");
        return false;
    }
    // The stream now stands right after the six header bytes, so the entries follow directly.
    return LoadPALAt(stream);
}

bool Palette::LoadPAL(const std::string& fileName) {
    IO::FileStream file;
    if (!file.Open(fileName, IO::STREAM_READ)) {
        DebugPrint("Fehler: Palette.LoadPAL Could'nt load %s.", fileName.c_str());
        return false;
    }
    return LoadPALAt(file);
}

bool Palette::LoadPALAt(IO::IIOStream& stream) {
    // The entries are read into a temporary, so a short read leaves the current entries untouched.
    // On success the palette always has 256 entries, whatever its size before.
    std::vector<std::uint8_t> entries(PALETTE_FILE_BYTES);
    if (stream.ReadBlock(entries.data(), PALETTE_FILE_BYTES) != PALETTE_FILE_BYTES) {
        DebugPrint("Fehler: Palette.LoadPALAt Could'nt load Palette.");
        return false;
    }
    entries_ = std::move(entries);
    return true;
}

bool Palette::Save(const std::string& fileName) const {
    IO::FileStream file;
    if (!file.Open(fileName, IO::STREAM_WRITE)) {
        DebugPrint("Fehler: Palette.Save Could'nt save %s.", fileName.c_str());
        return false;
    }
    return SaveAt(file);
}

bool Palette::SaveAt(IO::IIOStream& stream) const {
    // The header bytes 4 and 8 are followed by the count 768 as the little-endian bytes 00 03 00
    // 00.
    std::vector<std::uint8_t> bytes = {4, 8, 0x00, 0x03, 0x00, 0x00};
    bytes.resize(bytes.size() + PALETTE_FILE_BYTES, 0);
    // A shorter palette is padded with zeros and a longer one is cut at 768 bytes. For example, 16
    // entries copy 48 bytes and leave 720 zero bytes.
    std::size_t own = std::min<std::size_t>(entries_.size(), PALETTE_FILE_BYTES);
    std::copy_n(entries_.begin(), own, bytes.begin() + 6);
    // The file is 774 bytes, written as one block; any shorter write counts as failure.
    auto size = static_cast<std::uint32_t>(bytes.size());
    if (stream.WriteBlock(bytes.data(), size) != size) {
        DebugPrint("Fehler: Palette.SaveAt Could'nt save Palette.");
        return false;
    }
    return true;
}

} // namespace NRV::Graphic
