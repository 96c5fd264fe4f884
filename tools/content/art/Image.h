// An RGBA picture in premultiplied floating point: the canvas every drawing is
// made on, and the unit the sheets are packed from. Compositing is "source
// over"; reading outside the picture gives transparent black.
#pragma once

#include "Colour.h"
#include "Paint.h"
#include "Path.h"
#include "Raster.h"

#include <vector>

namespace Art {

struct Pixel {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f; // premultiplied
};

class Image {
public:
    Image() = default;
    Image(int width, int height)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return {};
        }
        return pixels_[Index(x, y)];
    }
    Pixel& Ref(int x, int y) { return pixels_[Index(x, y)]; }

    // The colour of a pixel without premultiplication (black when transparent).
    Rgba Straight(int x, int y) const;

    void Fill(const Path& path, const Paint& paint);
    void Fill(const Path& path, Rgba colour) { Fill(path, Solid(colour)); }
    void FillMask(const Mask& mask, const Paint& paint);
    // A band of the given width along the points, round capped and joined.
    void Stroke(const std::vector<Point>& points, float width, Rgba colour);

    // Composites src over this picture with src's top-left at (dx, dy).
    void Draw(const Image& src, int dx, int dy, float opacity = 1.0f);
    // Composites src behind this picture ("destination over"), with src's
    // top-left at (dx, dy): for shadows and outlines under a finished figure.
    void DrawBehind(const Image& src, int dx, int dy);

    // Keeps only what lies inside the mask.
    void ClipTo(const Mask& mask);
    Mask Alpha() const;

    Image Crop(int x, int y, int width, int height) const;
    Image MirroredX() const;
    // Each channel multiplied by the colour: how the renderer tints a section.
    Image Tinted(Rgba colour) const;
    // Box-filtered to half the size: how a 64 x 64 section looks drawn at 32 x 32.
    Image HalfSize() const;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

} // namespace Art
