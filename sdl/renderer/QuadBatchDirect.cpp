// What QuadBatch draws without SDL's geometry: one-colour rectangles as
// fills, and, into the window's surface of SDL's software renderer,
// translucent fills and unscaled copies, with SDL's own arithmetic at a
// fraction of its cost.

#include "sdl/renderer/PixelRuns.h"
#include "sdl/renderer/QuadBatch.h"
#include "sdl/renderer/SdlTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SdlRender {

namespace {

// By conversion, not by calls into libm: this runs several times a quad.
bool Whole(float value) {
    return std::fabs(value) < float(1 << 24) && float(int(value)) == value;
}

} // namespace

bool QuadBatch::NearlyWhole(float value, int& whole) {
    if (!(std::fabs(value) < float(1 << 24))) {
        return false;
    }
    const int nearest = int(value + (value < 0 ? -0.5f : 0.5f));
    if (!(std::fabs(value - float(nearest)) < 1e-3f)) {
        return false;
    }
    whole = nearest;
    return true;
}

bool QuadBatch::WholeRectangle(const SDL_Vertex* v, SDL_Rect& rect) {
    const float x0 = v[0].position.x, y0 = v[0].position.y;
    const float x1 = v[2].position.x, y1 = v[2].position.y;
    if (!(x1 > x0 && y1 > y0) || !Whole(x0) || !Whole(y0) || !Whole(x1) || !Whole(y1) ||
        v[1].position.x != x1 || v[1].position.y != y0 || v[3].position.x != x0 ||
        v[3].position.y != y1) {
        return false;
    }
    rect = SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    return true;
}

bool QuadBatch::OneColour(const SDL_Vertex* v) {
    for (int i = 1; i < 4; ++i) {
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) {
            return false;
        }
    }
    return true;
}

bool QuadBatch::Fillable(const BatchKey& key, const SDL_Vertex* v, SDL_Rect& rect) const {
    // SDL's additive fill weighs the colour differently from its additive
    // copy: such quads stay stretched textures.
    return fills_ && key.solid &&
           (key.blend == SDL_BLENDMODE_NONE || key.blend == SDL_BLENDMODE_BLEND) &&
           WholeRectangle(v, rect) && OneColour(v);
}

bool QuadBatch::Blittable(const BatchKey& key, const SDL_Vertex* v, SDL_Rect& rect,
                          SDL_Point& origin) const {
    const SDL_Color c = v[0].color;
    // An opaque texture copied or blended at full alpha comes out the same.
    const bool copied =
        key.blend == SDL_BLENDMODE_BLEND ||
        (key.blend == SDL_BLENDMODE_NONE && key.texture != nullptr && key.texture->Opaque());
    if (!copied || key.texture == nullptr || !WholeRectangle(v, rect) || !OneColour(v) ||
        c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) {
        return false;
    }
    // Unscaled: the texels the quad shows (the whole texture, or the part
    // a clip left) are as many as its pixels.
    const float width = float(key.texture->Width());
    const float height = float(key.texture->Height());
    int u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (!NearlyWhole(v[0].tex_coord.x * width, u0) || !NearlyWhole(v[0].tex_coord.y * height, v0) ||
        !NearlyWhole(v[2].tex_coord.x * width, u1) || !NearlyWhole(v[2].tex_coord.y * height, v1) ||
        u1 - u0 != rect.w || v1 - v0 != rect.h || v[1].tex_coord.x != v[2].tex_coord.x ||
        v[1].tex_coord.y != v[0].tex_coord.y || v[3].tex_coord.x != v[0].tex_coord.x ||
        v[3].tex_coord.y != v[2].tex_coord.y) {
        return false;
    }
    origin = SDL_Point{rect.x - u0, rect.y - v0};
    return true;
}

bool QuadBatch::DirectClip(SDL_Rect& clip) const {
    if (direct_ == nullptr || renderer_ == nullptr || direct_->pixels == nullptr ||
        direct_->format->format != SDL_PIXELFORMAT_RGB888 ||
        SDL_GetRenderTarget(renderer_) != nullptr) {
        return false;
    }
    clip = SDL_Rect{0, 0, direct_->w, direct_->h};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_Rect sdl;
        SDL_RenderGetClipRect(renderer_, &sdl);
        if (!SDL_IntersectRect(&clip, &sdl, &clip)) {
            clip = SDL_Rect{0, 0, 0, 0};
        }
    }
    return true;
}

