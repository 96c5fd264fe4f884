#pragma once

// Writes screenshots: uncompressed 32-bit true-colour TGA files, rows top to
// bottom (descriptor 0x28: 8 alpha bits, top-left origin), pixels as blue,
// green, red, alpha.

#include <cstdint>
#include <string>

namespace SdlRender {

// pixels: width x height ARGB values, rows top to bottom. False (with a
// debug message) when the file cannot be written completely.
bool WriteTga(const std::string& fileName, const std::uint32_t* pixels, int width, int height);

} // namespace SdlRender
