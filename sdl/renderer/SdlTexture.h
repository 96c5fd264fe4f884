#pragma once

// A texture of the SDL renderer. Whatever pixel format the caller asks for,
// the pixels are kept as 32-bit ARGB; Format() reports the caller's code,
// and a format without alpha is filled opaque.

#include "plugins/RenderTypes.h"

#include <SDL.h>

namespace SdlRender {

class SdlTexture : public Zandrel::XTexture {
public:
    // Takes ownership of the SDL texture.
    SdlTexture(SDL_Texture* texture, int width, int height, int format);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int Format() const override { return format_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    SDL_Texture* Handle() const { return texture_; }
    bool HasAlpha() const { return hasAlpha_; }
    // Whether every texel is opaque (set by whoever fills it): blending it
    // at full alpha is a plain copy, which SDL's software renderer does
    // several times faster.
    bool Opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }

    // Sets the filter only when it changes. The caller flushes SDL's queued
    // drawing first, because some SDL back ends apply it at once.
    bool NeedsScaleMode(SDL_ScaleMode mode) const { return scaleMode_ != mode; }
    void SetScaleMode(SDL_ScaleMode mode);

private:
    SDL_Texture* texture_;
    int width_;
    int height_;
    int format_;
    bool hasAlpha_;
    bool opaque_ = false;
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
};

} // namespace SdlRender
