#include "sdl/renderer/PixelRuns.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SdlRender {

namespace {

const std::uint32_t* Row(const void* pixels, int pitch, int row) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(pixels) +
                                                  std::ptrdiff_t(row) * pitch);
}

// What a translucent texel adds to the pixel under it; its top byte, a - 1,
// is what SDL adds for the frame's top byte (255 * a >> 8) and keeps a.
std::uint32_t Share(std::uint32_t texel) {
    const std::uint32_t a = texel >> 24;
    return (a - 1) << 24 | (((texel >> 16) & 0xFF) * a >> 8) << 16 |
           (((texel >> 8) & 0xFF) * a >> 8) << 8 | ((texel & 0xFF) * a >> 8);
}

// The share plus (p * (255 - a) >> 8) for each byte p of the pixel, two
// bytes per multiplication: every product stays below 1 << 16, so the
// bytes never reach each other.
std::uint32_t Mix(std::uint32_t share, std::uint32_t pixel) {
    const std::uint32_t keep = 254 - (share >> 24);
    const std::uint32_t rb = ((pixel & 0x00FF00FFu) * keep >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((pixel >> 8) & 0x00FF00FFu) * keep) & 0xFF00FF00u;
    return share + rb + ag;
}

#if defined(__SSE2__)
// Mix for four pixels at once, each byte widened to 16 bits for its
// product. Tile rims are short runs: this still takes about 40 % off a
// tile's time.
__m128i MixWide(__m128i shares, __m128i pixels) {
    const __m128i zero = _mm_setzero_si128();
    __m128i keep = _mm_sub_epi32(_mm_set1_epi32(254), _mm_srli_epi32(shares, 24));
    keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
    const __m128i low =
        _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi32(keep, keep));
    const __m128i high =
        _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi32(keep, keep));
    const __m128i kept = _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
    return _mm_add_epi8(shares, kept);
}
#endif

[[gnu::always_inline]] inline void MixSpan(std::uint32_t* pixel, const std::uint32_t* share,
                                           std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        auto* to = reinterpret_cast<__m128i*>(pixel + i);
        const __m128i mixed = MixWide(_mm_loadu_si128(reinterpret_cast<const __m128i*>(share + i)),
                                      _mm_loadu_si128(to));
        _mm_storeu_si128(to, mixed);
    }
    if (i + 2 <= count) {
        auto* to = reinterpret_cast<__m128i*>(pixel + i);
        const __m128i mixed = MixWide(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(share + i)),
                                      _mm_loadl_epi64(to));
        _mm_storel_epi64(to, mixed);
        i += 2;
    }
#endif
    for (; i < count; ++i) {
        pixel[i] = Mix(share[i], pixel[i]);
    }
}

// Opaque spans of a tile's row are a few dozen texels: a call to memcpy
// for each cost more than the copying (a title frame has thousands).
[[gnu::always_inline]] inline void CopySpan(std::uint32_t* pixel, const std::uint32_t* texel,
                                            std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel + i)));
    }
    switch (count - i) {
    case 3:
        pixel[i + 2] = texel[i + 2];
        [[fallthrough]];
    case 2:
        pixel[i + 1] = texel[i + 1];
        [[fallthrough]];
    case 1:
        pixel[i] = texel[i];
        break;
    default:
        break;
    }
#else
    std::memcpy(pixel + i, texel + i, (count - i) * sizeof(std::uint32_t));
#endif
}

} // namespace

