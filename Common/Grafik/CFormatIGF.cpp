/*
 * Reads and writes the framework's own uncompressed format in memory. LoadSet and Save wrap Decode
 * and Encode in the codec's file helpers. Decode reads the kind byte, the header and the raw pixel
 * block, then a trailer that depends on the kind: a skipped extra block, or a palette. Encode
 * always writes kind 6 or kind 1, so the other kinds are only ever read. Type detection looks only
 * at the first byte, but LoadSet also requires the name to end in "IGF".
 */
#include "Common/Grafik/CFormatIGF.h"

#include "Common/Grafik/CodecSupport.h"
#include "Common/Grafik/ImageCodec.h"
#include "platform/DebugOutput.h"

namespace NRV::Graphic {

namespace {

constexpr std::uint8_t KIND_PLAIN = 1;
constexpr std::uint8_t KIND_EXTRA = 5;
constexpr std::uint8_t KIND_PALETTE = 6;
constexpr std::uint8_t KIND_PALETTE_TOO = 7;

// The file stores no pictures of fewer than 8 bits a pixel.
std::int32_t FormatOfBits(int bits) {
    // Depths below 8 give IDF_NONE, which Decode still accepts, creating its image in that format.
    return bits < 8 ? IDF_NONE : FormatFromDepth(bits);
}

} // namespace

bool CFormatIGF::IsFileOfType(const std::string& fileName) {
    std::uint8_t kind = 0;
    // Both checks share IsHeadOfType, so a one-byte file can match.
    return Codec::ReadHead(fileName, &kind, 1) && IsHeadOfType(fileName, &kind, 1);
}

bool CFormatIGF::IsHeadOfType(const std::string&, const std::uint8_t* head, std::size_t size) {
    return size >= 1 && (head[0] == KIND_PLAIN || head[0] == KIND_EXTRA ||
                         head[0] == KIND_PALETTE || head[0] == KIND_PALETTE_TOO);
}

bool CFormatIGF::CanSave(const ImageData* image) {
    return Codec::HasFormatOf(
        image, {IDF_PALETTED8, IDF_X1R5G5B5, IDF_R5G6B5, IDF_R8G8B8, IDF_X8R8G8B8, IDF_A8R8G8B8});
}

std::unique_ptr<ImageSet> CFormatIGF::LoadSet(const std::string& fileName) {
    // A file that passes IsFileOfType but has another name still fails to load.
    if (!Codec::EndsWithNoCase(fileName, "IGF")) {
        return nullptr;
    }
    return Codec::DecodeFile(fileName, &Decode);
}

std::unique_ptr<ImageSet> CFormatIGF::Decode(const std::uint8_t* data, std::size_t size) {
    Codec::ByteReader in(data, size);
    std::uint8_t kind = in.U8();
    if (!in.Good()) {
        DebugPrint("CFormatIGF::Load Empty file");
        return nullptr;
    }
    auto image = std::make_unique<ImageData>();
    if (kind != KIND_PLAIN && kind != KIND_EXTRA && kind != KIND_PALETTE &&
        kind != KIND_PALETTE_TOO) {
        // An unknown kind is an empty picture, not a failure.
        return ImageSet::Single(std::move(image));
    }
    std::uint8_t bits = in.U8();
    in.U32();
    std::uint16_t width = in.U16();
    std::uint16_t height = in.U16();
    in.U32();
    if (!in.Good()) {
        DebugPrint("CFormatIGF::Load File too short for its header");
        return nullptr;
    }
    std::int32_t format = FormatOfBits(bits);
    std::size_t pixelBytes = static_cast<std::size_t>(MinBytesPerLine(format, width)) * height;
    // The codec limits are only checked for a known format and two non-zero sides.
    if (format != IDF_NONE && width > 0 && height > 0 &&
        !Codec::AcceptableSize("CFormatIGF::Load", width, height, format)) {
        return nullptr;
    }
    // Checked before CreateData, so a short file allocates nothing.
    if (in.Remaining() < pixelBytes) {
        DebugPrint("CFormatIGF::Load Pixel data too short for %u x %u", width, height);
        return nullptr;
    }
    if (!image->CreateData(width, height, format, 0)) {
        return nullptr;
    }
    if (pixelBytes > 0) {
        // The whole pixel block is copied into the image's buffer in one read.
        in.Read(image->Data(), pixelBytes);
    }
    if (kind == KIND_EXTRA) {
        std::uint32_t extra = in.U32();
        // The skip is capped at what remains, so a short or missing extra block is not an error.
        in.Skip(std::min<std::size_t>(extra, in.Remaining()));
    }
    if (kind == KIND_PALETTE || kind == KIND_PALETTE_TOO) {
        // One skipped byte, then 256 red, green, blue triples: 1 + 768 bytes.
        std::uint8_t entries[1 + 768];
        if (!in.Read(entries, sizeof(entries))) {
            DebugPrint("CFormatIGF::Load Palette missing");
            return nullptr;
        }
        image->Palette() = Palette(256);
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t* rgb = entries + 1 + 3 * i;
            image->Palette().SetColor(i, rgb[0], rgb[1], rgb[2]);
        }
    } else {
        // Every kind without a palette still gets a palette of 256 entries.
        image->Palette() = Palette(256);
    }
    return ImageSet::Single(std::move(image));
}

