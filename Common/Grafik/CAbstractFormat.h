#pragma once

// The defaults formats build on: no sets are saved, LoadImage takes the
// first layer's image out of LoadSet's result, and ReadSize decodes that
// image to learn its size.

#include "Common/Grafik/CAbstractFormatInterface.h"

namespace NRV::Graphic {

class CAbstractFormat : public CAbstractFormatInterface {
public:
    bool CanSaveSet(const ImageSet*) override { return false; }
    std::string FormatName() override { return "Abstract Plugin Base"; }
    // LoadSet, then the image of frame 0, layer 0; null when the set is empty.
    std::unique_ptr<ImageData> LoadImage(const std::string& fileName) override;
    bool ReadSize(const std::string& fileName, int& width, int& height) override;
    bool SaveSet(const std::string&, const ImageSet*) override { return false; }
};

} // namespace NRV::Graphic
