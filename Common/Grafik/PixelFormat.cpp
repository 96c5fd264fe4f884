/*
 * Answers questions about the fixed pixel-format codes, each by a switch or comparison: alpha, bit
 * depth, palette size, minimum line length, and the format for a bare bit depth. Any code these
 * switches do not list gives 0, which is also IDF_NONE, so MinBytesPerLine gives 0 bytes for it.
 */
#include "Common/Grafik/PixelFormat.h"

namespace NRV::Graphic {

bool HasAlpha(std::int32_t format) {
    return format == IDF_A1R5G5B5 || format == IDF_A8R8G8B8 || format == IDF_A8 ||
           format == IDF_A4R4G4B4;
}

int BitsPerPixel(std::int32_t format) {
    switch (format) {
    case IDF_PALETTED8:
    case IDF_A8:
        return 8;
    case IDF_A1R5G5B5:
    case IDF_R5G6B5:
    case IDF_A4R4G4B4:
        return 16;
    case IDF_X1R5G5B5:
        // 15 counts only the bits used; the pixel still takes two bytes, which MinBytesPerLine
        // accounts for.
        return 15;
    case IDF_R8G8B8:
        return 24;
    case IDF_X8R8G8B8:
    case IDF_A8R8G8B8:
        return 32;
    case IDF_PALETTED4:
        return 4;
    case IDF_PALETTED1:
        return 1;
    case IDF_PALETTED2:
        return 2;
    default:
        return 0;
    }
}

std::int32_t FormatFromDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return IDF_PALETTED1;
    case 2:
        return IDF_PALETTED2;
    case 4:
        return IDF_PALETTED4;
    case 8:
        return IDF_PALETTED8;
    case 15:
        return IDF_X1R5G5B5;
    case 16:
        // Each depth maps to its layout without alpha, so this is no inverse of BitsPerPixel.
        // IDF_A8 comes back as IDF_PALETTED8, and IDF_A8R8G8B8 as IDF_X8R8G8B8.
        return IDF_R5G6B5;
    case 24:
        return IDF_R8G8B8;
    case 32:
        return IDF_X8R8G8B8;
    default:
        return IDF_NONE;
    }
}

std::int64_t MinBytesPerLine(std::int32_t format, std::int64_t width) {
    int bits = BitsPerPixel(format);
    if (bits == 15) {
        bits = 16;
    }
    // Rounds up to whole bytes. Five pixels of IDF_PALETTED1 take (5 + 7) / 8 = 1 byte, and five
    // of IDF_PALETTED4 take (20 + 7) / 8 = 3 bytes.
    return (width * bits + 7) / 8;
}

int PaletteEntriesOf(std::int32_t format) {
    switch (format) {
    case IDF_PALETTED8:
        return 256;
    case IDF_PALETTED4:
        return 16;
    case IDF_PALETTED2:
        return 4;
    case IDF_PALETTED1:
        return 2;
    default:
        return 0;
    }
}

} // namespace NRV::Graphic
