#pragma once

// What the BMP, TGA and IGF codecs share around their own headers: reading
// a whole file into Decode and writing what Encode made, the formats a codec
// saves, the bits a pixel takes in a file, blue-green-red palettes and
// moving pixel lines between a picture and file bytes in either line order.
// Internal to the image library.

#include "Common/Grafik/CodecSupport.h"
#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/ImageSet.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace NRV::Graphic::Codec {

using Decoder = std::unique_ptr<ImageSet> (*)(const std::uint8_t* data, std::size_t size);

// The file's pictures through decode; null when the file cannot be read.
std::unique_ptr<ImageSet> DecodeFile(const std::string& fileName, Decoder decode);

// Writes the bytes encode(bytes) made; false when it fails or the file
// cannot be written, which then is not touched.
template <typename Encode>
bool EncodeFile(const std::string& fileName, Encode encode) {
    std::vector<std::uint8_t> bytes;
    return encode(bytes) && WriteFile(fileName, bytes);
}

// Whether there is an image and its format is one of these.
bool HasFormatOf(const ImageData* image, std::initializer_list<std::int32_t> formats);

// Bits a pixel of the format takes in a file: 15-bit pixels take 16.
int StoredBits(std::int32_t format);

// Entries of the palette as blue, green, red, each followed by a zero byte
// when padded.
void WritePaletteBgr(ByteWriter& out, const Palette& palette, int entries, bool padded);

// Reads lineBytes into every line of the picture, the last line first when
// bottomUp, and passes over up to `padding` bytes after each. Lines the data
// does not hold read as zeros and clear the reader's Good.
void ReadLines(ByteReader& in, ImageData& image, bool bottomUp, std::size_t lineBytes,
               std::size_t padding = 0);

// Writes lineBytes of every line, the last line first when bottomUp, each
// followed by `padding` zero bytes; nothing for a picture without pixels.
void WriteLines(ByteWriter& out, const ImageData& image, bool bottomUp, std::size_t lineBytes,
                std::size_t padding = 0);

} // namespace NRV::Graphic::Codec
