/*
 * Holds a picture's pixels and turns them into other formats. CreateData and AdoptData set the
 * memory, size, strides, format and palette together, and SetData sets all but the palette; every
 * other method reads those fields, and LineData is the one place a line's address is worked out
 * from bytesPerLine_. Pixel reads go through PixelLine, which settles the format, emptiness and
 * coordinates before RawPixel or GetPixel index the line. Conversions build a complete new image
 * in ConvertToImpl, by a plain copy or through ConvertInto, and ConvertSelfTo then moves that
 * image's memory into this one, so a failed conversion leaves the current pixels in place.
 */
#include "Common/Grafik/ImageData.h"

#include "Common/Grafik/PixelAccess.h"
#include "platform/DebugOutput.h"

#include <cstring>
#include <limits>
#include <new>

namespace NRV::Graphic {

namespace {

// The line of the pixel GetPixel and RawPixel read, with x and y moved to
// the first pixel when they lie outside the picture; null, after a debug
// message for a format they cannot read, when there is nothing to read.
const std::uint8_t* PixelLine(const ImageData& image, int& x, int& y) {
    // Formats outside the range from IDF_PALETTED8 to IDF_A4R4G4B4 have no per-pixel read below,
    // so they are refused first, even on an empty image.
    if (image.Format() < IDF_PALETTED8 || image.Format() > IDF_A4R4G4B4) {
        DebugPrint("ImageData::GetPixel unsupported format %d\n", image.Format());
        return nullptr;
    }
    // No memory or a zero size leaves no pixel, not even the first, so null makes both callers
    // return 0.
    if (image.Data() == nullptr || image.Width() == 0 || image.Height() == 0) {
        return nullptr;
    }
    // One coordinate out of range resets both: (5, -1) in a 10 x 10 image reads (0, 0), not (5,
    // 0).
    if (x < 0 || x >= image.Width() || y < 0 || y >= image.Height()) {
        x = 0;
        y = 0;
    }
    return image.LineData(y);
}

} // namespace

// Delegating to the default constructor gives every member its default before the assignment runs,
// so CreateData starts from an empty image.
ImageData::ImageData(const ImageData& other) : ImageData() {
    *this = other;
}

ImageData& ImageData::operator=(const ImageData& other) {
    if (this == &other) {
        return *this;
    }
    // Allocates with the minimum stride, whatever the other's stride is; if this fails, nothing
    // here has changed.
    if (!CreateData(other.width_, other.height_, other.format_, 0)) {
        return *this;
    }
    palette_ = other.palette_;
    transparentColor_ = other.transparentColor_;
    // Only the minimum bytes of each line are copied because the two strides may differ; padding
    // in the other's lines is not carried over.
    if (data_ != nullptr && other.data_ != nullptr) {
        for (int y = 0; y < height_; ++y) {
            std::memcpy(LineData(y), other.LineData(y), static_cast<std::size_t>(minBytesPerLine_));
        }
    }
    return *this;
}

bool ImageData::CreateData(int width, int height, std::int32_t format, int bytesPerLine) {
    // Computed in 64 bits so that a line longer than int can hold is caught by the check below
    // instead of wrapping.
    std::int64_t minimum = MinBytesPerLine(format, width);
    if (width < 0 || height < 0 || bytesPerLine < 0 || minimum > std::numeric_limits<int>::max() ||
        (bytesPerLine != 0 && bytesPerLine < minimum)) {
        DebugPrint("ImageData::CreateData invalid size %d x %d, %d bytes per line of format %d",
                   width, height, bytesPerLine, format);
        return false;
    }
    // With bytesPerLine 0 and a minimum of 30 bytes the stride is 30, and a height of 4 then needs
    // 120 bytes.
    std::int64_t stride = bytesPerLine != 0 ? bytesPerLine : minimum;
    std::int64_t bytes = stride * height;
    std::unique_ptr<std::uint8_t[]> memory;
    // A total of zero bytes allocates nothing and leaves data_ null, which LineData and the pixel
    // reads treat as no memory.
    if (bytes > 0) {
        memory.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
        if (memory == nullptr) {
            DebugPrint("ImageData::CreateData new failed to alloc %lld bytes",
                       static_cast<long long>(bytes));
            return false;
        }
        // Zeroed, so stride padding and any lines a copy or conversion leaves unwritten read as
        // zero.
        std::memset(memory.get(), 0, static_cast<std::size_t>(bytes));
    }
    // Members change only from here on, after every check and the allocation have passed, which
    // keeps the image unchanged on failure; moving into owned_ frees any memory owned before.
    owned_ = std::move(memory);
    data_ = owned_.get();
    width_ = width;
    height_ = height;
    bytesPerLine_ = static_cast<int>(stride);
    minBytesPerLine_ = static_cast<int>(minimum);
    format_ = format;
    // The palette is replaced by a fresh one sized for the format; operator= assigns the other's
    // palette after this.
    palette_ = NRV::Graphic::Palette(PaletteEntriesOf(format));
    return true;
}

bool ImageData::AdoptData(int width, int height, std::int32_t format, int bytesPerLine,
                          std::unique_ptr<std::uint8_t[]> memory) {
    std::int64_t minimum = MinBytesPerLine(format, width);
    if (width < 0 || height < 0 || bytesPerLine < 0 || minimum > std::numeric_limits<int>::max() ||
        (bytesPerLine != 0 && bytesPerLine < minimum) ||
        (memory == nullptr && minimum * height > 0)) {
        DebugPrint("ImageData::AdoptData invalid size %d x %d, %d bytes per line of format %d",
                   width, height, bytesPerLine, format);
        // Returning here destroys the memory parameter, so the refused memory is freed.
        return false;
    }
    owned_ = std::move(memory);
    data_ = owned_.get();
    width_ = width;
    height_ = height;
    bytesPerLine_ = static_cast<int>(bytesPerLine != 0 ? bytesPerLine : minimum);
    minBytesPerLine_ = static_cast<int>(minimum);
    format_ = format;
    palette_ = NRV::Graphic::Palette(PaletteEntriesOf(format));
    return true;
}

void ImageData::SetData(int width, int height, int bytesPerLine, std::int32_t format,
                        std::uint8_t* memory) {
    // Negative sizes are clamped to 0 instead of refused, so SetData has no failure path.
    std::int64_t minimum = MinBytesPerLine(format, width < 0 ? 0 : width);
    // Frees memory the image owned; from here the memory stays the caller's and OwnsData gives
    // false.
    owned_.reset();
    data_ = memory;
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    minBytesPerLine_ =
        static_cast<int>(std::min<std::int64_t>(minimum, std::numeric_limits<int>::max()));
    // Unlike CreateData, a positive stride below the minimum is kept as given.
    bytesPerLine_ = bytesPerLine > 0 ? bytesPerLine : minBytesPerLine_;
    format_ = format;
}

std::uint8_t* ImageData::LineData(int y) {
    // Any y outside the lines, or no memory, gives the start of the memory, which is null when
    // there is none.
    if (data_ == nullptr || y < 0 || y >= height_) {
        return data_;
    }
    // The offset is formed as ptrdiff_t so y x bytesPerLine_ cannot overflow int on large images.
    return data_ + static_cast<std::ptrdiff_t>(y) * bytesPerLine_;
}

const std::uint8_t* ImageData::LineData(int y) const {
    return const_cast<ImageData*>(this)->LineData(y);
}

std::uint32_t ImageData::RawPixel(int x, int y) const {
    const std::uint8_t* line = PixelLine(*this, x, y);
    if (line == nullptr) {
        return 0;
    }
    // Bytes are combined lowest first: 0x11 0x22 0x33 in R8G8B8 gives 0x332211.
    switch (format_) {
    case IDF_PALETTED8:
    case IDF_A8:
        return line[x];
    case IDF_R8G8B8: {
        const std::uint8_t* p = line + 3 * x;
        return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    }
    case IDF_X8R8G8B8:
    case IDF_A8R8G8B8: {
        const std::uint8_t* p = line + 4 * x;
        return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
               (std::uint32_t{p[3]} << 24);
    }
    // Every remaining format PixelLine lets through is read as two bytes at 2 x x.
    default:
        return Pixels::Load16(line + 2 * x);
    }
}

std::uint32_t ImageData::GetPixel(int x, int y) const {
    const std::uint8_t* line = PixelLine(*this, x, y);
    if (line == nullptr) {
        return 0;
    }
    if (format_ == IDF_PALETTED8) {
        // Palette entries give only RGB, so alpha is forced opaque.
        return 0xFF000000u | palette_.Rgb(line[x]);
    }
    return Pixels::DirectArgb(format_, line, x);
}

void ImageData::CopyRectInto(ImageData& target, int sourceX, int sourceY, int width,
                             int height) const {
    // 15-bit pixels take two bytes each, so they are copied as 16-bit ones.
    int bits = BitsPerPixel(format_);
    if (bits == 15) {
        bits = 16;
    }
    // Nothing is clipped here: the caller keeps the rectangle inside this image and within the
    // target's lines.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = LineData(sourceY + y);
        std::uint8_t* to = target.LineData(y);
        // Whole-byte pixels copy as one run per line; smaller ones move one palette index at a
        // time because a pixel may start inside a byte.
        if (bits >= 8) {
            std::size_t bytesPerPixel = static_cast<std::size_t>(bits / 8);
            std::memcpy(to, from + bytesPerPixel * static_cast<std::size_t>(sourceX),
                        bytesPerPixel * static_cast<std::size_t>(width));
        } else {
            for (int x = 0; x < width; ++x) {
                Pixels::SetPaletteIndex(format_, to, x,
                                        Pixels::PaletteIndex(format_, from, sourceX + x));
            }
        }
    }
}

