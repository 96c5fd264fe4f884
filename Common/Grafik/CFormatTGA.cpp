/*
 * Decodes TGA bytes into one picture and encodes pictures as uncompressed TGA. Decode reads the
 * 18-byte header and maps the pixel depth to a format. It checks the colour map, the sides and the
 * byte count before CreateData allocates anything. It then builds the palette and fills the lines
 * through ReadRunLength or Codec::ReadLines. Encode checks the format and the sides, can merge a
 * mask into a fourth byte, and writes the header, the palette and the lines bottom first. LoadSet
 * and Save only wrap Decode and Encode in Codec's whole-file read and write.
 */
#include "Common/Grafik/CFormatTGA.h"

#include "Common/Grafik/CodecSupport.h"
#include "Common/Grafik/ImageCodec.h"
#include "platform/DebugOutput.h"

#include <cstring>

namespace NRV::Graphic {

namespace {

// A Truevision footer is two 4-byte offsets followed by the signature, so the signature starts at
// byte 8 of the file's last 26 bytes.
constexpr std::size_t FOOTER_BYTES = 26;
constexpr char SIGNATURE[] = "TRUEVISION-XFILE";

// The header fields in file order. Decode reads the two origin fields between mapEntryBits and
// width and discards them.
struct Header {
    std::uint8_t idLength;
    std::uint8_t colourMapType;
    std::uint8_t imageType;
    std::uint16_t mapFirst;
    std::uint16_t mapLength;
    std::uint8_t mapEntryBits;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t depth;
    std::uint8_t descriptor;
};

// In the TGA layout, types 9, 10 and 11 are the run-length forms of the colour-mapped, true-colour
// and grey types 1, 2 and 3.
bool IsRunLength(std::uint8_t imageType) {
    return imageType == 9 || imageType == 10 || imageType == 11;
}

// Reads packets until every pixel is stored; a packet that runs past the
// last pixel is cut there.
bool ReadRunLength(Codec::ByteReader& in, ImageData& image, bool topFirst, int bytesPerPixel) {
    // The count is 64-bit because two sides of up to 65535 overflow an int when multiplied.
    std::int64_t total = std::int64_t{image.Width()} * image.Height();
    std::int64_t stored = 0;
    int x = 0;
    int n = 0;
    auto line = [&]() { return image.LineData(topFirst ? n : image.Height() - 1 - n); };
    std::uint8_t* out = line();
    // Wraps to the next line at the width, so one packet may cross line ends.
    auto advance = [&]() {
        ++stored;
        if (++x == image.Width()) {
            x = 0;
            ++n;
            out = line();
        }
    };
    while (stored < total) {
        std::uint8_t packet = in.U8();
        // The low seven bits hold count minus 1, so a packet covers 1 to 128 pixels; 0x83 repeats
        // one value 4 times.
        int count = (packet & 0x7F) + 1;
        if (packet & 0x80) {
            // Four bytes fit the widest pixel. Here bytesPerPixel is 1, 3 or 4, because 16-bit
            // run-length data is refused before this is called.
            std::uint8_t value[4] = {};
            in.Read(value, static_cast<std::size_t>(bytesPerPixel));
            for (int i = 0; i < count && stored < total; ++i) {
                std::memcpy(out + x * bytesPerPixel, value,
                            static_cast<std::size_t>(bytesPerPixel));
                advance();
            }
        } else {
            for (int i = 0; i < count && stored < total; ++i) {
                in.Read(out + x * bytesPerPixel, static_cast<std::size_t>(bytesPerPixel));
                advance();
            }
        }
        // ByteReader zero-fills short reads, so running out of data shows only here, once per
        // packet.
        if (!in.Good()) {
            DebugPrint("CFormatTGA::Load RLE data ends after %lld of %lld pixels",
                       static_cast<long long>(stored), static_cast<long long>(total));
            return false;
        }
    }
    return true;
}

} // namespace

bool CFormatTGA::IsFileOfType(const std::string& fileName) {
    // A file that cannot be opened is not claimed, even when its name ends in TGA.
    if (!Codec::CanOpen(fileName)) {
        return false;
    }
    std::uint8_t footer[FOOTER_BYTES] = {};
    if (Codec::ReadTail(fileName, footer, FOOTER_BYTES) &&
        std::memcmp(footer + 8, SIGNATURE, 16) == 0) {
        return true;
    }
    // Files without the footer are recognised by their name alone.
    return Codec::EndsWithNoCase(fileName, "TGA");
}

bool CFormatTGA::CanSave(const ImageData* image) {
    return Codec::HasFormatOf(
        image, {IDF_PALETTED8, IDF_X1R5G5B5, IDF_R8G8B8, IDF_X8R8G8B8, IDF_A8R8G8B8});
}

std::unique_ptr<ImageSet> CFormatTGA::LoadSet(const std::string& fileName) {
    return Codec::DecodeFile(fileName, &Decode);
}

std::unique_ptr<ImageSet> CFormatTGA::Decode(const std::uint8_t* data, std::size_t size) {
    Codec::ByteReader in(data, size);
    Header h{};
    h.idLength = in.U8();
    h.colourMapType = in.U8();
    h.imageType = in.U8();
    h.mapFirst = in.U16();
    h.mapLength = in.U16();
    h.mapEntryBits = in.U8();
    in.U16(); // x origin
    in.U16(); // y origin
    h.width = in.U16();
    h.height = in.U16();
    h.depth = in.U8();
    h.descriptor = in.U8();
    // One check after all the reads is enough, since a short read only zeroes its value and clears
    // Good.
    if (!in.Good()) {
        DebugPrint("CFormatTGA::Load File too short for its header");
        return nullptr;
    }
    // 15-bit pixels take 16 bits in the file and load exactly like 16-bit ones.
    int depth = h.depth == 15 ? 16 : h.depth;
    std::int32_t format = IDF_NONE;
    switch (depth) {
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
        format = IDF_A8R8G8B8;
        break;
    default:
        DebugPrint("CFormatTGA::Load Pixel depth %d not supported", h.depth);
        return nullptr;
    }
    bool runLength = IsRunLength(h.imageType);
    if (runLength && depth == 16) {
        DebugPrint("CFormatTGA::Load Run-length data of depth 16 not supported");
        return nullptr;
    }
    // Checked before anything past the header is read or allocated.
    if (!Codec::AcceptableSize("CFormatTGA::Load", h.width, h.height, format)) {
        return nullptr;
    }
    // The image ID field lies between the header and the colour map and is skipped unread.
    in.Skip(h.idLength);

    // Entry sizes round up: 15 or 16 bits take 2 bytes, 24 take 3, 32 take 4. Without a colour map
    // (type other than 1) the map takes no bytes, whatever the map fields say.
    int mapEntryBytes = (h.mapEntryBits + 7) / 8;
    std::size_t mapBytes = h.colourMapType == 1 ? std::size_t{h.mapLength} * mapEntryBytes : 0;
    // Only an 8-bit picture uses the map as its palette. Its entries must fit the 256 slots and be
    // 24 or 32 bits, since the loop below reads blue, green and red from each. For example, 100
    // entries from 200 are refused.
    if (depth == 8 && h.colourMapType == 1 &&
        (h.mapFirst + h.mapLength > 256 || (h.mapEntryBits != 24 && h.mapEntryBits != 32))) {
        DebugPrint("CFormatTGA::Load Colour map of %d entries from %d, %d bits, not supported",
                   h.mapLength, h.mapFirst, h.mapEntryBits);
        return nullptr;
    }
    // Good also catches an ID field longer than the file.
    if (!in.Good() || in.Remaining() < mapBytes) {
        DebugPrint("CFormatTGA::Load Colour map missing");
        return nullptr;
    }
    // Points into the caller's byte block, which outlives Decode's use of it.
    const std::uint8_t* map = in.Current();
    in.Skip(mapBytes);

    int bytesPerPixel = depth / 8;
    std::int64_t pixels = std::int64_t{h.width} * h.height;
    // Uncompressed data must hold every line in full: 100 x 50 at 24 bits needs 15000 bytes after
    // the map.
    std::int64_t have = static_cast<std::int64_t>(in.Remaining());
    // A packet of at most 5 bytes stores at most 128 pixels.
    if ((runLength && pixels > 128 * have) || (!runLength && pixels * bytesPerPixel > have)) {
        DebugPrint("CFormatTGA::Load Pixel data too short for %d x %d", h.width, h.height);
        return nullptr;
    }

    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(h.width, h.height, format, 0)) {
        return nullptr;
    }
    // Mapped entries fill the slots from mapFirst on. An 8-bit picture without a map gets a
    // 256-step grey ramp.
    if (depth == 8) {
        if (h.colourMapType == 1) {
            for (int i = 0; i < h.mapLength; ++i) {
                const std::uint8_t* bgr = map + i * mapEntryBytes;
                image->Palette().SetColor(h.mapFirst + i, bgr[2], bgr[1], bgr[0]);
            }
        } else {
            for (int i = 0; i < 256; ++i) {
                auto grey = static_cast<std::uint8_t>(i);
                image->Palette().SetColor(i, grey, grey, grey);
            }
        }
    }
    // Bit 5 of the descriptor set means the first stored line is the top one; ReadLines takes the
    // opposite, bottomUp.
    bool topFirst = (h.descriptor & 0x20) != 0;
    if (runLength) {
        if (!ReadRunLength(in, *image, topFirst, bytesPerPixel)) {
            return nullptr;
        }
    } else {
        // Each line is width times bytesPerPixel bytes, with no padding between lines.
        Codec::ReadLines(in, *image, !topFirst, std::size_t{h.width} * bytesPerPixel);
    }
    return ImageSet::Single(std::move(image));
}

