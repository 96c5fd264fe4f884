/*
 * Writes an Rgba8Image to a file through libpng as 8-bit RGBA, non-interlaced, at compression
 * level 9, one row at a time. The size check, the file open and the libpng setup run in that
 * order, and any failure prints a message to stderr and returns false.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace Art {
namespace {

// Lets unique_ptr close the file on every return, including the one taken after libpng jumps back
// to setjmp.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool WritePng(const std::string& path, const Rgba8Image& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // The byte count must match exactly. For example, a 96 x 96 image needs 96 * 4 * 96 = 36864
    // bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.bytes.size() != rowBytes * static_cast<std::size_t>(image.height)) {
        std::fprintf(stderr, "WritePng %s: bad image size\n", path.c_str());
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "WritePng %s: cannot open for writing\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fprintf(stderr, "WritePng %s: libpng setup failed\n", path.c_str());
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor lives past this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "WritePng %s: write failed\n", path.c_str());
        return false;
    }
    // Rows go to the stdio file opened above, which stays open until the function returns.
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Each row starts rowBytes further into the buffer, top row first.
        png_write_row(png, image.bytes.data() + rowBytes * static_cast<std::size_t>(y));
    }
    png_write_end(png, nullptr);
    // libpng's structures are freed here, and the file is closed afterwards when it leaves scope.
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace Art