ImageData::ConvertResult ImageData::ConvertToImpl(std::unique_ptr<ImageData>& result,
                                                  std::int32_t format, int bytesPerLine,
                                                  bool useTransparentColor,
                                                  std::uint32_t transparentColor, int sourceX,
                                                  int sourceY, int width, int height) const {
    // A width or height of 0 stands for this image's full size, whatever sourceX and sourceY are.
    if (width == 0) {
        width = width_;
    }
    if (height == 0) {
        height = height_;
    }
    // The same format needs no conversion unless a transparent colour must be written into an
    // alpha channel.
    bool copy = format == format_ && (!useTransparentColor || !HasAlpha(format));
    if (!copy && !Pixels::HasConversion(format_, format)) {
        // Said before any memory is taken for a target that cannot be filled.
        DebugPrint("ImageData::ConvertInto missing conversion code from %d to %d", format_, format);
        return ConvertResult::Unsupported;
    }
    auto target = std::make_unique<ImageData>();
    // The target gets the full requested size even when the copy below is cut short; the rest
    // stays zero from CreateData.
    if (!target->CreateData(width, height, format, bytesPerLine)) {
        return ConvertResult::NoMemory;
    }
    if (copy) {
        if (sourceX < 0 || sourceY < 0) {
            return ConvertResult::Unsupported;
        }
        // Cut to this image: width_ 100, sourceX 90 and width 20 copy 10 columns, and a start past
        // the edge copies none.
        int w = std::max(0, std::min(width, width_ - sourceX));
        int h = std::max(0, std::min(height, height_ - sourceY));
        if (data_ != nullptr) {
            CopyRectInto(*target, sourceX, sourceY, w, h);
        }
        // Only the copy path takes this image's palette into the target.
        target->palette_ = palette_;
    } else if (!ConvertInto(target.get(), useTransparentColor, transparentColor, sourceX, sourceY,
                            width, height)) {
        return ConvertResult::Unsupported;
    }
    // result is set only on Done; every other outcome leaves it as it was.
    result = std::move(target);
    return ConvertResult::Done;
}

