// Writes 32-bit RGBA PNG files with libpng. The output is deterministic: no
// time stamp or other varying chunk is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Art {

// Straight (not premultiplied) 8-bit RGBA rows, top row first.
struct Rgba8Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes; // width * height * 4
};

// False (with a message on stderr) when the file cannot be written.
bool WritePng(const std::string& path, const Rgba8Image& image);

} // namespace Art