void QuadBatch::BlendDirectly(const SDL_Rect& area, SDL_Color colour) {
    // SDL's blended fill: the colour weighted by its alpha, plus each
    // channel weighted by the rest, each product divided by 255 rounding
    // down; a pixel without alpha keeps its top byte clear.
    const unsigned alpha = colour.a;
    const unsigned rest = 255 - alpha;
    const auto share = [alpha](unsigned channel) { return channel * alpha / 255; };
#if defined(__SSE2__)
    // For products below 65536, x / 255 rounded down is
    // (x + (x >> 8) + 1) >> 8: the channels of two pixels at once.
    const __m128i weight = _mm_set1_epi16(short(rest));
    const __m128i added =
        _mm_setr_epi16(short(share(colour.b)), short(share(colour.g)), short(share(colour.r)), 0,
                       short(share(colour.b)), short(share(colour.g)), short(share(colour.r)), 0);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    const auto half = [&](__m128i channels) {
        const __m128i x = _mm_mullo_epi16(channels, weight);
        const __m128i kept =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), one), 8);
        return _mm_add_epi16(kept, added);
    };
    const auto blend = [&](__m128i pixels) {
        const __m128i low = half(_mm_unpacklo_epi8(pixels, zero));
        const __m128i high = half(_mm_unpackhi_epi8(pixels, zero));
        return _mm_and_si128(_mm_packus_epi16(low, high), colourBytes);
    };
#else
    // One table a channel, as the weights are the same for every pixel.
    std::uint32_t red[256], green[256], blue[256];
    for (unsigned v = 0; v < 256; ++v) {
        const unsigned kept = v * rest / 255;
        red[v] = (kept + share(colour.r)) << 16;
        green[v] = (kept + share(colour.g)) << 8;
        blue[v] = kept + share(colour.b);
    }
#endif
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::uint32_t* pixel = DirectPixel(area.x, y);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= area.w; x += 4) {
            auto* four = reinterpret_cast<__m128i*>(pixel + x);
            _mm_storeu_si128(four, blend(_mm_loadu_si128(four)));
        }
        for (; x < area.w; ++x) {
            pixel[x] = std::uint32_t(_mm_cvtsi128_si32(blend(_mm_cvtsi32_si128(int(pixel[x])))));
        }
#else
        for (; x < area.w; ++x) {
            const std::uint32_t p = pixel[x];
            pixel[x] = red[(p >> 16) & 0xFF] | green[(p >> 8) & 0xFF] | blue[p & 0xFF];
        }
#endif
    }
}

void QuadBatch::FillDirectly(const SDL_Rect& area, SDL_Color colour) {
    const std::uint32_t value =
        SDL_MapRGBA(direct_->format, colour.r, colour.g, colour.b, colour.a);
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::uint32_t* pixel = DirectPixel(area.x, y);
        std::fill_n(pixel, area.w, value);
    }
}

bool QuadBatch::LockOpaque(const BatchKey& key, const void*& texels, int& pitch) const {
    if (direct_ == nullptr || key.solid || key.texture == nullptr || !key.texture->Opaque() ||
        key.texture->Handle() == nullptr ||
        (key.blend != SDL_BLENDMODE_NONE && key.blend != SDL_BLENDMODE_BLEND)) {
        return false;
    }
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(key.texture->Handle(), &format, &access, nullptr, nullptr) != 0 ||
        format != direct_->format->format || access != SDL_TEXTUREACCESS_STREAMING) {
        return false;
    }
    void* pixels = nullptr;
    if (SDL_LockTexture(key.texture->Handle(), nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    texels = pixels;
    return true;
}

void QuadBatch::UnlockOpaque(const BatchKey& key) const {
    SDL_UnlockTexture(key.texture->Handle());
}

void QuadBatch::CopyDirectly(const void* texels, int pitch, const SDL_Rect& area,
                             SDL_Point origin) {
    const auto* from = static_cast<const std::uint8_t*>(texels) +
                       std::ptrdiff_t(area.y - origin.y) * pitch +
                       std::ptrdiff_t(area.x - origin.x) * 4;
    for (int y = 0; y < area.h; ++y) {
        std::memcpy(DirectPixel(area.x, area.y + y), from + std::ptrdiff_t(y) * pitch,
                    std::size_t(area.w) * 4);
    }
}

std::uint32_t* QuadBatch::DirectPixel(int x, int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(direct_->pixels) +
                                            std::ptrdiff_t(y) * direct_->pitch) +
           x;
}

void QuadBatch::BlitDirectly(const PixelRuns& runs, const SDL_Rect& area, SDL_Point origin) {
    if (area.w > 0 && area.h > 0) {
        runs.Blend(direct_->pixels, direct_->pitch, direct_->w, direct_->h, origin.x, origin.y,
                   area);
    }
}

} // namespace SdlRender