bool CFormatTGA::Save(const std::string& fileName, const ImageData* image, const ImageData* mask) {
    // A null image fails before any file is opened, so nothing is written.
    return Codec::EncodeFile(fileName, [image, mask](std::vector<std::uint8_t>& bytes) {
        return image != nullptr && Encode(*image, mask, bytes);
    });
}

bool CFormatTGA::Encode(const ImageData& image, const ImageData* mask,
                        std::vector<std::uint8_t>& out) {
    // CanSave is not static, so a temporary instance is used to call it.
    CFormatTGA tga;
    if (!tga.CanSave(&image)) {
        return false;
    }
    // The header stores each side in 16 bits.
    if (image.Width() > 0xFFFF || image.Height() > 0xFFFF) {
        DebugPrint("CFormatTGA::Save Image %d x %d too large for the format", image.Width(),
                   image.Height());
        return false;
    }
    const ImageData* source = &image;
    std::unique_ptr<ImageData> withAlpha;
    // Only 24-bit pictures take a mask. They are widened to 32 bits, and the mask fills the fourth
    // byte.
    if (image.Format() == IDF_R8G8B8 && mask != nullptr) {
        withAlpha = image.ConvertTo(IDF_X8R8G8B8);
        if (withAlpha == nullptr) {
            return false;
        }
        // Pixels the mask does not cover stay opaque.
        for (int y = 0; y < withAlpha->Height(); ++y) {
            std::uint8_t* line = withAlpha->LineData(y);
            bool covered = y < mask->Height() && mask->Data() != nullptr;
            for (int x = 0; x < withAlpha->Width(); ++x) {
                // Only an 8-bit mask gives alpha; a mask of any other depth leaves every pixel at
                // 255.
                line[4 * x + 3] = covered && x < mask->Width() && BitsPerPixel(mask->Format()) == 8
                                      ? mask->LineData(y)[x]
                                      : 255;
            }
        }
        source = withAlpha.get();
    }
    // mapped decides whether a 256-entry, 24-bit map is written. The image type is 1 for every
    // paletted picture either way.
    bool mapped = image.Format() == IDF_PALETTED8 && image.Palette().EntryCount() > 0;
    // Taken from source, so a masked 24-bit picture is written at 32 bits; a 15-bit format counts
    // as 16.
    int depth = Codec::StoredBits(source->Format());
    out.clear();
    Codec::ByteWriter w(out);
    w.U8(0);
    w.U8(mapped ? 1 : 0);
    w.U8(image.Format() == IDF_PALETTED8 ? 1 : 2);
    w.U16(0);
    w.U16(mapped ? 256 : 0);
    w.U8(mapped ? 24 : 0);
    w.U16(256); // x origin, as the framework has always written it
    w.U16(0);
    w.U16(static_cast<std::uint32_t>(image.Width()));
    w.U16(static_cast<std::uint32_t>(image.Height()));
    w.U8(static_cast<std::uint32_t>(depth));
    // Descriptor 0 means bottom line first, which matches the WriteLines call below.
    w.U8(0);
    if (mapped) {
        // Always 256 entries, to match the map length written in the header, with no pad byte.
        Codec::WritePaletteBgr(w, image.Palette(), 256, false);
    }
    // The line length uses the widened source when there is one, so the pixel bytes match the
    // depth in the header.
    Codec::WriteLines(w, *source, true, static_cast<std::size_t>(source->Width()) * (depth / 8));
    return true;
}

} // namespace NRV::Graphic