std::unique_ptr<ImageData> ImageData::ConvertTo(std::int32_t format, int bytesPerLine,
                                                bool useTransparentColor,
                                                std::uint32_t transparentColor, int sourceX,
                                                int sourceY, int width, int height) const {
    std::unique_ptr<ImageData> result;
    ConvertResult outcome = ConvertToImpl(result, format, bytesPerLine, useTransparentColor,
                                          transparentColor, sourceX, sourceY, width, height);
    // NoMemory was already reported by CreateData, so only Unsupported adds a message; both give
    // null.
    if (outcome == ConvertResult::Unsupported) {
        DebugPrint("ImageData::ConvertTo Unsupported Conversion %d to %d.\n", format_, format);
    }
    return result;
}

bool ImageData::ConvertSelfTo(std::int32_t format, int bytesPerLine, bool useTransparentColor,
                              std::uint32_t transparentColor, int sourceX, int sourceY, int width,
                              int height) {
    // The same test as the copy path in ConvertToImpl; here it returns at once, ignoring the
    // rectangle and bytesPerLine, and stores no transparent colour.
    if (format == format_ && (!useTransparentColor || !HasAlpha(format))) {
        return true;
    }
    std::unique_ptr<ImageData> converted;
    ConvertResult outcome = ConvertToImpl(converted, format, bytesPerLine, useTransparentColor,
                                          transparentColor, sourceX, sourceY, width, height);
    if (outcome == ConvertResult::Unsupported) {
        DebugPrint("ImageData::ConvertSelfTo Unsupported Conversion %d to %d (%d,%x).\n", format_,
                   format, useTransparentColor ? 1 : 0, transparentColor);
        return false;
    }
    if (outcome == ConvertResult::NoMemory) {
        // The size is worked out again with 0 standing for this image's size, as ConvertToImpl did
        // for the target it could not create.
        DebugPrint("ImageData::ConvertSelfTo new failed to alloc %lld bytes",
                   static_cast<long long>(MinBytesPerLine(format, width != 0 ? width : width_)) *
                       (height != 0 ? height : height_));
        return false;
    }
    // The converted image always owns its memory, since CreateData made it; it is moved here, and
    // converted is then destroyed without it.
    owned_ = std::move(converted->owned_);
    data_ = owned_.get();
    width_ = converted->width_;
    height_ = converted->height_;
    bytesPerLine_ = converted->bytesPerLine_;
    minBytesPerLine_ = converted->minBytesPerLine_;
    format_ = converted->format_;
    // Stored whether or not useTransparentColor was set.
    transparentColor_ = transparentColor;
    // Only a paletted target brings its palette over; any other keeps the old one.
    if (format == IDF_PALETTED8) {
        palette_ = converted->palette_;
    }
    return true;
}

} // namespace NRV::Graphic
