// The renderer's textures: made, decoded when first drawn, filled and freed.

#include "Common/Grafik/IImageFormatManager.h"
#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/PixelFormat.h"
#include "core/IEnvironment.h"
#include "platform/DebugOutput.h"
#include "sdl/renderer/GlyphFont.h"
#include "sdl/renderer/ImageUpload.h"
#include "sdl/renderer/SdlRenderer.h"
#include "sdl/renderer/SdlTexture.h"

#include <algorithm>

namespace SdlRender {

SdlTexture* SdlRenderer::Own(const Zandrel::XTexture* texture) const {
    if (texture == nullptr || textureSet_.count(texture) == 0) {
        return nullptr;
    }
    return static_cast<SdlTexture*>(const_cast<Zandrel::XTexture*>(texture));
}

GlyphFont* SdlRenderer::OwnFont(const Zandrel::XFont* font) const {
    if (font == nullptr) {
        return nullptr;
    }
    if (font == defaultFont_.get()) {
        return defaultFont_.get();
    }
    for (const auto& own : fonts_) {
        if (own.get() == font) {
            return own.get();
        }
    }
    return nullptr;
}

Zandrel::XTexture* SdlRenderer::CreateTexture(int width, int height, int format) {
    return MakeTexture(width, height, format);
}

bool SdlRenderer::SizeAllowed(int width, int height) const {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        NRV::DebugPrint("SdlRenderer::CreateTexture Size %d x %d not within 1..%d", width, height,
                        maxTextureSize_);
        return false;
    }
    return true;
}

Zandrel::XTexture* SdlRenderer::MakeTexture(int width, int height, int format) {
    if (renderer_ == nullptr) {
        NRV::DebugPrint("SdlRenderer::CreateTexture Not initialised");
        return nullptr;
    }
    if (NRV::Graphic::BitsPerPixel(format) == 0) {
        NRV::DebugPrint("SdlRenderer::CreateTexture Unknown format %d", format);
        return nullptr;
    }
    if (!SizeAllowed(width, height)) {
        return nullptr;
    }
    SDL_Texture* sdl = NewSdlTexture(width, height, true);
    if (sdl == nullptr) {
        return nullptr;
    }
    textures_.push_back(std::make_unique<SdlTexture>(sdl, width, height, format));
    textureSet_.insert(textures_.back().get());
    texturesChanged_ = true; // it may sit where a freed texture was
    return textures_.back().get();
}

SDL_Texture* SdlRenderer::NewSdlTexture(int width, int height, bool clear) {
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, width, height);
    if (sdl == nullptr) {
        NRV::DebugPrint("SdlRenderer::CreateTexture %s", SDL_GetError());
        return nullptr;
    }
    if (clear) {
        // Fresh textures are transparent black, a few lines at a time.
        const int lines = std::max(1, std::min(height, (1 << 20) / (width * 4)));
        std::vector<std::uint32_t> zeros(std::size_t(width) * std::size_t(lines), 0);
        for (int y = 0; y < height; y += lines) {
            SDL_Rect rows{0, y, width, std::min(lines, height - y)};
            SDL_UpdateTexture(sdl, &rows, zeros.data(), width * 4);
        }
    }
    return sdl;
}

SdlTexture* SdlRenderer::Ready(SdlTexture* texture) {
    if (texture == nullptr || texture->Source().empty()) {
        return texture != nullptr && texture->Handle() != nullptr ? texture : nullptr;
    }
    // A texture never drawn is in no recorded or collected drawing, so its
    // pixels can arrive in the middle of a scene.
    const std::string file = texture->Source();
    auto* images =
        registry_ != nullptr
            ? static_cast<NRV::Graphic::IImageFormatManager*>(registry_->GetService("ImageLoader"))
            : nullptr;
    std::unique_ptr<NRV::Graphic::ImageData> image =
        images != nullptr ? images->LoadImage(file) : nullptr;
    if (image == nullptr) {
        NRV::DebugPrint("SdlRenderer::Draw Image %s not loaded", file.c_str());
        texture->Adopt(nullptr, texture->Format());
        return nullptr;
    }
    int format = image->Format();
    if (NRV::Graphic::BitsPerPixel(format) == 0) {
        format = NRV::Graphic::IDF_A8R8G8B8;
    }
    const bool whole = image->Width() == texture->Width() && image->Height() == texture->Height();
    texture->Adopt(NewSdlTexture(texture->Width(), texture->Height(), !whole), format);
    if (texture->Handle() == nullptr || !Upload(*texture, *image)) {
        return nullptr;
    }
    texture->NoteNeeded(scenesBegun_);
    return texture;
}