bool CFormatIGF::Save(const std::string& fileName, const ImageData* image, const ImageData*) {
    return Codec::EncodeFile(fileName, [image](std::vector<std::uint8_t>& bytes) {
        return image != nullptr && Encode(*image, bytes);
    });
}

bool CFormatIGF::Encode(const ImageData& image, std::vector<std::uint8_t>& out) {
    CFormatIGF igf;
    if (!igf.CanSave(&image)) {
        return false;
    }
    // Width and height are stored in 16 bits.
    if (image.Width() > 0xFFFF || image.Height() > 0xFFFF) {
        DebugPrint("CFormatIGF::Save Image %d x %d too large for the format", image.Width(),
                   image.Height());
        return false;
    }
    // Kind 6 with a palette trailer whenever the image has palette entries, whatever its depth.
    bool withPalette = image.Format() != IDF_NONE && image.Palette().EntryCount() > 0;
    int bits = BitsPerPixel(image.Format());
    out.clear();
    Codec::ByteWriter w(out);
    w.U8(withPalette ? KIND_PALETTE : KIND_PLAIN);
    w.U8(static_cast<std::uint32_t>(bits));
    // The reader ignores this field.
    w.U32(1);
    w.U16(static_cast<std::uint32_t>(image.Width()));
    w.U16(static_cast<std::uint32_t>(image.Height()));
    w.U32(0);
    // Line by line, so that padded strides are written as the reader
    // expects them: the minimum bytes per line.
    Codec::WriteLines(w, image, false, static_cast<std::size_t>(image.MinimumBytesPerLine()));
    if (withPalette) {
        w.U8(0);
        // Always 256 entries, whatever EntryCount says. Rgb packs red in bits 16 to 23, and each
        // U8 keeps only the low byte.
        for (int i = 0; i < 256; ++i) {
            std::uint32_t rgb = image.Palette().Rgb(i);
            w.U8(rgb >> 16);
            w.U8(rgb >> 8);
            w.U8(rgb);
        }
    }
    return true;
}

bool CFormatIGF::SaveSet(const std::string& fileName, const ImageSet* set) {
    if (set == nullptr) {
        return false;
    }
    if (set->Frames.size() != 1 || set->Frames[0] == nullptr || set->Frames[0]->Layers.empty() ||
        set->Frames[0]->Layers[0] == nullptr) {
        DebugPrint("CFormatIGF::SaveSet Only sets of one frame are saved");
        return false;
    }
    // Only the first layer of the frame is saved, with no mask.
    return Save(fileName, set->Frames[0]->Layers[0]->Image.get(), nullptr);
}

} // namespace NRV::Graphic
