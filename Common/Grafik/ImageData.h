#pragma once

// The in-memory picture: `height` lines of pixels in one of the pixel formats
// of PixelFormat.h, each line `BytesPerLine` bytes from the previous one (at
// least the format's minimum), plus the colour palette of paletted formats.
// The image codecs produce and consume it and the renderer makes textures of
// it.
//
// Memory is either owned (CreateData, conversions, copies) or borrowed
// (SetData): borrowed memory stays the caller's and must hold height x bytes
// per line bytes for as long as the image uses it. The next CreateData or
// SetData, ConvertSelfTo and destruction free owned memory.
//
// Colours are 32-bit ARGB; the transparent colour is a 24-bit RGB value.
// Failures report through the debug output and return false or null, leaving
// the image as it was.

#include "Common/Grafik/Palette.h"
#include "Common/Grafik/PixelFormat.h"

#include <cstdint>
#include <memory>

namespace NRV::Graphic {

class ImageData {
public:
    ImageData() = default;
    // A deep copy: the other's pixels are copied into memory this image owns,
    // whether or not the other owns its own.
    ImageData(const ImageData& other);
    ImageData& operator=(const ImageData& other);
    virtual ~ImageData() = default;

    // Converts this image (or the rectangle at sourceX, sourceY of width x
    // height, 0 meaning the whole image) in place. Returns true at once when
    // the format is already `format` and no transparency is asked for, or the
    // format has no alpha. The image stays as it was when this fails.
    virtual bool ConvertSelfTo(std::int32_t format, int bytesPerLine = 0,
                               bool useTransparentColor = false, std::uint32_t transparentColor = 0,
                               int sourceX = 0, int sourceY = 0, int width = 0, int height = 0);
    // Uses `memory` without owning it; bytesPerLine 0 means the minimum. The
    // palette stays as it is.
    virtual void SetData(int width, int height, int bytesPerLine, std::int32_t format,
                         std::uint8_t* memory);
    // Allocates zeroed pixels (bytesPerLine 0 means the minimum) and a black
    // palette of the format's size (none for unpaletted formats). Negative
    // sizes, a stride below the minimum and memory that cannot be had give
    // false with the image unchanged.
    virtual bool CreateData(int width, int height, std::int32_t format, int bytesPerLine = 0);
    // Takes over `memory`, which must hold height x bytesPerLine bytes
    // (bytesPerLine 0 means the minimum), as this image's own pixels, with a
    // black palette of the format's size: a decoder that fills its own buffer
    // hands it over without a copy. Sizes CreateData would refuse give false
    // with the image unchanged and the memory freed.
    bool AdoptData(int width, int height, std::int32_t format, int bytesPerLine,
                   std::unique_ptr<std::uint8_t[]> memory);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BytesPerLine() const { return bytesPerLine_; }
    int MinimumBytesPerLine() const { return minBytesPerLine_; }
    std::int32_t Format() const { return format_; }
    std::uint32_t TransparentColor() const { return transparentColor_; }
    bool OwnsData() const { return owned_ != nullptr; }

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    NRV::Graphic::Palette& Palette() { return palette_; }
    const NRV::Graphic::Palette& Palette() const { return palette_; }

    // The start of line y, or the start of the memory for a y outside the
    // image.
    std::uint8_t* LineData(int y);
    const std::uint8_t* LineData(int y) const;

    // The stored value of a pixel of formats 1 to 9 (first byte lowest);
    // other formats report and give 0. Coordinates outside the image read
    // the first pixel.
    std::uint32_t RawPixel(int x, int y) const;
    // The pixel as ARGB, channels widened to 8 bits; formats 1 to 9 only.
    std::uint32_t GetPixel(int x, int y) const;

    // Converts the rectangle at (sourceX, sourceY) of width x height (0 means
    // this image's) into `target`, whose memory and format already exist,
    // starting at its top-left pixel. The rectangle is cut to both images.
    // With useTransparentColor, pixels of that colour become transparent in
    // targets with alpha and every other pixel opaque.
    bool ConvertInto(ImageData* target, bool useTransparentColor, std::uint32_t transparentColor,
                     int sourceX = 0, int sourceY = 0, int width = 0, int height = 0) const;
    // A new image of that format holding the converted rectangle, or null.
    std::unique_ptr<ImageData> ConvertTo(std::int32_t format, int bytesPerLine = 0,
                                         bool useTransparentColor = false,
                                         std::uint32_t transparentColor = 0, int sourceX = 0,
                                         int sourceY = 0, int width = 0, int height = 0) const;

private:
    enum class ConvertResult { Done, NoMemory, Unsupported };
    ConvertResult ConvertToImpl(std::unique_ptr<ImageData>& result, std::int32_t format,
                                int bytesPerLine, bool useTransparentColor,
                                std::uint32_t transparentColor, int sourceX, int sourceY, int width,
                                int height) const;
    // Copies the rectangle into a target of the same format, bit for bit.
    void CopyRectInto(ImageData& target, int sourceX, int sourceY, int width, int height) const;

    std::unique_ptr<std::uint8_t[]> owned_;
    std::uint8_t* data_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bytesPerLine_ = 0;
    int minBytesPerLine_ = 0;
    std::uint32_t transparentColor_ = 0;
    std::int32_t format_ = IDF_NONE;
    NRV::Graphic::Palette palette_;
};

} // namespace NRV::Graphic
