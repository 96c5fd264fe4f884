#pragma once

// Turns a picture of any pixel format into the 32-bit ARGB rows an SDL
// texture takes, copying only when the picture's own rows will not do.

#include <cstdint>
#include <vector>

namespace NRV::Graphic {
class ImageData;
}

namespace SdlRender {

// ARGB rows of width x height pixels, top to bottom, `pitch` bytes apart;
// they live as long as the image or the storage they came from.
struct ArgbRows {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
};

// The image's pixels as ARGB; with opaque, every alpha is 255. A picture in
// 32-bit ARGB already is used where it lies (unless its alpha must change);
// any other is converted into `storage`. Null pixels (with a debug message)
// for an image without pixels or one that cannot be converted.
ArgbRows ImageToArgb(const NRV::Graphic::ImageData& image, bool opaque,
                     std::vector<std::uint32_t>& storage);

// Whether every pixel of the rows is fully opaque.
bool AllOpaque(const ArgbRows& rows, int width, int height);

} // namespace SdlRender
