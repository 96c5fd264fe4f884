#include "Common/Grafik/CFormatPNG.h"

#include "Common/Grafik/CodecSupport.h"
#include "platform/DebugOutput.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace NRV::Graphic {

namespace {

// zlib never packs more than 1032 bytes into one, so no file can decode to
// more than this many raw bytes per byte of its own.
constexpr std::uint64_t DEFLATE_RATIO = 1032;

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

// What the C side of the reader works on and hands back. Plain data only,
// and it lives in the caller's frame, not in the frame that calls setjmp, so
// that its contents are well defined after libpng's longjmp.
struct PngPicture {
    PngSource source;
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colourType;
    std::size_t rowBytes;
    unsigned char* pixels; // new[]'d, rowBytes x height; the caller's once read
    png_bytep* rows;       // malloc'd while reading
    png_color palette[256];
    int paletteEntries;
};

extern "C" void PngOnError(png_structp png, png_const_charp message) {
    DebugPrint("CFormatPNG::Load %s", message != nullptr ? message : "libpng error");
    png_longjmp(png, 1);
}

extern "C" void PngOnWarning(png_structp, png_const_charp) {}

extern "C" void PngRead(png_structp png, png_bytep out, std::size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->position) {
        png_error(png, "Read past the end of the file");
    }
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

int RawChannels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// The work between setjmp and its end; any libpng error leaves it by
// longjmp, so it holds only plain C data.
void ReadPngBody(png_structp png, png_infop info, PngPicture* picture) {
    png_set_read_fn(png, &picture->source, PngRead);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, static_cast<png_uint_32>(Codec::MAX_SIDE),
                        static_cast<png_uint_32>(Codec::MAX_SIDE));
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    std::uint64_t rawRow = (std::uint64_t{width} * RawChannels(colourType) * bitDepth + 7) / 8 + 1;
    if (rawRow * height > DEFLATE_RATIO * picture->source.size + 1024) {
        png_error(png, "Image data too short for its size");
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    // Colour comes out in the byte order of the program's formats (blue
    // first), so the decoded rows are the image's own pixels; grey and
    // palette pictures are not affected.
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    if (std::uint64_t{rowBytes} * height > static_cast<std::uint64_t>(Codec::MAX_IMAGE_BYTES)) {
        png_error(png, "Image too large");
    }
    picture->pixels = new (std::nothrow) unsigned char[rowBytes * height];
    picture->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (picture->pixels == nullptr || picture->rows == nullptr) {
        png_error(png, "Visual PNG: out of memory");
    }
    // libpng leaves the bits past a row's last pixel as it finds them: a row
    // that ends inside a byte must not end in whatever the allocator left.
    for (png_uint_32 y = 0; y < height; ++y) {
        picture->rows[y] = picture->pixels + rowBytes * y;
        picture->rows[y][rowBytes - 1] = 0;
    }
    png_read_image(png, picture->rows);
    png_read_end(png, nullptr);

    png_colorp palette = nullptr;
    int entries = 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE &&
        png_get_PLTE(png, info, &palette, &entries) == PNG_INFO_PLTE && palette != nullptr) {
        entries = entries < 0 ? 0 : (entries > 256 ? 256 : entries);
        std::memcpy(picture->palette, palette, sizeof(png_color) * static_cast<unsigned>(entries));
        picture->paletteEntries = entries;
    }
    std::free(picture->rows);
    picture->rows = nullptr;
    picture->width = width;
    picture->height = height;
    picture->bitDepth = bitDepth;
    picture->colourType = colourType;
    picture->rowBytes = rowBytes;
}