PixelRuns::PixelRuns(const void* pixels, int width, int height, int pitch) {
    if (pixels == nullptr || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        pitch < width * 4) {
        NRV::DebugPrint("PixelRuns::PixelRuns Refusing %d x %d texels, pitch %d%s", width, height,
                        pitch, pixels == nullptr ? ", no pixels" : "");
        return;
    }
    // Counted first, so that the lists are allocated once at their size.
    std::size_t runs = 0;
    std::size_t texels = 0;
    for (int r = 0; r < height; ++r) {
        const std::uint32_t* row = Row(pixels, pitch, r);
        int kind = -1;
        for (int c = 0; c < width; ++c) {
            const std::uint32_t a = row[c] >> 24;
            const int now = a == 0 ? -1 : (a == 255 ? 1 : 0);
            if (now != -1) {
                ++texels;
                runs += now != kind;
            }
            kind = now;
        }
    }
    width_ = width;
    height_ = height;
    rows_.reserve(std::size_t(height) + 1);
    runs_.reserve(runs);
    texels_.reserve(texels);
    for (int r = 0; r < height; ++r) {
        rows_.push_back(std::uint32_t(runs_.size()));
        const std::uint32_t* row = Row(pixels, pitch, r);
        int kind = -1;
        for (int c = 0; c < width; ++c) {
            const std::uint32_t texel = row[c];
            const std::uint32_t a = texel >> 24;
            const int now = a == 0 ? -1 : (a == 255 ? 1 : 0);
            if (now != -1) {
                if (now != kind) {
                    runs_.push_back({std::uint32_t(texels_.size()), std::uint16_t(c), 0, now == 1});
                }
                ++runs_.back().length;
                texels_.push_back(now == 1 ? texel : Share(texel));
            }
            kind = now;
        }
    }
    rows_.push_back(std::uint32_t(runs_.size()));
}

std::size_t PixelRuns::Bytes() const {
    return sizeof(*this) + rows_.capacity() * sizeof(rows_[0]) + runs_.capacity() * sizeof(Run) +
           texels_.capacity() * sizeof(texels_[0]);
}

void PixelRuns::Blend(void* dstPixels, int dstPitch, int dstW, int dstH, int x, int y,
                      const SDL_Rect& clip) const {
    if (Empty()) {
        return;
    }
    if (dstPixels == nullptr || dstW <= 0 || dstH <= 0 || dstPitch < 4LL * dstW) {
        NRV::DebugPrint("PixelRuns::Blend Refusing a frame of %d x %d pixels, pitch %d%s", dstW,
                        dstH, dstPitch, dstPixels == nullptr ? ", no pixels" : "");
        return;
    }
    // The texels that land inside the clip and the frame, in the picture's
    // own columns and rows (64 bits: x and y may lie anywhere).
    const long long left = std::max({0LL, (long long)clip.x - x, -(long long)x});
    const long long right =
        std::min({(long long)width_, (long long)clip.x + clip.w - x, (long long)dstW - x});
    const long long top = std::max({0LL, (long long)clip.y - y, -(long long)y});
    const long long bottom =
        std::min({(long long)height_, (long long)clip.y + clip.h - y, (long long)dstH - y});
    if (left >= right || top >= bottom) {
        return;
    }
    // Most pictures are drawn with whole rows: their runs need no cutting.
    const bool wholeRows = left == 0 && right == width_;
    for (long long r = top; r < bottom; ++r) {
        auto* line = reinterpret_cast<std::uint32_t*>(static_cast<char*>(dstPixels) +
                                                      std::ptrdiff_t(r + y) * dstPitch);
        const Run* run = runs_.data() + rows_[std::size_t(r)];
        const Run* end = runs_.data() + rows_[std::size_t(r) + 1];
        if (wholeRows) {
            for (; run != end; ++run) {
                std::uint32_t* pixel = line + (run->x + x);
                const std::uint32_t* texel = texels_.data() + run->texel;
                if (run->opaque) {
                    CopySpan(pixel, texel, run->length);
                } else {
                    MixSpan(pixel, texel, run->length);
                }
            }
            continue;
        }
        for (; run != end && run->x < right; ++run) {
            const long long from = std::max<long long>(run->x, left);
            const long long to = std::min<long long>(run->x + run->length, right);
            if (from >= to) {
                continue;
            }
            const std::uint32_t* texel = texels_.data() + run->texel + (from - run->x);
            std::uint32_t* pixel = line + (from + x);
            const std::size_t count = std::size_t(to - from);
            if (run->opaque) {
                CopySpan(pixel, texel, count);
                continue;
            }
            MixSpan(pixel, texel, count);
        }
    }
}

} // namespace SdlRender
