#pragma once

// A picture kept as runs of like texels, for drawing it unscaled into a
// 32-bit frame without SDL. SDL's blitter for a translucent ARGB8888 picture
// on an RGB888 frame tests the alpha of every texel; on the title that one
// loop is the largest cost of a software-drawn frame. Level tiles are mostly
// opaque with translucent rims and soldiers mostly clear, so each row is
// kept as spans: clear texels (alpha 0) are only skipped, opaque ones
// (alpha 255) copied as whole lines, and only the translucent ones blended.
//
// The picture comes as ARGB8888 rows with straight alpha. Blend gives the
// frame exactly the 32 bits per pixel SDL_BlitSurface gives it when the
// picture is an ARGB8888 surface in SDL_BLENDMODE_BLEND without colour or
// alpha modulation and the frame an RGB888 surface with the same clip
// rectangle. That is, per texel of alpha a:
//   a == 0:   the pixel stays as it was, top byte included;
//   a == 255: the pixel becomes 0xFF000000 | the texel's colour;
//   else:     each of the four bytes becomes (s * a >> 8) + (d * (255 - a) >> 8),
//             d the pixel's byte and s the texel's colour byte, or 255 for
//             the top byte.
//
// The object owns copies of the texels it needs (none of the clear ones);
// the source rows are not kept. Pictures of no width or height, wider or
// taller than MAX_SIDE, or whose pitch is shorter than a row are refused
// (with a debug message): the object stays empty and draws nothing.

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SdlRender {

class PixelRuns {
public:
    static constexpr int MAX_SIDE = 8192;

    PixelRuns() = default;
    // pitch: bytes from one row's start to the next; at least width * 4.
    PixelRuns(const void* pixels, int width, int height, int pitch);

    bool Empty() const { return width_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Memory held, this object included (for budgets).
    std::size_t Bytes() const;

    // Draws the picture with its top left corner at (x, y) pixels of a frame
    // of dstW x dstH pixels (32-bit 0x??RRGGBB, rows dstPitch bytes apart),
    // touching only pixels inside both clip and the frame. x and y may lie
    // anywhere, the picture partly or wholly outside.
    void Blend(void* dstPixels, int dstPitch, int dstW, int dstH, int x, int y,
               const SDL_Rect& clip) const;

private:
    // Texels of one colour kind side by side in a row. Clear texels have no
    // runs: they are the gaps between them.
    struct Run {
        std::uint32_t texel; // index of the first in texels_
        std::uint16_t x;     // first column
        std::uint16_t length;
        bool opaque;
    };

    int width_ = 0;
    int height_ = 0;
    // Row r's runs are runs_[rows_[r]] up to runs_[rows_[r + 1]].
    std::vector<std::uint32_t> rows_;
    std::vector<Run> runs_;
    // Opaque texels as they are drawn (0xFF000000 | colour); translucent
    // ones as their share of the result, (a - 1) << 24 | (r * a >> 8) << 16 |
    // (g * a >> 8) << 8 | (b * a >> 8), which for 1 <= a <= 254 is also
    // (255 * a >> 8) in the top byte and keeps a.
    std::vector<std::uint32_t> texels_;
};

} // namespace SdlRender