// False, with the picture's memory freed, when libpng reports an error.
bool ReadPng(PngPicture* picture) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngOnError, PngOnWarning);
    if (png == nullptr) {
        DebugPrint("CFormatPNG::Load png_create_read_struct failed");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        DebugPrint("CFormatPNG::Load png_create_info_struct failed");
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        std::free(picture->rows);
        delete[] picture->pixels;
        picture->rows = nullptr;
        picture->pixels = nullptr;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    ReadPngBody(png, info, picture);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::int32_t PalettedFormat(int bitDepth) {
    switch (bitDepth) {
    case 1:
        return IDF_PALETTED1;
    case 2:
        return IDF_PALETTED2;
    case 4:
        return IDF_PALETTED4;
    case 8:
        return IDF_PALETTED8;
    default:
        return IDF_NONE;
    }
}

void GreyRamp(Palette& palette, int entries) {
    for (int i = 0; i < entries; ++i) {
        auto grey = static_cast<std::uint8_t>(i * 255 / (entries - 1));
        palette.SetColor(i, grey, grey, grey);
    }
}

// The picture as an image, and with withMask the alpha mask of the formats
// that carry alpha. The decoded rows become the image's own pixels wherever
// their layout is the format's already (all but grey-alpha, which is split),
// so a picture is held once, not copied. Takes the picture's pixels.
std::unique_ptr<ImageSet> BuildSet(PngPicture& picture, bool withMask) {
    std::unique_ptr<std::uint8_t[]> pixels(picture.pixels);
    picture.pixels = nullptr;
    auto width = static_cast<int>(picture.width);
    auto height = static_cast<int>(picture.height);
    // The decoded size is within the codec's limit, so a row fits an int.
    auto stride = static_cast<int>(picture.rowBytes);
    auto image = std::make_unique<ImageData>();
    std::unique_ptr<ImageData> mask;

    if ((picture.colourType == PNG_COLOR_TYPE_GRAY ||
         picture.colourType == PNG_COLOR_TYPE_PALETTE) &&
        PalettedFormat(picture.bitDepth) != IDF_NONE) {
        if (!image->AdoptData(width, height, PalettedFormat(picture.bitDepth), stride,
                              std::move(pixels))) {
            return nullptr;
        }
        if (picture.colourType == PNG_COLOR_TYPE_GRAY) {
            GreyRamp(image->Palette(), 1 << picture.bitDepth);
        } else {
            int entries = std::min(picture.paletteEntries, image->Palette().EntryCount());
            for (int i = 0; i < entries; ++i) {
                const png_color& c = picture.palette[i];
                image->Palette().SetColor(i, c.red, c.green, c.blue);
            }
        }
        return ImageSet::Single(std::move(image));
    }
    if (picture.bitDepth != 8) {
        DebugPrint("CFormatPNG::Load Colour type %d of depth %d not supported", picture.colourType,
                   picture.bitDepth);
        return nullptr;
    }
    switch (picture.colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        if (!image->CreateData(width, height, IDF_PALETTED8, 0)) {
            return nullptr;
        }
        if (withMask) {
            mask = std::make_unique<ImageData>();
            if (!mask->CreateData(width, height, IDF_PALETTED8, 0)) {
                return nullptr;
            }
        }
        GreyRamp(image->Palette(), 256);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* in = pixels.get() + picture.rowBytes * static_cast<std::size_t>(y);
            std::uint8_t* grey = image->LineData(y);
            std::uint8_t* alpha = mask != nullptr ? mask->LineData(y) : nullptr;
            for (int x = 0; x < width; ++x) {
                grey[x] = in[2 * x];
                if (alpha != nullptr) {
                    alpha[x] = in[2 * x + 1];
                }
            }
        }
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        if (!image->AdoptData(width, height, IDF_A8R8G8B8, stride, std::move(pixels))) {
            return nullptr;
        }
        if (withMask) {
            mask = std::make_unique<ImageData>();
            if (!mask->CreateData(width, height, IDF_PALETTED8, 0)) {
                return nullptr;
            }
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* in = image->LineData(y);
                std::uint8_t* alpha = mask->LineData(y);
                for (int x = 0; x < width; ++x) {
                    alpha[x] = in[4 * x + 3];
                }
            }
        }
        break;
    case PNG_COLOR_TYPE_RGB:
        if (!image->AdoptData(width, height, IDF_R8G8B8, stride, std::move(pixels))) {
            return nullptr;
        }
        break;
    default:
        DebugPrint("CFormatPNG::Load Colour type %d not supported", picture.colourType);
        return nullptr;
    }
    return ImageSet::Single(std::move(image), std::move(mask));
}

