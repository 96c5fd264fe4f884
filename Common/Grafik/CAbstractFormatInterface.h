#pragma once

// One image file format of the image loader. Formats are reached through
// ImageFormatManager; the caller owns what the loads return.

#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/ImageSet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NRV::Graphic {

class CAbstractFormatInterface {
public:
    // Whether the file is of this format, by its name or its first or last
    // bytes.
    virtual bool IsFileOfType(const std::string& fileName) = 0;
    virtual bool CanSaveSet(const ImageSet* set) = 0;
    virtual bool CanSave(const ImageData* image) = 0;
    virtual std::string FormatName() = 0;
    // The file-name pattern of the format, "*.bmp" and so on.
    virtual std::string FilePattern() = 0;
    // The first image of the file, or null.
    virtual std::unique_ptr<ImageData> LoadImage(const std::string& fileName) = 0;
    // The size in pixels of the file's first image, read from its header
    // where the format allows, so that a picture can be placed before it is
    // decoded; false (sizes untouched) when the file is not one of this
    // format or cannot be read.
    virtual bool ReadSize(const std::string& fileName, int& width, int& height) = 0;
    // Every frame and layer of the file, or null.
    virtual std::unique_ptr<ImageSet> LoadSet(const std::string& fileName) = 0;
    virtual bool SaveSet(const std::string& fileName, const ImageSet* set) = 0;
    // `mask` (may be null) supplies alpha to formats that can store it.
    virtual bool Save(const std::string& fileName, const ImageData* image,
                      const ImageData* mask) = 0;

    // The same answers for a file the manager has read already, so that a
    // load opens the file once however many formats look at it. `head`
    // holds the file's first `size` bytes: all of them, or at least
    // HEAD_BYTES. By default each opens the file as its counterpart above.
    static constexpr std::size_t HEAD_BYTES = 32;
    virtual bool IsHeadOfType(const std::string& fileName, const std::uint8_t* head,
                              std::size_t size) {
        (void)head;
        (void)size;
        return IsFileOfType(fileName);
    }
    virtual bool SizeFromHead(const std::string& fileName, const std::uint8_t* head,
                              std::size_t size, int& width, int& height) {
        (void)head;
        (void)size;
        return ReadSize(fileName, width, height);
    }
    // The first image of the file whose whole contents are `bytes`.
    virtual std::unique_ptr<ImageData> DecodeImage(const std::string& fileName,
                                                   const std::vector<std::uint8_t>& bytes) {
        (void)bytes;
        return LoadImage(fileName);
    }
    virtual ~CAbstractFormatInterface() = default;
};

} // namespace NRV::Graphic
