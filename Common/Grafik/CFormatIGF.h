#pragma once

// The framework's own uncompressed format. Layout, little-endian: kind (1
// plain, 5 with an extra block, 6 or 7 with a palette), bits per pixel (8,
// 15, 16, 24 or 32), 4 reserved bytes, width and height (16-bit), 4 reserved
// bytes, the lines top first without padding; then for kind 5 a 32-bit count
// and that many skipped bytes, for kinds 6 and 7 one skipped byte and 256
// palette entries of red, green, blue.
//
// Only names ending in "IGF" are loaded. 32-bit pictures load as
// IDF_X8R8G8B8; IDF_A8R8G8B8 saves as 32 bits.

#include "Common/Grafik/CAbstractFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NRV::Graphic {

class CFormatIGF : public CAbstractFormat {
public:
    // The first byte is 1, 5, 6 or 7.
    bool IsFileOfType(const std::string& fileName) override;
    bool IsHeadOfType(const std::string& fileName, const std::uint8_t* head,
                      std::size_t size) override;
    // True for any set.
    bool CanSaveSet(const ImageSet* set) override { return set != nullptr; }
    bool CanSave(const ImageData* image) override;
    std::string FormatName() override { return "IGF Image"; }
    std::string FilePattern() override { return "*.igf"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& fileName) override;
    // Saves a set of one frame as its first image; refuses larger sets.
    bool SaveSet(const std::string& fileName, const ImageSet* set) override;
    bool Save(const std::string& fileName, const ImageData* image, const ImageData* mask) override;

    static std::unique_ptr<ImageSet> Decode(const std::uint8_t* data, std::size_t size);
    static bool Encode(const ImageData& image, std::vector<std::uint8_t>& out);
};

} // namespace NRV::Graphic
