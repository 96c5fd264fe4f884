// The conversion loops of ImageData: one loop per pair of formats, each
// walking the lines through their strides so that padded lines convert
// without a copy.

#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/PixelAccess.h"
#include "platform/DebugOutput.h"

#include <algorithm>

namespace NRV::Graphic {

namespace {

using namespace Pixels;

// The source rectangle after clipping: x and y index the source, while the target is always filled
// from its own corner.
struct Rect {
    int x, y, width, height;
};

// Calls write(sourceLine, sourceX, targetLine, targetX) for every pixel.
template <class Write>
void ForEachPixel(const ImageData& source, ImageData& target, const Rect& rect, Write write) {
    // Source reads are offset by rect.x and rect.y, and target writes start at column and row 0.
    // ConvertInto has already clipped width and height to both pictures.
    for (int y = 0; y < rect.height; ++y) {
        const std::uint8_t* from = source.LineData(rect.y + y);
        std::uint8_t* to = target.LineData(y);
        for (int x = 0; x < rect.width; ++x) {
            write(from, rect.x + x, to, x);
        }
    }
}

// The general rule: with a transparent colour, matching pixels lose their
// alpha (and, unless they come from a 24- or 32-bit source, their colour)
// and all others become opaque; without it, alpha passes through and
// sources without alpha are opaque.
template <class S, class D>
void Convert(const S& source, const ImageData& from, ImageData& to, const Rect& rect, bool useKey,
             std::uint32_t key) {
    // The key is applied only when the target has alpha. For other targets, this template ignores
    // useKey.
    ForEachPixel(from, to, rect, [&](const std::uint8_t* in, int sx, std::uint8_t* out, int tx) {
        Sample s = source.Read(in, sx);
        if constexpr (D::ALPHA) {
            if (useKey) {
                if (Matches<S>(s, key, D::SIXTEEN)) {
                    s = S::WIDE ? Sample{s.r, s.g, s.b, 0} : Sample{0, 0, 0, 0};
                } else {
                    s.a = 255;
                }
            }
        }
        // When the target has alpha and a key is given, alpha becomes 0 or 255. Without a key it
        // passes on as the source gave it.
        D::template Write<S>(out, tx, s);
    });
}

template <std::int32_t SF, std::int32_t DF>
void Convert(const ImageData& from, ImageData& to, const Rect& rect, bool useKey,
             std::uint32_t key) {
    // Sources that are not paletted carry no state, so a default Source is built.
    Convert<Source<SF>, Target<DF>>(Source<SF>{}, from, to, rect, useKey, key);
}

template <std::int32_t SF, std::int32_t DF>
void ConvertPaletted(const ImageData& from, ImageData& to, const Rect& rect, bool useKey,
                     std::uint32_t key) {
    // The palette becomes a table once per call, not once per pixel.
    PaletteTable table(from.Palette());
    Convert<Source<SF>, Target<DF>>(Source<SF>{table}, from, to, rect, useKey, key);
}

// Indices of 1- and 4-bit pictures spread to one byte each, with the
// palette's colours.
void ConvertIndicesTo8(const ImageData& from, ImageData& to, const Rect& rect) {
    std::int32_t format = from.Format();
    ForEachPixel(from, to, rect, [&](const std::uint8_t* in, int sx, std::uint8_t* out, int tx) {
        // The index is read from its bits at sx and stored as a whole byte.
        out[tx] = static_cast<std::uint8_t>(PaletteIndex(format, in, sx));
    });
    // Only as many entries as both palettes hold are copied; any further target entries keep their
    // old colours.
    int entries = std::min(from.Palette().EntryCount(), to.Palette().EntryCount());
    for (int i = 0; i < entries; ++i) {
        std::uint32_t rgb = from.Palette().Rgb(i);
        to.Palette().SetColor(i, static_cast<std::uint8_t>(rgb >> 16),
                              static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
    }
}

// A1R5G5B5 to X1R5G5B5: pixels of the transparent colour become black (the
// blitter's colour key), all others are kept, top bit included.
void ConvertA1ToX1(const ImageData& from, ImageData& to, const Rect& rect, bool useKey,
                   std::uint32_t key) {
    ForEachPixel(from, to, rect, [&](const std::uint8_t* in, int sx, std::uint8_t* out, int tx) {
        std::uint32_t v = Load16(in + 2 * sx);
        bool match =
            useKey && Matches<Source<IDF_A1R5G5B5>>(Source<IDF_A1R5G5B5>{}.Read(in, sx), key, true);
        Store16(out + 2 * tx, match ? 0 : v);
    });
}

// A1R5G5B5 to R5G6B5: transparent pixels (bit 15 clear) and pixels of the
// transparent colour become black, the rest keep their colour.
void ConvertA1To565(const ImageData& from, ImageData& to, const Rect& rect, bool useKey,
                    std::uint32_t key) {
    using S = Source<IDF_A1R5G5B5>;
    ForEachPixel(from, to, rect, [&](const std::uint8_t* in, int sx, std::uint8_t* out, int tx) {
        Sample s = S{}.Read(in, sx);
        // For example, 0x03E0 has bit 15 clear and becomes 0 even without a key.
        if (s.a == 0 || (useKey && Matches<S>(s, key, true))) {
            Store16(out + 2 * tx, 0);
        } else {
            Target<IDF_R5G6B5>::Write<S>(out, tx, s);
        }
    });
}

// X1R5G5B5 to X8R8G8B8: the fourth byte stays 0, or with a transparent
// colour marks the pixel: 0 (whole pixel) for a match, 255 for the rest.
void ConvertX1ToX8(const ImageData& from, ImageData& to, const Rect& rect, bool useKey,
                   std::uint32_t key) {
    using S = Source<IDF_X1R5G5B5>;
    ForEachPixel(from, to, rect, [&](const std::uint8_t* in, int sx, std::uint8_t* out, int tx) {
        Sample s = S{}.Read(in, sx);
        // On a match all four bytes are cleared and the pixel is not written through Target.
        std::uint8_t* p = out + 4 * tx;
        if (useKey && Matches<S>(s, key, false)) {
            p[0] = p[1] = p[2] = p[3] = 0;
            return;
        }
        Target<IDF_X8R8G8B8>::Write<S>(out, tx, s);
        p[3] = useKey ? 255 : 0;
    });
}

// An alpha mask into colour formats: A8R8G8B8 is white with the mask as its
// alpha; X1R5G5B5 is white (0x7FFF) and R5G6B5 is 0xF81F where the mask is
// not zero, and 0 where it is.
void ConvertA8ToColour(const ImageData& from, ImageData& to, const Rect& rect) {
    std::int32_t format = to.Format();
    // The target format is fixed for the call, so the branch taken is the same for every pixel.
    ForEachPixel(from, to, rect, [&](const std::uint8_t* in, int sx, std::uint8_t* out, int tx) {
        std::uint8_t alpha = in[sx];
        if (format == IDF_X1R5G5B5) {
            Store16(out + 2 * tx, alpha != 0 ? 0x7FFF : 0);
        } else if (format == IDF_R5G6B5) {
            Store16(out + 2 * tx, alpha != 0 ? 0xF81F : 0);
        } else {
            std::uint8_t* p = out + 4 * tx;
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha;
        }
    });
}

void CopyBytes(const ImageData& from, ImageData& to, const Rect& rect, int bytesPerPixel) {
    for (int y = 0; y < rect.height; ++y) {
        // A plain byte copy from byte rect.x * bytesPerPixel of each source line: with 1-byte
        // pixels and rect.x 10, each line copies from byte 10.
        std::copy_n(from.LineData(rect.y + y) + rect.x * bytesPerPixel, rect.width * bytesPerPixel,
                    to.LineData(y));
    }
}

// Runs the conversion of the pair; false when there is no code for it.
bool Dispatch(const ImageData& from, ImageData& to, const Rect& rect, bool useKey,
              std::uint32_t key) {
    // Each case runs its conversion and returns true through the comma operator. A pair without a
    // case breaks out and returns false.
    std::int32_t target = to.Format();
    switch (from.Format()) {
    case IDF_PALETTED8:
        switch (target) {
        case IDF_A1R5G5B5:
            return ConvertPaletted<IDF_PALETTED8, IDF_A1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_X1R5G5B5:
            return ConvertPaletted<IDF_PALETTED8, IDF_X1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_R5G6B5:
            return ConvertPaletted<IDF_PALETTED8, IDF_R5G6B5>(from, to, rect, useKey, key), true;
        case IDF_R8G8B8:
            return ConvertPaletted<IDF_PALETTED8, IDF_R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_X8R8G8B8:
            return ConvertPaletted<IDF_PALETTED8, IDF_X8R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_A8R8G8B8:
            return ConvertPaletted<IDF_PALETTED8, IDF_A8R8G8B8>(from, to, rect, useKey, key), true;
        }
        break;
    case IDF_A1R5G5B5:
        switch (target) {
        case IDF_A1R5G5B5:
            return Convert<IDF_A1R5G5B5, IDF_A1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_X1R5G5B5:
            return ConvertA1ToX1(from, to, rect, useKey, key), true;
        case IDF_R5G6B5:
            return ConvertA1To565(from, to, rect, useKey, key), true;
        }
        break;
    case IDF_X1R5G5B5:
        switch (target) {
        case IDF_A1R5G5B5:
            return Convert<IDF_X1R5G5B5, IDF_A1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_R5G6B5:
            return Convert<IDF_X1R5G5B5, IDF_R5G6B5>(from, to, rect, useKey, key), true;
        case IDF_R8G8B8:
            return Convert<IDF_X1R5G5B5, IDF_R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_X8R8G8B8:
            return ConvertX1ToX8(from, to, rect, useKey, key), true;
        case IDF_A8R8G8B8:
            return Convert<IDF_X1R5G5B5, IDF_A8R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_A4R4G4B4:
            return Convert<IDF_X1R5G5B5, IDF_A4R4G4B4>(from, to, rect, useKey, key), true;
        }
        break;
    case IDF_R5G6B5:
        switch (target) {
        case IDF_A1R5G5B5:
            return Convert<IDF_R5G6B5, IDF_A1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_X1R5G5B5:
            return Convert<IDF_R5G6B5, IDF_X1R5G5B5>(from, to, rect, useKey, key), true;
        }
        break;
    case IDF_R8G8B8:
        switch (target) {
        case IDF_A1R5G5B5:
            return Convert<IDF_R8G8B8, IDF_A1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_X1R5G5B5:
            return Convert<IDF_R8G8B8, IDF_X1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_R5G6B5:
            return Convert<IDF_R8G8B8, IDF_R5G6B5>(from, to, rect, useKey, key), true;
        case IDF_X8R8G8B8:
            return Convert<IDF_R8G8B8, IDF_X8R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_A8R8G8B8:
            return Convert<IDF_R8G8B8, IDF_A8R8G8B8>(from, to, rect, useKey, key), true;
        }
        break;
    case IDF_X8R8G8B8:
    case IDF_A8R8G8B8:
        // X8R8G8B8 and A8R8G8B8 share this case. X8R8G8B8 gets its own targets first, and its
        // break keeps it from falling into the A8R8G8B8 targets below; X8R8G8B8 to X8R8G8B8, for
        // example, returns false here.
        if (from.Format() == IDF_X8R8G8B8 && target == IDF_A8) {
            return Convert<IDF_X8R8G8B8, IDF_A8>(from, to, rect, useKey, key), true;
        }
        if (from.Format() == IDF_X8R8G8B8) {
            switch (target) {
            case IDF_A1R5G5B5:
                return Convert<IDF_X8R8G8B8, IDF_A1R5G5B5>(from, to, rect, useKey, key), true;
            case IDF_X1R5G5B5:
                return Convert<IDF_X8R8G8B8, IDF_X1R5G5B5>(from, to, rect, useKey, key), true;
            case IDF_R5G6B5:
                return Convert<IDF_X8R8G8B8, IDF_R5G6B5>(from, to, rect, useKey, key), true;
            case IDF_R8G8B8:
                return Convert<IDF_X8R8G8B8, IDF_R8G8B8>(from, to, rect, useKey, key), true;
            case IDF_A8R8G8B8:
                return Convert<IDF_X8R8G8B8, IDF_A8R8G8B8>(from, to, rect, useKey, key), true;
            case IDF_A4R4G4B4:
                return Convert<IDF_X8R8G8B8, IDF_A4R4G4B4>(from, to, rect, useKey, key), true;
            }
            break;
        }
        switch (target) {
        case IDF_A1R5G5B5:
            return Convert<IDF_A8R8G8B8, IDF_A1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_X1R5G5B5:
            return Convert<IDF_A8R8G8B8, IDF_X1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_R5G6B5:
            return Convert<IDF_A8R8G8B8, IDF_R5G6B5>(from, to, rect, useKey, key), true;
        case IDF_R8G8B8:
            return Convert<IDF_A8R8G8B8, IDF_R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_A8R8G8B8:
            return Convert<IDF_A8R8G8B8, IDF_A8R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_A8:
            return Convert<IDF_A8R8G8B8, IDF_A8>(from, to, rect, useKey, key), true;
        case IDF_A4R4G4B4:
            return Convert<IDF_A8R8G8B8, IDF_A4R4G4B4>(from, to, rect, useKey, key), true;
        }
        break;
    case IDF_A8:
        switch (target) {
        case IDF_X1R5G5B5:
        case IDF_R5G6B5:
        case IDF_A8R8G8B8:
            return ConvertA8ToColour(from, to, rect), true;
        // Mask to mask is a straight copy, since both are one byte a pixel.
        case IDF_A8:
            return CopyBytes(from, to, rect, 1), true;
        }
        break;
    // The 1- and 4-bit palette sources have no target with alpha, so the key never changes their
    // pixels.
    case IDF_PALETTED4:
        switch (target) {
        case IDF_PALETTED8:
            return ConvertIndicesTo8(from, to, rect), true;
        case IDF_X1R5G5B5:
            return ConvertPaletted<IDF_PALETTED4, IDF_X1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_R5G6B5:
            return ConvertPaletted<IDF_PALETTED4, IDF_R5G6B5>(from, to, rect, useKey, key), true;
        case IDF_R8G8B8:
            return ConvertPaletted<IDF_PALETTED4, IDF_R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_X8R8G8B8:
            return ConvertPaletted<IDF_PALETTED4, IDF_X8R8G8B8>(from, to, rect, useKey, key), true;
        }
        break;
    case IDF_PALETTED1:
        switch (target) {
        case IDF_PALETTED8:
            return ConvertIndicesTo8(from, to, rect), true;
        case IDF_X1R5G5B5:
            return ConvertPaletted<IDF_PALETTED1, IDF_X1R5G5B5>(from, to, rect, useKey, key), true;
        case IDF_R5G6B5:
            return ConvertPaletted<IDF_PALETTED1, IDF_R5G6B5>(from, to, rect, useKey, key), true;
        case IDF_R8G8B8:
            return ConvertPaletted<IDF_PALETTED1, IDF_R8G8B8>(from, to, rect, useKey, key), true;
        case IDF_X8R8G8B8:
            return ConvertPaletted<IDF_PALETTED1, IDF_X8R8G8B8>(from, to, rect, useKey, key), true;
        }
        break;
    }
    return false;
}

} // namespace

bool Pixels::HasConversion(std::int32_t from, std::int32_t to) {
    // Rows are indexed by source format, and each lists target formats, filled with zeros to eight
    // entries.
    static constexpr std::int32_t TARGETS[][8] = {
        /* 0 */ {},
        /* 1 */ {2, 3, 4, 5, 6, 7},
        /* 2 */ {2, 3, 4},
        /* 3 */ {2, 4, 5, 6, 7, 9},
        /* 4 */ {2, 3},
        /* 5 */ {2, 3, 4, 6, 7},
        /* 6 */ {2, 3, 4, 5, 7, 8, 9},
        /* 7 */ {2, 3, 4, 5, 7, 8, 9},
        /* 8 */ {3, 4, 7, 8},
        /* 9 */ {},
        /* 10 */ {},
        /* 11 */ {1, 3, 4, 5, 6},
        /* 12 */ {1, 3, 4, 5, 6},
    };
    // from is bounded before it indexes TARGETS, so no value outside its rows reaches the lookup.
    if (from < 0 || from > IDF_PALETTED1 || to <= IDF_NONE) {
        return false;
    }
    for (std::int32_t target : TARGETS[from]) {
        if (target == to) {
            return true;
        }
    }
    return false;
}

bool ImageData::ConvertInto(ImageData* target, bool useTransparentColor,
                            std::uint32_t transparentColor, int sourceX, int sourceY, int width,
                            int height) const {
    // A target without pixel memory fails. A source without pixel memory only empties the
    // rectangle below.
    if (target == nullptr || target->Data() == nullptr) {
        DebugPrint("ImageData::ConvertInto no targetdata");
        return false;
    }
    // The same format is copied byte for byte unless a key is asked for on a format with alpha. On
    // a format without alpha, the key is then ignored.
    bool sameCopy = target->Format() == format_ && (!useTransparentColor || !HasAlpha(format_));
    // Zero width or height stands for the whole source side.
    if (width == 0) {
        width = width_;
    }
    if (height == 0) {
        height = height_;
    }
    if (sourceX < 0 || sourceY < 0 || width < 0 || height < 0) {
        DebugPrint("ImageData::ConvertInto rectangle %d,%d %dx%d outside the image", sourceX,
                   sourceY, width, height);
        return false;
    }
    // Clipped to what remains of the source and to the target's size, never below 0. Source 100
    // wide, sourceX 90, width 0 and target 64 wide: min(100, 10, 64) gives 10 columns. A sourceX
    // past the width gives 0 columns and still succeeds.
    Rect rect{sourceX, sourceY, std::max(0, std::min({width, width_ - sourceX, target->Width()})),
              std::max(0, std::min({height, height_ - sourceY, target->Height()}))};
    if (data_ == nullptr) {
        rect.width = rect.height = 0;
    }
    if (sameCopy) {
        CopyRectInto(*target, rect.x, rect.y, rect.width, rect.height);
        return true;
    }
    // Only the low 24 bits of the key reach the conversions, so any top byte in transparentColor
    // is ignored.
    if (!Dispatch(*this, *target, rect, useTransparentColor, transparentColor & 0xFFFFFF)) {
        DebugPrint("ImageData::ConvertInto missing conversion code from %d to %d", format_,
                   target->Format());
        return false;
    }
    return true;
}

} // namespace NRV::Graphic
