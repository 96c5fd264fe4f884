#pragma once

// The table of image file formats by name. Every walk over the formats runs
// in byte-wise name order, so with the built-in formats "BMP Image", "IGF
// Image", "PNG Image" and "TGA Image" are asked in that order: a file is
// loaded by the first format that recognises and loads it, and an image is
// saved by the first format that can save it (formats 1, 3, 5, 6, 11 and 12
// as BMP, 4 and 7 as IGF; 2, 8, 9 and 13 not at all).
//
// Instance() is the process-wide manager, created on first use with the four
// built-in formats registered; the application shell registers it as the
// "ImageLoader" service. The manager does not own its formats. Main thread
// only.

#include "Common/Grafik/IImageFormatManager.h"

#include <map>

namespace NRV::Graphic {

class ImageFormatManager : public IImageFormatManager {
public:
    static ImageFormatManager& Instance();

    // An empty table; Instance() is the one that knows the built-in formats.
    ImageFormatManager() = default;
    ImageFormatManager(const ImageFormatManager&) = delete;
    ImageFormatManager& operator=(const ImageFormatManager&) = delete;

    std::string FileFormatName(const std::string& fileName) override;
    std::unique_ptr<ImageData> LoadImage(const std::string& fileName,
                                         CAbstractFormatInterface** format = nullptr) override;
    bool ImageSize(const std::string& fileName, int& width, int& height) override;
    std::unique_ptr<ImageSet> LoadSet(const std::string& fileName,
                                      CAbstractFormatInterface** format = nullptr) override;
    bool SaveImage(const std::string& fileName, const ImageData* image) override;

    // Stores the format under the name, replacing one stored there before.
    // The format must outlive the manager or be replaced first.
    void RegisterFormat(const std::string& name, CAbstractFormatInterface* format);

private:
    std::map<std::string, CAbstractFormatInterface*> formats_;
};

} // namespace NRV::Graphic
