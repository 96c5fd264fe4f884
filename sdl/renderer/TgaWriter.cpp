/*
 * Turns a buffer of 32-bit ARGB pixels into a TGA image in memory and writes it to the file in one
 * piece, reporting any failure through the debug output.
 */
#include "sdl/renderer/TgaWriter.h"

#include "platform/DebugOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace SdlRender {

bool WriteTga(const std::string& fileName, const std::uint32_t* pixels, int width, int height) {
    // The header stores width and height in 16-bit fields, so larger sizes cannot be written.
    if (pixels == nullptr || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        NRV::DebugPrint("SdlRenderer::SaveScreenshot Cannot store %d x %d pixels", width, height);
        return false;
    }
    // An 18-byte header, then 4 bytes per pixel; the vector is zero-filled, so header fields left
    // unset stay zero. For example, 640 x 480 gives 18 + 1228800 bytes.
    std::vector<std::uint8_t> bytes(18 + std::size_t(width) * std::size_t(height) * 4);
    std::uint8_t* header = bytes.data();
    header[2] = 2; // uncompressed true colour
    // Sizes are little-endian: a width of 640 (0x280) is stored as 0x80, 0x02.
    header[12] = std::uint8_t(width);
    header[13] = std::uint8_t(width >> 8);
    header[14] = std::uint8_t(height);
    header[15] = std::uint8_t(height >> 8);
    header[16] = 32;
    header[17] = 0x28;
    std::uint8_t* out = bytes.data() + 18;
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) {
        // The lowest byte goes first: the ARGB value 0x11223344 is written as 44, 33, 22, 11.
        std::uint32_t p = pixels[i];
        *out++ = std::uint8_t(p);
        *out++ = std::uint8_t(p >> 8);
        *out++ = std::uint8_t(p >> 16);
        *out++ = std::uint8_t(p >> 24);
    }
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (file == nullptr) {
        NRV::DebugPrint("SdlRenderer::SaveScreenshot %s: %s", fileName.c_str(),
                        std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even when fwrite fell short, and a failing close also counts as a failed write.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        NRV::DebugPrint("SdlRenderer::SaveScreenshot %s: write failed", fileName.c_str());
    }
    return written;
}

} // namespace SdlRender
