/*
 * Implements the checked accessors of the palette. Entries are stored flat as red, green and blue
 * bytes, so entry i starts at byte 3i. Each accessor first reports an empty palette, then an index
 * outside the entries, and only then touches the vector.
 */
#include "Common/Grafik/Palette.h"

#include "platform/DebugOutput.h"

namespace NRV::Graphic {

Palette::Palette(int n) {
    if (n > 0) {
        // The multiply is done in size_t, so a large n is not multiplied in int; an n of 0 or less
        // leaves the vector empty.
        entries_.assign(static_cast<std::size_t>(n) * 3, 0);
    }
}

std::uint8_t Palette::Red(int index) const {
    // An empty palette is reported with its own message. EntryCount would be 0 then, so the range
    // check alone would also reject every index.
    if (entries_.empty()) {
        DebugPrint("Fehler: Palette.GetRed Keine Palette da.");
        return 0;
    }
    if (index < 0 || index >= EntryCount()) {
        DebugPrint("Palette::Red Index out of bounds (%d > %d)", index, EntryCount());
        return 0;
    }
    // Entry 2 has red at byte 6, green at byte 7 and blue at byte 8.
    return entries_[static_cast<std::size_t>(index) * 3];
}

std::uint8_t Palette::Green(int index) const {
    if (entries_.empty()) {
        DebugPrint("Fehler: Palette.GetGreen Keine Palette da.");
        return 0;
    }
    if (index < 0 || index >= EntryCount()) {
        DebugPrint("Palette::Green Index out of bounds (%d > %d)", index, EntryCount());
        return 0;
    }
    return entries_[static_cast<std::size_t>(index) * 3 + 1];
}

std::uint8_t Palette::Blue(int index) const {
    if (entries_.empty()) {
        DebugPrint("Fehler: Palette.GetBlue Keine Palette da.");
        return 0;
    }
    if (index < 0 || index >= EntryCount()) {
        DebugPrint("Palette::Blue Index out of bounds (%d > %d)", index, EntryCount());
        return 0;
    }
    return entries_[static_cast<std::size_t>(index) * 3 + 2];
}

void Palette::SetColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (entries_.empty()) {
        DebugPrint("Fehler: Palette.SetColor Keine Palette da.");
        return;
    }
    if (index < 0 || index >= EntryCount()) {
        DebugPrint("Palette::SetColor Index out of bounds (%d>%d)\n", index, EntryCount());
        return;
    }
    // The three bytes are overwritten in place; the size of the palette never changes here.
    std::uint8_t* entry = &entries_[static_cast<std::size_t>(index) * 3];
    entry[0] = red;
    entry[1] = green;
    entry[2] = blue;
}

} // namespace NRV::Graphic
