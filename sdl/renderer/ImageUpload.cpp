/*
 * Turns an image into 32-bit ARGB rows for an SDL texture and tests them for translucency.
 * ImageToArgb returns the image's own rows when they are already ARGB and keep their alpha;
 * otherwise it converts them into the caller's storage, whose lifetime then bounds the returned
 * rows.
 */
#include "sdl/renderer/ImageUpload.h"

#include "Common/Grafik/ImageData.h"
#include "platform/DebugOutput.h"

#include <cstring>

namespace SdlRender {

ArgbRows ImageToArgb(const NRV::Graphic::ImageData& image, bool opaque,
                     std::vector<std::uint32_t>& storage) {
    if (image.Data() == nullptr || image.Width() <= 0 || image.Height() <= 0) {
        NRV::DebugPrint("SdlRenderer::FillTexture Image without pixels (%d x %d)", image.Width(),
                        image.Height());
        return {};
    }
    if (image.Format() == NRV::Graphic::IDF_A8R8G8B8 && !opaque) {
        // The image's own pitch is kept, which may exceed width * 4; storage is left untouched.
        return {image.Data(), image.BytesPerLine()};
    }
    std::unique_ptr<NRV::Graphic::ImageData> argb =
        image.ConvertTo(NRV::Graphic::IDF_A8R8G8B8, image.Width() * 4);
    if (argb == nullptr) {
        NRV::DebugPrint("SdlRenderer::FillTexture Cannot convert format %d", int(image.Format()));
        return {};
    }
    const int width = argb->Width();
    const int height = argb->Height();
    // Rows are copied one by one through LineData, so the storage holds them packed, width * 4
    // bytes apart, whatever the converted image's line layout.
    storage.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(&storage[std::size_t(y) * std::size_t(width)], argb->LineData(y),
                    std::size_t(width) * 4);
    }
    if (opaque) {
        for (std::uint32_t& p : storage) {
            // Alpha is forced only in the copy, never in the caller's image.
            p |= 0xFF000000u;
        }
    }
    return {reinterpret_cast<const std::uint8_t*>(storage.data()), width * 4};
}

bool AllOpaque(const ArgbRows& rows, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rows.pixels + std::ptrdiff_t(y) * rows.pitch;
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb;
            // memcpy reads the pixel without assuming the row is 4-byte aligned.
            std::memcpy(&argb, row + 4 * x, 4);
            if ((argb >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

} // namespace SdlRender
