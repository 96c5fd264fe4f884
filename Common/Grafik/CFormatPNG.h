#pragma once

// PNG files, read through libpng and never written. Grey and palette
// pictures of 1, 2, 4 and 8 bits load as formats 12, 13, 11 and 1 with their
// palette (grey ramps for grey); red-green-blue as format 5; pictures with
// alpha (grey-alpha, red-green-blue-alpha, or a transparency chunk) load with
// an alpha mask: grey-alpha as format 1, the others as format 7. 16-bit
// channels are cut to 8 bits. Only names ending in "PNG" are loaded.
//
// Any error libpng reports ends the load with null and a debug message; the
// decoded size is checked against what the file's compressed data can hold
// and the codec limits before pixel memory is taken. Loads are re-entrant.

#include "Common/Grafik/CAbstractFormat.h"

#include <cstddef>
#include <cstdint>

namespace NRV::Graphic {

class CFormatPNG : public CAbstractFormat {
public:
    // The name ends in "PNG", in any case.
    bool IsFileOfType(const std::string& fileName) override;
    bool CanSave(const ImageData*) override { return false; }
    std::string FormatName() override { return "PNG Image"; }
    std::string FilePattern() override { return "*.png"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& fileName) override;
    // The picture alone: no mask is made, the alpha stays in the pixels.
    std::unique_ptr<ImageData> LoadImage(const std::string& fileName) override;
    // From the header chunk alone, without decoding.
    bool ReadSize(const std::string& fileName, int& width, int& height) override;
    bool SizeFromHead(const std::string& fileName, const std::uint8_t* head, std::size_t size,
                      int& width, int& height) override;
    std::unique_ptr<ImageData> DecodeImage(const std::string& fileName,
                                           const std::vector<std::uint8_t>& bytes) override;
    bool Save(const std::string&, const ImageData*, const ImageData*) override { return false; }

    static std::unique_ptr<ImageSet> Decode(const std::uint8_t* data, std::size_t size);
    // The size the header chunk at the start of a PNG file gives, each side
    // within the limit Decode applies; false (with a debug message) for a
    // signature or header that is not a PNG's. Reads no more than the first
    // 24 bytes.
    static bool HeaderSize(const std::uint8_t* data, std::size_t size, int& width, int& height);
};

} // namespace NRV::Graphic
