#pragma once

// The image-loader service ("ImageLoader"): names the format of a file,
// loads its first image or all its frames and layers, and saves images. The
// caller owns what the loads return. Plug-ins find it by its service name.

#include "Common/Grafik/CAbstractFormatInterface.h"
#include "core/Service.h"

#include <memory>
#include <string>

namespace NRV::Graphic {

class IImageFormatManager : public NRV::Service::Service {
public:
    // The name of the first format that recognises the file, else "Unknown".
    virtual std::string FileFormatName(const std::string& fileName) = 0;
    // The first image of the file from the first format that loads it, or
    // null; `format`, when given, receives that format.
    virtual std::unique_ptr<ImageData> LoadImage(const std::string& fileName,
                                                 CAbstractFormatInterface** format = nullptr) = 0;
    // The size of the image LoadImage would give, from the first format
    // that recognises the file and can tell it (from the header alone where
    // the format allows); false when none can.
    virtual bool ImageSize(const std::string& fileName, int& width, int& height) = 0;
    virtual std::unique_ptr<ImageSet> LoadSet(const std::string& fileName,
                                              CAbstractFormatInterface** format = nullptr) = 0;
    // Saves through the first format that can save the image; the name plays
    // no part in the choice.
    virtual bool SaveImage(const std::string& fileName, const ImageData* image) = 0;
};

} // namespace NRV::Graphic
