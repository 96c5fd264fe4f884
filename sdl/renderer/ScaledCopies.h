#pragma once

// Copies of texture sections at the size and colour they are drawn with, for
// SDL's software renderer. There, a section drawn larger or smaller than its
// texels, or tinted, goes through SDL's general per-pixel blitter, several
// times slower than an unscaled copy; the level's 64-texel tiles drawn at 32
// or 21 pixels every frame cost most of a title frame. A copy is made once,
// by SDL's own scaled blit (the same texels SDL picks when it draws the
// section scaled: a copy drawn unscaled at the place SDL would put the
// scaled section gives the same picture, blending rounded within a step or
// two where texels are translucent), with the colour and alpha applied.
//
// Copies belong to this cache: they live until Forget (their source
// changed or went away) or Clear. The cache holds at most PixelBudget
// pixels (4 bytes each); once a new copy would pass it, Get answers null
// (the caller draws scaled) and Full says so until Clear. A hardware
// renderer scales in the GPU for nothing: only the software path uses this.

#include "sdl/renderer/SdlTexture.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>

namespace SdlRender {

class ScaledCopies {
public:
    // About 4 MB of copies.
    static constexpr long long DEFAULT_BUDGET = 1 << 20;
    // Larger targets are drawn scaled: a whole picture stretched once a
    // frame gains little and would take much memory.
    static constexpr int MAX_SIDE = 256;

    explicit ScaledCopies(long long pixelBudget = DEFAULT_BUDGET) : budget_(pixelBudget) {}

    // The section of source (texels; inside it) at width x height pixels,
    // tinted by colour as SDL's colour and alpha modulation tint it. Made
    // now when it is new (SDL draws whatever it holds queued first; the
    // renderer's target and clip are kept). Null when the sizes are
    // unusable, the budget is spent or SDL fails.
    SdlTexture* Get(SDL_Renderer* renderer, SdlTexture& source, const SDL_Rect& section, int width,
                    int height, SDL_Color colour);
    // The copy Get made of this, null when there is none: it needs no
    // pixels of the source's (which may have given them back).
    SdlTexture* Find(const SdlTexture& source, const SDL_Rect& section, int width, int height,
                     SDL_Color colour) const;
    // The format opaque copies are kept in: the frame's, so that drawing
    // them copies lines; ARGB8888 (the default) or a 32-bit format without
    // alpha in the same order.
    void SetOpaqueFormat(Uint32 format) { opaqueFormat_ = format; }
    // Drops the copies made from source.
    void Forget(const SdlTexture* source);
    void Clear();

    bool Full() const { return full_; }
    std::size_t Count() const { return copies_.size(); }
    long long Pixels() const { return pixels_; }

private:
    struct Key {
        const SdlTexture* source;
        int x, y, w, h;
        int width, height;
        std::uint32_t rgba;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key KeyOf(const SdlTexture& source, const SDL_Rect& section, int width, int height,
                     SDL_Color colour);
    std::unique_ptr<SdlTexture> Make(SDL_Renderer* renderer, SdlTexture& source,
                                     const SDL_Rect& section, int width, int height,
                                     SDL_Color colour) const;

    // The copies found lately, by hash, in front of the map: a level draws
    // the same few copies every frame, and the map's nodes lie scattered
    // (most of a lookup went into walking them).
    struct Recent {
        Key key{};
        SdlTexture* copy = nullptr;
    };
    static constexpr std::size_t RECENT = 256;
    void ForgetRecent();

    long long budget_;
    Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
    long long pixels_ = 0;
    bool full_ = false;
    std::unordered_map<Key, std::unique_ptr<SdlTexture>, KeyHash> copies_;
    mutable std::array<Recent, RECENT> recent_{};
};

} // namespace SdlRender
