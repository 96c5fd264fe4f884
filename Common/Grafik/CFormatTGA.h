#pragma once

// Truevision TGA files. Reads 8-bit (colour-mapped or grey), 15/16-bit (as
// IDF_X1R5G5B5), 24- and 32-bit pictures, plain or run-length encoded (not
// 16-bit run-length data, which fails), top or bottom line first. Writes
// formats 1, 3, 5, 6 and 7 bottom line first, uncompressed; a format 5
// picture saved with a mask is written as 32 bits with the mask as alpha.
//
// Bad files give null and a debug message: sizes are checked against the
// bytes present and the codec limits before a picture is made, and
// run-length data is cut at the picture's end.

#include "Common/Grafik/CAbstractFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NRV::Graphic {

class CFormatTGA : public CAbstractFormat {
public:
    // The file can be opened and ends in a Truevision footer, or its name
    // ends in "TGA".
    bool IsFileOfType(const std::string& fileName) override;
    bool CanSave(const ImageData* image) override;
    std::string FormatName() override { return "TGA Image"; }
    std::string FilePattern() override { return "*.tga"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& fileName) override;
    bool Save(const std::string& fileName, const ImageData* image, const ImageData* mask) override;

    static std::unique_ptr<ImageSet> Decode(const std::uint8_t* data, std::size_t size);
    static bool Encode(const ImageData& image, const ImageData* mask,
                       std::vector<std::uint8_t>& out);
};

} // namespace NRV::Graphic
