#include "sdl/renderer/SdlTexture.h"

#include "Common/Grafik/PixelFormat.h"

namespace SdlRender {

SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, int format)
    : texture_(texture), width_(width), height_(height), format_(format),
      hasAlpha_(NRV::Graphic::HasAlpha(format)) {
    SDL_SetTextureScaleMode(texture_, scaleMode_);
}

SdlTexture::~SdlTexture() {
    SDL_DestroyTexture(texture_);
}

void SdlTexture::SetScaleMode(SDL_ScaleMode mode) {
    scaleMode_ = mode;
    SDL_SetTextureScaleMode(texture_, mode);
}

} // namespace SdlRender