void SdlRenderer::EvictUnneeded() {
    if (!software_) {
        return; // a GPU needs the sheets themselves
    }
    for (const auto& texture : textures_) {
        // Each time a sheet was needed again after giving its pixels back,
        // it keeps them twice as long (up to eight times): a screen that
        // keeps showing new parts of it (the title's scrolling levels)
        // decodes it a few times, not every few seconds.
        const long long quiet = EVICT_AFTER_SCENES << std::min(texture->Evictions(), 3);
        if (texture->Evictable() && !texture->DrawnDirectly() &&
            scenesBegun_ - texture->LastNeeded() > quiet) {
            texture->Evict();
        }
    }
}

void SdlRenderer::ReleaseTexture(Zandrel::XTexture* texture) {
    SdlTexture* own = Own(texture);
    if (own == nullptr) {
        return;
    }
    if (inScene_) {
        DrawRecorded();
    }
    // Collected quads may use the texture or a copy made from it.
    batch_.Flush();
    texturesChanged_ = true;
    copies_.Forget(own);
    if (stageTexture_ == texture) {
        stageTexture_ = nullptr;
    }
    textureSet_.erase(own);
    textures_.erase(std::find_if(textures_.begin(), textures_.end(),
                                 [own](const auto& t) { return t.get() == own; }));
}

void SdlRenderer::SetTexture(int stage, Zandrel::XTexture* texture) {
    if (stage == 0) {
        stageTexture_ = texture;
    }
}

bool SdlRenderer::FillTexture(Zandrel::XTexture* texture, const NRV::Graphic::ImageData& image) {
    SdlTexture* own = Own(texture);
    if (own == nullptr) {
        NRV::DebugPrint("SdlRenderer::FillTexture Not a texture of this renderer");
        return false;
    }
    if (inScene_) {
        DrawRecorded();
    }
    // Collected quads may use the texture or a copy made from it.
    batch_.Flush();
    texturesChanged_ = true;
    copies_.Forget(own);
    if (own->Evicted()) {
        // A fill of a part keeps the rest of the file's picture.
        Ready(own);
    }
    own->KeepPixels();
    if (own->Handle() == nullptr) {
        // Filled before it was first drawn: the file is not needed.
        own->Adopt(NewSdlTexture(own->Width(), own->Height(), true), own->Format());
        if (own->Handle() == nullptr) {
            return false;
        }
    }
    return Upload(*own, image);
}

bool SdlRenderer::Upload(SdlTexture& texture, const NRV::Graphic::ImageData& image) {
    SdlTexture* own = &texture;
    std::vector<std::uint32_t> storage;
    const ArgbRows rows = ImageToArgb(image, !own->HasAlpha(), storage);
    if (rows.pixels == nullptr) {
        return false;
    }
    const int width = std::min(image.Width(), own->Width());
    const int height = std::min(image.Height(), own->Height());
    if (width < image.Width() || height < image.Height()) {
        NRV::DebugPrint("SdlRenderer::FillTexture Image %d x %d cut to the texture's %d x %d",
                        image.Width(), image.Height(), own->Width(), own->Height());
    }
    Uint32 held = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(own->Handle(), &held, nullptr, nullptr, nullptr);
    if (held != SDL_PIXELFORMAT_ARGB8888) {
        // Kept without alpha as an opaque picture: new pixels may have
        // alpha. The old ones are copied over, for a fill of a part.
        SDL_Texture* withAlpha =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              own->Width(), own->Height());
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (withAlpha == nullptr || SDL_SetRenderTarget(renderer_, withAlpha) != 0) {
            NRV::DebugPrint("SdlRenderer::FillTexture %s", SDL_GetError());
            if (withAlpha != nullptr) {
                SDL_DestroyTexture(withAlpha);
            }
            return false;
        }
        SDL_SetTextureBlendMode(own->Handle(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, own->Handle(), nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, previous);
        ApplyClip();
        own->Adopt(withAlpha, own->Format());
    }
    SDL_Rect area{0, 0, width, height};
    if (SDL_UpdateTexture(own->Handle(), &area, rows.pixels, rows.pitch) != 0) {
        NRV::DebugPrint("SdlRenderer::FillTexture %s", SDL_GetError());
        return false;
    }
    own->SetOpaque(width == own->Width() && height == own->Height() &&
                   AllOpaque(rows, image.Width(), image.Height()));
    if (own->Opaque() && frameFormat_ != SDL_PIXELFORMAT_ARGB8888) {
        // An opaque picture in the frame's format is drawn by copying lines
        // (SDL's software renderer converts every pixel otherwise). There,
        // it is streaming, so that the batch may read the lines to copy
        // them itself (a streaming texture of SDL's software renderer is
        // the same one surface; elsewhere it would hold a second copy).
        SDL_Texture* plain =
            SDL_CreateTexture(renderer_, frameFormat_,
                              software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              own->Width(), own->Height());
        if (plain != nullptr && SDL_UpdateTexture(plain, nullptr, rows.pixels, rows.pitch) == 0) {
            own->Adopt(plain, own->Format());
            own->SetOpaque(true);
        } else if (plain != nullptr) {
            SDL_DestroyTexture(plain);
        }
    }
    return true;
}

} // namespace SdlRender
