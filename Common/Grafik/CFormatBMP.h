#pragma once

// Windows bitmap files: reads 1-, 4-, 8-, 16-, 24- and 32-bit pictures (RLE8
// and RLE4 compressed ones too) and writes formats 1, 3, 5, 6, 11 and 12
// uncompressed, bottom line first, lines padded to 4 bytes. 16-bit files
// load as IDF_X1R5G5B5, R5G6B5 ones converted to it.
//
// Bad files give null and a debug message: sizes are checked against the
// bytes present and the codec limits before a picture is made, and
// run-length data is cut at the picture's end.

#include "Common/Grafik/CAbstractFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NRV::Graphic {

class CFormatBMP : public CAbstractFormat {
public:
    // The first two bytes are "BM".
    bool IsFileOfType(const std::string& fileName) override;
    bool IsHeadOfType(const std::string& fileName, const std::uint8_t* head,
                      std::size_t size) override;
    bool CanSave(const ImageData* image) override;
    std::string FormatName() override { return "BMP Image"; }
    std::string FilePattern() override { return "*.bmp"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& fileName) override;
    bool Save(const std::string& fileName, const ImageData* image, const ImageData* mask) override;

    // The same from and to memory; Encode fails for what CanSave refuses.
    static std::unique_ptr<ImageSet> Decode(const std::uint8_t* data, std::size_t size);
    static bool Encode(const ImageData& image, std::vector<std::uint8_t>& out);
};

} // namespace NRV::Graphic
