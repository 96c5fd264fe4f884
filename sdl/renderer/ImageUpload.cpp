#include "sdl/renderer/ImageUpload.h"

#include "Common/Grafik/ImageData.h"
#include "platform/DebugOutput.h"

#include <cstring>

namespace SdlRender {

bool ImageToArgb(const NRV::Graphic::ImageData& image, bool opaque,
                 std::vector<std::uint32_t>& pixels) {
    if (image.Data() == nullptr || image.Width() <= 0 || image.Height() <= 0) {
        NRV::DebugPrint("SdlRenderer::FillTexture Image without pixels (%d x %d)", image.Width(),
                        image.Height());
        return false;
    }
    std::unique_ptr<NRV::Graphic::ImageData> argb =
        image.ConvertTo(NRV::Graphic::IDF_A8R8G8B8, image.Width() * 4);
    if (argb == nullptr) {
        NRV::DebugPrint("SdlRenderer::FillTexture Cannot convert format %d", int(image.Format()));
        return false;
    }
    const int width = argb->Width();
    const int height = argb->Height();
    pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(&pixels[std::size_t(y) * std::size_t(width)], argb->LineData(y),
                    std::size_t(width) * 4);
    }
    if (opaque) {
        for (std::uint32_t& p : pixels) {
            p |= 0xFF000000u;
        }
    }
    return true;
}

} // namespace SdlRender
