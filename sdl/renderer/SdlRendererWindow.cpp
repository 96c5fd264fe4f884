// Where the SDL renderer's frame lives: the window's own surface, or a
// texture copied into the window; and showing either in the window.

#include "platform/DebugOutput.h"
#include "platform/SdlWindow.h"
#include "sdl/renderer/SdlRenderer.h"

#include <vector>

namespace SdlRender {

bool SdlRenderer::DirectPossible() const {
    // The window's surface shows the frame's pixels only where it has the
    // frame's format and size and the whole picture sits in it unscaled.
    SDL_Window* window = Platform::SdlWindowOf(window_);
    if (!software_ || partsPresented_ || window == nullptr ||
        frameFormat_ != SDL_PIXELFORMAT_RGB888 ||
        SDL_GetWindowPixelFormat(window) != frameFormat_) {
        return false;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const Platform::ClientMapping& mapping = window_->Mapping();
    return w == width_ && h == height_ && mapping.viewX == 0 && mapping.viewY == 0 &&
           mapping.viewWidth == width_ && mapping.viewHeight == height_;
}

bool SdlRenderer::UseTarget(bool direct) {
    AwaitWindow();
    if (direct) {
        if (frame_ != nullptr) {
            SDL_DestroyTexture(frame_);
            frame_ = nullptr;
        }
    } else if (frame_ == nullptr) {
        frame_ =
            SDL_CreateTexture(renderer_, frameFormat_, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (frame_ == nullptr) {
            NRV::DebugPrint("SdlRenderer::CreateFrame %d x %d: %s", width_, height_,
                            SDL_GetError());
            direct_ = false;
            return false;
        }
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        frameScale_ = SDL_ScaleModeNearest;
        SDL_SetTextureScaleMode(frame_, frameScale_);
    }
    direct_ = direct;
    surfaceLost_ = false;
    // A new target holds no scene: the next one is drawn whole, and the
    // window shows it whole.
    texturesChanged_ = true;
    dirtyAll_ = true;
    // It starts black rather than with whatever memory (or loading screen)
    // it had.
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

bool SdlRenderer::FrameFromSurface() {
    std::vector<std::uint32_t> pixels(std::size_t(width_) * std::size_t(height_));
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, frameFormat_, pixels.data(), width_ * 4) != 0 ||
        !UseTarget(false) || SDL_UpdateTexture(frame_, nullptr, pixels.data(), width_ * 4) != 0) {
        NRV::DebugPrint("SdlRenderer::Present %s", SDL_GetError());
        return false;
    }
    partsPresented_ = true;
    return true;
}

void SdlRenderer::AwaitWindow() {
    if (software_) {
        Platform::AwaitWindowSurface(window_);
    }
}

void SdlRenderer::FollowWindow() {
    if (!software_) {
        return;
    }
    const bool direct = DirectPossible();
    if (direct != direct_) {
        if (!UseTarget(direct)) {
            // No frame to be had: the window's surface is all there is.
            UseTarget(true);
        }
    } else if (direct_ && surfaceLost_) {
        // A resized window's surface is made anew: its pixels are lost.
        surfaceLost_ = false;
        texturesChanged_ = true;
        dirtyAll_ = true;
    }
}

void SdlRenderer::PresentSurface(bool dirtyOnly) {
    SDL_Window* window = Platform::SdlWindowOf(window_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (surfaceLost_ || w != width_ || h != height_) {
        // Resized since the scene was drawn: the next scene is drawn for
        // the window as it is now.
        exposed_ = true;
        return;
    }
    SDL_RenderFlush(renderer_);
    if (!dirtyOnly) {
        Platform::PresentWindowSurface(window_, nullptr, 0);
    } else if (!dirty_.Empty()) {
        const std::vector<SDL_Rect>& areas = dirty_.Areas();
        Platform::PresentWindowSurface(window_, areas.data(), int(areas.size()));
    }
    dirtyAll_ = false;
    dirty_.Clear();
}

bool SdlRenderer::PresentDirty(const Platform::ClientMapping& mapping) {
    SDL_Window* window = Platform::SdlWindowOf(window_);
    if (!software_ || window == nullptr || mapping.Fractional() || width_ <= 0 || height_ <= 0 ||
        mapping.viewWidth % width_ != 0 ||
        mapping.viewWidth / width_ != mapping.viewHeight / height_ ||
        mapping.viewHeight % height_ != 0) {
        return false;
    }
    if (dirty_.Empty()) {
        return true; // drawn, but nothing of it differs
    }
    // The frame at a whole-number scale: the rectangles map exactly, and
    // the rest of the window keeps what it shows.
    const int scale = mapping.viewWidth / width_;
    if (frameScale_ != SDL_ScaleModeNearest) {
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
        frameScale_ = SDL_ScaleModeNearest;
    }
    std::vector<SDL_Rect> shown;
    for (const SDL_Rect& area : dirty_.Areas()) {
        shown.push_back({mapping.viewX + area.x * scale, mapping.viewY + area.y * scale,
                         area.w * scale, area.h * scale});
        SDL_RenderCopy(renderer_, frame_, &area, &shown.back());
    }
    SDL_RenderFlush(renderer_);
    // The software renderer draws into the window's surface; this shows the
    // rectangles of it.
    Platform::PresentWindowSurface(window_, shown.data(), int(shown.size()));
    return true;
}

} // namespace SdlRender
