#include "sdl/renderer/SdlTexture.h"

#include "Common/Grafik/PixelFormat.h"

namespace SdlRender {

SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, int format)
    : texture_(texture), width_(width), height_(height), format_(format),
      hasAlpha_(NRV::Graphic::HasAlpha(format)) {
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, scaleMode_);
    }
}

SdlTexture::SdlTexture(std::string source, int width, int height)
    : SdlTexture(nullptr, width, height, NRV::Graphic::IDF_A8R8G8B8) {
    source_ = std::move(source);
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
    source_.clear();
    format_ = format;
    hasAlpha_ = NRV::Graphic::HasAlpha(format);
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, scaleMode_);
    }
}

void SdlTexture::SetScaleMode(SDL_ScaleMode mode) {
    scaleMode_ = mode;
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, mode);
    }
}

} // namespace SdlRender
