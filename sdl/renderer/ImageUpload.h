#pragma once

// Turns a picture of any pixel format into the 32-bit ARGB rows an SDL
// texture takes.

#include <cstdint>
#include <vector>

namespace NRV::Graphic {
class ImageData;
}

namespace SdlRender {

// The image's pixels as ARGB, width x height, rows top to bottom; with
// opaque, every alpha is 255. False (with a debug message) for an image
// without pixels or one that cannot be converted.
bool ImageToArgb(const NRV::Graphic::ImageData& image, bool opaque,
                 std::vector<std::uint32_t>& pixels);

} // namespace SdlRender
