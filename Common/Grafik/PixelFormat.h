#pragma once

// Pixel-format codes shared by pictures, image files and display modes. The
// numbers are fixed: configuration files and plug-ins exchange them. Codes 0
// and 10 name no format.
//
// Multi-byte pixels are stored little-endian. Sub-byte formats pack their
// palette indices from the most significant bits of each byte down.

#include <cstdint>

namespace NRV::Graphic {

enum PixelFormat : std::int32_t {
    IDF_NONE = 0,
    IDF_PALETTED8 = 1, // palette index, 256 entries
    IDF_A1R5G5B5 = 2,  // bit 15 alpha (1 = opaque)
    IDF_X1R5G5B5 = 3,  // bit 15 ignored
    IDF_R5G6B5 = 4,
    IDF_R8G8B8 = 5,   // bytes blue, green, red
    IDF_X8R8G8B8 = 6, // bytes blue, green, red, ignored
    IDF_A8R8G8B8 = 7, // bytes blue, green, red, alpha
    IDF_A8 = 8,
    IDF_A4R4G4B4 = 9,
    IDF_PALETTED4 = 11, // high nibble first, 16 entries
    IDF_PALETTED1 = 12, // most significant bit first, 2 entries
    IDF_PALETTED2 = 13, // most significant pair first, 4 entries
};

// True for the formats that store an alpha channel: 2, 7, 8 and 9.
bool HasAlpha(std::int32_t format);

// Bits one pixel takes (15 for IDF_X1R5G5B5); 0 for a code that is no format.
int BitsPerPixel(std::int32_t format);

// 1, 2, 4, 8, 15, 16, 24 and 32 bits to their format; anything else to 0.
std::int32_t FormatFromDepth(int bitsPerPixel);

// Bytes one line of `width` pixels needs at least; 0 for no format. Computed
// in 64 bits so that no width can overflow it.
std::int64_t MinBytesPerLine(std::int32_t format, std::int64_t width);

// Palette size a paletted format comes with (256, 16, 4 or 2), else 0.
int PaletteEntriesOf(std::int32_t format);

} // namespace NRV::Graphic
