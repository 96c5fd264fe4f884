#pragma once

// Builds PNG files in memory with libpng's writer, so the reader's tests and
// benchmarks need no committed sample files.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace GrafikTest {

struct PngSpec {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colourType = PNG_COLOR_TYPE_GRAY;
    int bitDepth = 8;
    bool interlaced = false;
    // Packed rows exactly as PNG stores them (big-endian 16-bit samples).
    std::vector<std::uint8_t> rows;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> transparency; // tRNS alpha per palette entry
};

namespace detail {
inline void AppendPng(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void FlushPng(png_structp) {}
} // namespace detail

namespace detail {
// Only pointers live on this frame, so libpng's longjmp skips no destructor.
inline bool WritePng(const PngSpec* spec, png_bytep* rows, std::vector<std::uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendPng, FlushPng);
    png_set_IHDR(png, info, spec->width, spec->height, spec->bitDepth, spec->colourType,
                 spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec->palette.empty()) {
        png_set_PLTE(png, info, spec->palette.data(), static_cast<int>(spec->palette.size()));
    }
    if (!spec->transparency.empty()) {
        png_set_tRNS(png, info, spec->transparency.data(),
                     static_cast<int>(spec->transparency.size()), nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace detail

// The encoded file, or an empty vector when libpng refuses the spec.
inline std::vector<std::uint8_t> EncodePng(const PngSpec& spec) {
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows(spec.height);
    std::size_t rowBytes = spec.height == 0 ? 0 : spec.rows.size() / spec.height;
    for (std::uint32_t y = 0; y < spec.height; ++y) {
        rows[y] = const_cast<png_bytep>(spec.rows.data()) + rowBytes * y;
    }
    if (!detail::WritePng(&spec, rows.data(), &out)) {
        out.clear();
    }
    return out;
}

} // namespace GrafikTest