// Decode's work; without withMask no mask is made.
std::unique_ptr<ImageSet> DecodeSet(const std::uint8_t* data, std::size_t size, bool withMask) {
    // The signature, then the header first, as the format requires (libpng
    // alone reads past unknown chunks ahead of it); the size read from the
    // header alone must be the decoded one.
    int width = 0;
    int height = 0;
    if (!CFormatPNG::HeaderSize(data, size, width, height)) {
        return nullptr;
    }
    PngPicture picture{};
    picture.source = PngSource{data, size, 8};
    if (!ReadPng(&picture)) {
        return nullptr;
    }
    return BuildSet(picture, withMask);
}

} // namespace

// Signature, then the header chunk's length, type, width and height.
constexpr std::size_t PNG_HEADER_BYTES = 24;

bool CFormatPNG::IsFileOfType(const std::string& fileName) {
    return Codec::EndsWithNoCase(fileName, "PNG");
}

std::unique_ptr<ImageSet> CFormatPNG::LoadSet(const std::string& fileName) {
    if (!Codec::EndsWithNoCase(fileName, "PNG")) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (!Codec::ReadFile(fileName, bytes)) {
        return nullptr;
    }
    return Decode(bytes.data(), bytes.size());
}

std::unique_ptr<ImageData> CFormatPNG::LoadImage(const std::string& fileName) {
    if (!Codec::EndsWithNoCase(fileName, "PNG")) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (!Codec::ReadFile(fileName, bytes)) {
        return nullptr;
    }
    return DecodeImage(fileName, bytes);
}

std::unique_ptr<ImageData> CFormatPNG::DecodeImage(const std::string& fileName,
                                                   const std::vector<std::uint8_t>& bytes) {
    if (!Codec::EndsWithNoCase(fileName, "PNG")) {
        return nullptr;
    }
    std::unique_ptr<ImageSet> set = DecodeSet(bytes.data(), bytes.size(), false);
    return set != nullptr ? std::move(set->Frames[0]->Layers[0]->Image) : nullptr;
}

bool CFormatPNG::ReadSize(const std::string& fileName, int& width, int& height) {
    if (!Codec::EndsWithNoCase(fileName, "PNG")) {
        return false;
    }
    // Through the codecs' own file reading: a C++ stream would bring up the
    // C++ locales, which nothing else in the game needs.
    std::uint8_t header[PNG_HEADER_BYTES] = {};
    if (!Codec::ReadHead(fileName, header, sizeof header)) {
        DebugPrint("CFormatPNG::ReadSize %s: cannot read its header", fileName.c_str());
        return false;
    }
    return HeaderSize(header, sizeof header, width, height);
}

bool CFormatPNG::SizeFromHead(const std::string& fileName, const std::uint8_t* head,
                              std::size_t size, int& width, int& height) {
    return Codec::EndsWithNoCase(fileName, "PNG") && HeaderSize(head, size, width, height);
}

bool CFormatPNG::HeaderSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    if (size < PNG_HEADER_BYTES || png_sig_cmp(data, 0, 8) != 0) {
        DebugPrint("CFormatPNG::HeaderSize No PNG signature");
        return false;
    }
    auto big = [data](std::size_t at) {
        return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
               std::uint32_t{data[at + 2]} << 8 | std::uint32_t{data[at + 3]};
    };
    const std::int64_t w = big(16);
    const std::int64_t h = big(20);
    if (big(8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        DebugPrint("CFormatPNG::HeaderSize No header chunk first");
        return false;
    }
    if (w < 1 || h < 1 || w > Codec::MAX_SIDE || h > Codec::MAX_SIDE) {
        DebugPrint("CFormatPNG::HeaderSize Size %lld x %lld out of range",
                   static_cast<long long>(w), static_cast<long long>(h));
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

std::unique_ptr<ImageSet> CFormatPNG::Decode(const std::uint8_t* data, std::size_t size) {
    return DecodeSet(data, size, true);
}

} // namespace NRV::Graphic
