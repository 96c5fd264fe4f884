/*
 * Reads and writes Windows bitmaps in memory; LoadSet and Save only wrap Decode and Encode in the
 * codec's file helpers. Decode moves one ByteReader forward through the info header, the palette
 * and the pixels, in that order, so each step starts where the previous one stopped. Every size is
 * checked against the codec limits and the bytes left before the picture is allocated. A LineOrder
 * then maps file lines to picture lines for both the plain and the run-length readers. Encode
 * writes the headers with two placeholders and fills them in once the total size is known.
 */
#include "Common/Grafik/CFormatBMP.h"

#include "Common/Grafik/CodecSupport.h"
#include "Common/Grafik/ImageCodec.h"
#include "Common/Grafik/PixelAccess.h"
#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstring>

namespace NRV::Graphic {

namespace {

using Codec::ByteReader;

// Compression codes from the info header that Decode tells apart; any other code is read as
// uncompressed lines.
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;

// Only the info-header fields Decode acts on; a negative height marks a picture stored top line
// first.
struct InfoHeader {
    std::int32_t width;
    std::int32_t height;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t coloursUsed;
};

// Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
std::int64_t PaddedLine(std::int64_t bytes) {
    return (bytes + 3) & ~std::int64_t{3};
}

// Maps the n-th line of the file to the picture's line.
struct LineOrder {
    int height;
    bool bottomUp;
    int operator()(int n) const { return bottomUp ? height - 1 - n : n; }
};

// For a 5-pixel-wide 24-bit picture, used is 15 and padded is 16, so 3 lines need 16 * 2 + 15 = 47
// bytes.
bool ReadPlainLines(ByteReader& in, ImageData& image, const LineOrder& order) {
    std::int64_t used = image.MinimumBytesPerLine();
    std::int64_t padded = PaddedLine(used);
    // The last line's padding may be missing; its pixels may not.
    if (static_cast<std::int64_t>(in.Remaining()) < padded * (image.Height() - 1) + used) {
        DebugPrint("CFormatBMP::Load Pixel data too short for %d x %d", image.Width(),
                   image.Height());
        return false;
    }
    // The line length and the padding to skip after each line are passed, so the buffer's own
    // stride does not matter.
    Codec::ReadLines(in, image, order.bottomUp, static_cast<std::size_t>(used),
                     static_cast<std::size_t>(padded - used));
    return true;
}

// RLE8 and RLE4 as Windows defines them. Pixels that would land outside the
// picture are dropped; data that ends before the end-of-picture code fails.
bool ReadRunLengthLines(ByteReader& in, ImageData& image, const LineOrder& order, bool fourBit) {
    // x and n are the cursor in file order (n counts file lines), and order(n) turns n into a
    // picture line only when a pixel is written.
    std::int32_t format = image.Format();
    int x = 0;
    int n = 0;
    // x advances even for dropped pixels, so a delta or a run past the right edge keeps the later
    // pixels in place.
    auto put = [&](std::uint32_t index) {
        if (x < image.Width() && n < image.Height()) {
            Pixels::SetPaletteIndex(format, image.LineData(order(n)), x, index);
        }
        ++x;
    };
    while (true) {
        if (in.Remaining() < 2) {
            DebugPrint("CFormatBMP::Load RLE data ends before the end of the picture");
            return false;
        }
        // Encoded run: count pixels of one value. In 4-bit mode the two nibbles alternate, high
        // first, so count 3 and value 0x3A give 3, A, 3.
        std::uint8_t count = in.U8();
        std::uint8_t value = in.U8();
        if (count > 0) {
            for (int i = 0; i < count && x < image.Width(); ++i) {
                put(fourBit ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            }
            continue;
        }
        // A zero count is an escape: 0 ends the line, 1 ends the picture, 2 is a delta, and 3 or
        // more is a literal run of that many pixels.
        if (value == 0) {
            x = 0;
            ++n;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (in.Remaining() < 2) {
                DebugPrint("CFormatBMP::Load RLE data ends before the end of the picture");
                return false;
            }
            // Delta: right by the first byte, then down by the second. n may pass the height here;
            // the check at the end of the loop handles that.
            x += in.U8();
            n += in.U8();
        } else {
            // Literal runs are padded to an even byte count: 5 pixels at 4 bits take 3 bytes plus
            // 1 padding byte, and 3 pixels at 8 bits take 3 plus 1.
            std::size_t bytes = fourBit ? (value + 1u) / 2 : value;
            std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (in.Remaining() < bytes) {
                DebugPrint("CFormatBMP::Load RLE data ends before the end of the picture");
                return false;
            }
            const std::uint8_t* literal = in.Current();
            for (int i = 0; i < value && x < image.Width(); ++i) {
                std::uint8_t byte = literal[fourBit ? i / 2 : i];
                put(fourBit ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
            }
            // The padding byte may be missing at the very end of the data, so the skip is capped
            // at what remains.
            in.Skip(std::min(padded, in.Remaining()));
        }
        // This check also ends the read after an end-of-line or delta that leaves the last line,
        // even if no end-of-picture code follows.
        if (n >= image.Height()) {
            // Every further pixel would lie past the picture's end.
            return true;
        }
    }
}

} // namespace

// Reads only the first two bytes of the file; a file shorter than that is not a bitmap.
bool CFormatBMP::IsFileOfType(const std::string& fileName) {
    std::uint8_t magic[2] = {};
    return Codec::ReadHead(fileName, magic, 2) && magic[0] == 'B' && magic[1] == 'M';
}

bool CFormatBMP::IsHeadOfType(const std::string&, const std::uint8_t* head, std::size_t size) {
    return size >= 2 && head[0] == 'B' && head[1] == 'M';
}

bool CFormatBMP::CanSave(const ImageData* image) {
    // Exactly the formats Decode can produce except R5G6B5, which Decode only uses as a step
    // before converting it.
    return Codec::HasFormatOf(image, {IDF_PALETTED8, IDF_X1R5G5B5, IDF_R8G8B8, IDF_X8R8G8B8,
                                      IDF_PALETTED4, IDF_PALETTED1});
}

std::unique_ptr<ImageSet> CFormatBMP::LoadSet(const std::string& fileName) {
    return Codec::DecodeFile(fileName, &Decode);
}

// The 14-byte file header, including its pixel offset, is skipped. The pixels are taken to follow
// the palette or the colour masks directly.
std::unique_ptr<ImageSet> CFormatBMP::Decode(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    in.Skip(14);
    InfoHeader header{};
    in.U32(); // header size: always taken as 40
    header.width = in.I32();
    header.height = in.I32();
    in.U16(); // planes
    header.bitCount = in.U16();
    header.compression = in.U32();
    in.Skip(12); // image size, resolutions
    header.coloursUsed = in.U32();
    in.U32(); // important colours
    // One check covers every header read above, so a file cut short anywhere in the header fails
    // here.
    if (!in.Good()) {
        DebugPrint("CFormatBMP::Load File too short for its headers (%zu bytes)", size);
        return nullptr;
    }

    std::int32_t format = IDF_NONE;
    // Only bit counts that map to a pixel format go on; 0, 2, 48 and the like are refused.
    switch (header.bitCount) {
    case 1:
        format = IDF_PALETTED1;
        break;
    case 4:
        format = IDF_PALETTED4;
        break;
    case 8:
        format = IDF_PALETTED8;
        break;
    case 16:
        format = IDF_X1R5G5B5;
        break;
    case 24:
        format = IDF_R8G8B8;
        break;
    case 32:
        format = IDF_X8R8G8B8;
        break;
    default:
        DebugPrint("CFormatBMP::Load  biBitCount %d not supported yet.\n", header.bitCount);
        return nullptr;
    }

    // Widened to 64 bits before negating, so a stored height of INT32_MIN gives no overflow and is
    // then refused by the size check.
    std::int64_t height = header.height < 0 ? -std::int64_t{header.height} : header.height;
    if (!Codec::AcceptableSize("CFormatBMP::Load", header.width, height, format)) {
        return nullptr;
    }
    // The compression code must match the depth; an RLE8 code on a 4-bit file reads plain lines.
    bool runLength = (format == IDF_PALETTED8 && header.compression == BI_RLE8) ||
                     (format == IDF_PALETTED4 && header.compression == BI_RLE4);
    // A pair of bytes stores at most 255 pixels. Deltas could skip more,
    // but a file that relies on them to cover a picture far larger than
    // itself is refused rather than trusted with the memory.
    std::int64_t paletteBytes =
        header.bitCount <= 8
            ? 4 * std::int64_t{header.coloursUsed == 0 ? 1u << header.bitCount : header.coloursUsed}
            : 0;
    // Bytes left for pixels after the palette. This can be negative when the stated palette is
    // longer than the file, and then any RLE picture is refused.
    std::int64_t dataBytes = static_cast<std::int64_t>(in.Remaining()) - paletteBytes;
    // For example, a 1000 x 1000 RLE picture needs at least 7813 data bytes, since 128 * 7813 =
    // 1000064.
    if (runLength && std::int64_t{header.width} * height > 128 * dataBytes) {
        DebugPrint("CFormatBMP::Load RLE data too short for %d x %lld", header.width,
                   static_cast<long long>(height));
        return nullptr;
    }

    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(header.width, static_cast<int>(height), format, 0)) {
        return nullptr;
    }
    // A positive stored height means the bottom line comes first in the file.
    LineOrder order{image->Height(), header.height >= 0};

    // With no colour count, the full palette of the depth is read: at 4 bits that is 16 entries,
    // or 64 bytes. A count above that maximum is refused.
    if (header.bitCount <= 8) {
        std::uint32_t maximum = 1u << header.bitCount;
        std::uint32_t entries = header.coloursUsed == 0 ? maximum : header.coloursUsed;
        if (entries > maximum || in.Remaining() < std::size_t{entries} * 4) {
            DebugPrint("CFormatBMP::Load Palette of %u entries not readable", entries);
            return nullptr;
        }
        for (std::uint32_t i = 0; i < entries; ++i) {
            std::uint8_t bgrx[4];
            in.Read(bgrx, 4);
            // Entries are stored blue, green, red, then a spare byte, so they are passed to
            // SetColor in reverse.
            image->Palette().SetColor(static_cast<int>(i), bgrx[2], bgrx[1], bgrx[0]);
        }
        bool ok = runLength ? ReadRunLengthLines(in, *image, order, format == IDF_PALETTED4)
                            : ReadPlainLines(in, *image, order);
        return ok ? ImageSet::Single(std::move(image)) : nullptr;
    }

    // Only the red mask is examined; the green and blue masks are read and discarded. A red mask
    // of 0xF800 means 5-6-5 pixels, and any other mask reads as 5-5-5.
    if (header.bitCount == 16 && header.compression == BI_BITFIELDS) {
        std::uint32_t redMask = in.U32();
        in.U32();
        in.U32();
        if (!in.Good()) {
            DebugPrint("CFormatBMP::Load Colour masks missing");
            return nullptr;
        }
        if (redMask == 0xF800) {
            // The image is created again in IDF_R5G6B5 so the raw lines land in their true layout,
            // and then it is converted to the format all 16-bit loads give.
            if (!image->CreateData(header.width, static_cast<int>(height), IDF_R5G6B5, 0) ||
                !ReadPlainLines(in, *image, order) || !image->ConvertSelfTo(IDF_X1R5G5B5)) {
                return nullptr;
            }
            return ImageSet::Single(std::move(image));
        }
    }
    // 24- and 32-bit files and 16-bit files without a 5-6-5 mask are read as stored.
    if (!ReadPlainLines(in, *image, order)) {
        return nullptr;
    }
    return ImageSet::Single(std::move(image));
}

// The mask is ignored, since the written formats have no alpha; a null image makes the encode
// callback fail.
bool CFormatBMP::Save(const std::string& fileName, const ImageData* image, const ImageData*) {
    return Codec::EncodeFile(fileName, [image](std::vector<std::uint8_t>& bytes) {
        return image != nullptr && Encode(*image, bytes);
    });
}

// CanSave is not static, so a local instance is used to ask it.
bool CFormatBMP::Encode(const ImageData& image, std::vector<std::uint8_t>& out) {
    CFormatBMP format;
    if (!format.CanSave(&image) || image.Data() == nullptr) {
        return false;
    }
    int bits = Codec::StoredBits(image.Format());
    // A reader takes a colour count of 0 to mean the full palette of the
    // depth, so exactly that many entries are written, padded with black.
    std::uint32_t entries = bits <= 8 ? (1u << bits) : 0;
    // 54 is the 14-byte file header plus the 40-byte info header; an 8-bit picture has 256
    // entries, so its pixels start at 54 + 1024 = 1078.
    std::uint32_t dataOffset = 54 + 4 * entries;
    std::size_t used = static_cast<std::size_t>(image.MinimumBytesPerLine());
    std::size_t padded = static_cast<std::size_t>(PaddedLine(image.MinimumBytesPerLine()));

    out.clear();
    out.reserve(dataOffset + padded * static_cast<std::size_t>(image.Height()));
    Codec::ByteWriter w(out);
    // 0x4D42 stored low byte first is 'B' then 'M'.
    w.U16(0x4D42);
    w.U32(0); // file size, filled in below
    w.U32(0);
    w.U32(0); // data offset, filled in below
    w.U32(40);
    w.U32(static_cast<std::uint32_t>(image.Width()));
    // A positive height declares bottom-up lines, which is the order WriteLines is told to use
    // below.
    w.U32(static_cast<std::uint32_t>(image.Height()));
    w.U16(1);
    w.U16(static_cast<std::uint32_t>(bits));
    // Compression (0, uncompressed), image size, both resolutions, colours used and important
    // colours are all 0: six 4-byte fields.
    w.Zeros(24);
    Codec::WritePaletteBgr(w, image.Palette(), static_cast<int>(entries), true);
    Codec::WriteLines(w, image, true, used, padded - used);
    auto fileSize = static_cast<std::uint32_t>(out.size());
    // The file size and pixel offset go into the placeholders at bytes 2 and 10.
    std::memcpy(&out[2], &fileSize, 4);
    std::memcpy(&out[10], &dataOffset, 4);
    return true;
}

} // namespace NRV::Graphic
