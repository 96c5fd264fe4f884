/*
 * Implements the codec steps the TGA, BMP and IGF formats share: whole-file decode, format
 * membership, stored depth, palette output and line transfer in either order. Rows are reached
 * through LineData, so any line stride inside ImageData never reaches the file bytes.
 */
#include "Common/Grafik/ImageCodec.h"

#include "Common/Grafik/PixelFormat.h"

#include <algorithm>

namespace NRV::Graphic::Codec {

std::unique_ptr<ImageSet> DecodeFile(const std::string& fileName, Decoder decode) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(fileName, bytes)) {
        return nullptr;
    }
    // bytes lives only until decode returns; a decoder may point into it but must copy what it
    // keeps.
    return decode(bytes.data(), bytes.size());
}

bool HasFormatOf(const ImageData* image, std::initializer_list<std::int32_t> formats) {
    return image != nullptr &&
           std::find(formats.begin(), formats.end(), image->Format()) != formats.end();
}

int StoredBits(std::int32_t format) {
    int bits = BitsPerPixel(format);
    return bits == 15 ? 16 : bits;
}

void WritePaletteBgr(ByteWriter& out, const Palette& palette, int entries, bool padded) {
    for (int i = 0; i < entries; ++i) {
        std::uint32_t rgb = palette.Rgb(i);
        // Low byte first, since Rgb holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to
        // 7: the file gets blue, green, red.
        out.U8(rgb);
        out.U8(rgb >> 8);
        out.U8(rgb >> 16);
        if (padded) {
            out.U8(0);
        }
    }
}

void ReadLines(ByteReader& in, ImageData& image, bool bottomUp, std::size_t lineBytes,
               std::size_t padding) {
    for (int n = 0; n < image.Height(); ++n) {
        in.Read(image.LineData(bottomUp ? image.Height() - 1 - n : n), lineBytes);
        // Padding is skipped only as far as the data goes, so a missing final pad leaves Good set,
        // while a short line clears it.
        in.Skip(std::min(padding, in.Remaining()));
    }
}

void WriteLines(ByteWriter& out, const ImageData& image, bool bottomUp, std::size_t lineBytes,
                std::size_t padding) {
    if (image.Data() == nullptr) {
        return;
    }
    for (int n = 0; n < image.Height(); ++n) {
        out.Bytes(image.LineData(bottomUp ? image.Height() - 1 - n : n), lineBytes);
        out.Zeros(padding);
    }
}

} // namespace NRV::Graphic::Codec
