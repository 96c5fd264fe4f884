/*
 * Default loading paths for a format: LoadImage decodes the whole set through LoadSet and keeps
 * only frame 0, layer 0, and ReadSize decodes that image fully just to learn its size.
 */
#include "Common/Grafik/CAbstractFormat.h"

namespace NRV::Graphic {

std::unique_ptr<ImageData> CAbstractFormat::LoadImage(const std::string& fileName) {
    std::unique_ptr<ImageSet> set = LoadSet(fileName);
    if (set == nullptr || set->Frames.empty() || set->Frames[0] == nullptr ||
        set->Frames[0]->Layers.empty() || set->Frames[0]->Layers[0] == nullptr) {
        return nullptr;
    }
    // The image is moved out of its layer, and the rest of the set is freed on return.
    return std::move(set->Frames[0]->Layers[0]->Image);
}

bool CAbstractFormat::ReadSize(const std::string& fileName, int& width, int& height) {
    // A full decode, so formats that can read sizes from a header override this.
    std::unique_ptr<ImageData> image = LoadImage(fileName);
    if (image == nullptr) {
        return false;
    }
    width = image->Width();
    height = image->Height();
    return true;
}

} // namespace NRV::Graphic
