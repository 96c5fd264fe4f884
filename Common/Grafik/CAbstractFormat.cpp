#include "Common/Grafik/CAbstractFormat.h"

namespace NRV::Graphic {

std::unique_ptr<ImageData> CAbstractFormat::LoadImage(const std::string& fileName) {
    std::unique_ptr<ImageSet> set = LoadSet(fileName);
    if (set == nullptr || set->Frames.empty() || set->Frames[0] == nullptr ||
        set->Frames[0]->Layers.empty() || set->Frames[0]->Layers[0] == nullptr) {
        return nullptr;
    }
    return std::move(set->Frames[0]->Layers[0]->Image);
}

} // namespace NRV::Graphic
