/*
 * Wraps one SDL texture for the renderer. One constructor takes an existing SDL texture; the other
 * records only a file to decode later, and Adopt then installs the decoded texture. Evict can drop
 * an adopted texture and set the file as its source again. source_ names what still waits for
 * decoding and file_ the file the current pixels came from. The stored scale mode is applied
 * whenever a texture arrives.
 */
#include "sdl/renderer/SdlTexture.h"

#include "Common/Grafik/PixelFormat.h"
#include "sdl/renderer/PixelRuns.h"

namespace SdlRender {

SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, int format)
    : texture_(texture), width_(width), height_(height), format_(format),
      hasAlpha_(NRV::Graphic::HasAlpha(format)) {
    if (texture_ != nullptr) {
        // With no texture yet, the stored mode is applied later, in Adopt.
        SDL_SetTextureScaleMode(texture_, scaleMode_);
    }
}

SdlTexture::SdlTexture(std::string source, int width, int height)
    : SdlTexture(nullptr, width, height, NRV::Graphic::IDF_A8R8G8B8) {
    source_ = std::move(source);
    // file_ stays set, so pixels adopted from this source stay evictable until KeepPixels clears
    // it.
    file_ = source_;
}

SdlTexture::~SdlTexture() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
}

void SdlTexture::Adopt(SDL_Texture* texture, int format) {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = texture;
    // Runs describe the old texels, so they go with them.
    runs_.reset();
    source_.clear();
    if (texture_ == nullptr) {
        file_.clear(); // decoding failed: no second try
    }
    format_ = format;
    hasAlpha_ = NRV::Graphic::HasAlpha(format);
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, scaleMode_);
    }
}

void SdlTexture::SetRuns(std::unique_ptr<PixelRuns> runs) {
    runs_ = std::move(runs);
}

void SdlTexture::Evict() {
    if (!Evictable()) {
        return;
    }
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    // Restoring the source makes the renderer decode the file again at its next drawing.
    source_ = file_;
    ++evictions_;
}

void SdlTexture::SetScaleMode(SDL_ScaleMode mode) {
    scaleMode_ = mode;
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, mode);
    }
}

} // namespace SdlRender
