/*
 * Implements the canvas operations on premultiplied pixels: filling rasterised paths with a paint,
 * compositing whole images over or behind each other, masking, and making cropped, mirrored,
 * tinted or halved copies. Compositing goes through Over, the source-over rule for premultiplied
 * colour, so paint colours are premultiplied by coverage before they reach it. Reads use At, which
 * returns transparent black outside the picture. Writes use Ref, which does no bounds check, so
 * every loop writes only inside width_ by height_.
 */
#include "Image.h"

#include <algorithm>

namespace Art {
namespace {

// In premultiplied form, source-over is src plus dst scaled by what src leaves uncovered. A
// half-covering white (0.5, 0.5, 0.5, 0.5) over opaque black (0, 0, 0, 1) gives 0.5 grey with
// alpha 1.
void Over(Pixel& dst, const Pixel& src) {
    const float k = 1.0f - src.a;
    dst.r = src.r + dst.r * k;
    dst.g = src.g + dst.g * k;
    dst.b = src.b + dst.b * k;
    dst.a = src.a + dst.a * k;
}

// Coverage scales alpha, so a pixel half inside the path gets half the colour's opacity. Clamping
// keeps alpha within 0..1 before the colour channels are multiplied by it.
Pixel Premultiplied(const Rgba& c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    return {c.r * a, c.g * a, c.b * a, a};
}

} // namespace

Rgba Image::Straight(int x, int y) const {
    const Pixel p = At(x, y);
    // A fully transparent pixel has no colour to recover, so the division is skipped.
    if (p.a <= 0.0f) {
        return {0, 0, 0, 0};
    }
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Image::Fill(const Path& path, const Paint& paint) {
    FillMask(Rasterise(path, width_, height_), paint);
}

void Image::FillMask(const Mask& mask, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float cover = mask.At(x, y);
            if (cover <= 0.0f) {
                continue;
            }
            // The paint is sampled at the pixel centre, matching the plane's rule that pixel (x,
            // y) spans x..x+1.
            const Point centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            Over(Ref(x, y), Premultiplied(paint(centre), cover));
        }
    }
}

void Image::Stroke(const std::vector<Point>& points, float width, Rgba colour) {
    Path band;
    band.AddStroke(points, width);
    Fill(band, colour);
}

// Opacity scales all four premultiplied channels together, which fades the source without changing
// its hue. Target pixels beyond this picture are skipped, so src may hang over any edge.
void Image::Draw(const Image& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.height_; ++y) {
        for (int x = 0; x < src.width_; ++x) {
            const int tx = x + dx;
            const int ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            Pixel p = src.At(x, y);
            p.r *= opacity;
            p.g *= opacity;
            p.b *= opacity;
            p.a *= opacity;
            Over(Ref(tx, ty), p);
        }
    }
}

void Image::DrawBehind(const Image& src, int dx, int dy) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Where src does not reach, At gives transparent black, so those pixels keep their own
            // value. This pixel is composited over src and the result is stored, which gives
            // destination over.
            Pixel under = src.At(x - dx, y - dy);
            Over(under, At(x, y));
            Ref(x, y) = under;
        }
    }
}

void Image::ClipTo(const Mask& mask) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Multiplying every channel by the mask keeps the pixel premultiplied, and a mask
            // value of 0 clears it entirely.
            const float m = mask.At(x, y);
            Pixel& p = Ref(x, y);
            p.r *= m;
            p.g *= m;
            p.b *= m;
            p.a *= m;
        }
    }
}

Mask Image::Alpha() const {
    Mask mask(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            mask.Ref(x, y) = At(x, y).a;
        }
    }
    return mask;
}

Image Image::Crop(int x0, int y0, int width, int height) const {
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.Ref(x, y) = At(x0 + x, y0 + y);
        }
    }
    return out;
}

Image Image::MirroredX() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            out.Ref(x, y) = At(width_ - 1 - x, y);
        }
    }
    return out;
}

// Colour channels are scaled by the tint's channel times its alpha, and alpha by the tint's alpha,
// so the result stays premultiplied. For example, a tint of (1, 0.5, 0.5, 1) halves green and blue
// and leaves alpha unchanged.
Image Image::Tinted(Rgba colour) const {
    Image out = *this;
    for (Pixel& p : out.pixels_) {
        p.r *= colour.r * colour.a;
        p.g *= colour.g * colour.a;
        p.b *= colour.b * colour.a;
        p.a *= colour.a;
    }
    return out;
}

Image Image::HalfSize() const {
    // An odd width or height drops the last column or row. Each output pixel averages the 2 x 2
    // block at (2x, 2y): the low bit of k gives the column offset and the high bit gives the row
    // offset.
    Image out(width_ / 2, height_ / 2);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            Pixel sum;
            for (int k = 0; k < 4; ++k) {
                const Pixel p = At(2 * x + (k & 1), 2 * y + (k >> 1));
                sum.r += p.r * 0.25f;
                sum.g += p.g * 0.25f;
                sum.b += p.b * 0.25f;
                sum.a += p.a * 0.25f;
            }
            out.Ref(x, y) = sum;
        }
    }
    return out;
}

} // namespace Art
