/*
 * Implements the renderer interface on the SDL renderer of a platform window. Initialize takes
 * over the window's renderer and creates the frame texture and a 1x1 white texture. Each scene is
 * recorded by the quad batch between BeginScene and EndScene, and is drawn into the frame only
 * where it differs from the scene before. Present then copies the frame to the window, or skips
 * the copy when the window already shows it. State is shared through flags. `texturesChanged_`
 * forces a whole redraw. The event watch sets `exposed_` and `surfaceLost_`. `sceneChanged_`,
 * `dirtyAll_` and `dirty_` carry what EndScene drew over to Present.
 */
#include "sdl/renderer/SdlRenderer.h"

#include "Common/Grafik/PixelFormat.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "platform/SdlRendererChoice.h"
#include "platform/SdlWindow.h"
#include "sdl/renderer/GlyphFont.h"
#include "sdl/renderer/RendererStates.h"
#include "sdl/renderer/SdlTexture.h"
#include "sdl/renderer/TgaWriter.h"

#include <algorithm>
#include <cstring>

namespace SdlRender {

namespace {

// Textures larger than this are refused even where SDL would allow them:
// nothing the game draws needs more, and the zero fill must stay small.
constexpr int TEXTURE_LIMIT = 4096;
constexpr int DEFAULT_FONT_SIZE = 12;

// Maps an SDL display format to the game's format constants by bits per pixel. A 24-bit format
// stored in 4 bytes becomes X8R8G8B8, and any unknown depth gives IDF_NONE.
int FormatOfDisplay(Uint32 sdlFormat) {
    switch (SDL_BITSPERPIXEL(sdlFormat)) {
    case 15:
        return NRV::Graphic::IDF_X1R5G5B5;
    case 16:
        return NRV::Graphic::IDF_R5G6B5;
    case 24:
        return SDL_BYTESPERPIXEL(sdlFormat) == 3 ? NRV::Graphic::IDF_R8G8B8
                                                 : NRV::Graphic::IDF_X8R8G8B8;
    case 32:
        return SDL_ISPIXELFORMAT_ALPHA(sdlFormat) ? NRV::Graphic::IDF_A8R8G8B8
                                                  : NRV::Graphic::IDF_X8R8G8B8;
    default:
        return NRV::Graphic::IDF_NONE;
    }
}

// Uses display 0 when there is no SDL window or SDL reports an error, which it does with a
// negative index.
int DisplayOf(Platform::WindowHandle window) {
    SDL_Window* sdl = Platform::SdlWindowOf(window);
    int display = sdl != nullptr ? SDL_GetWindowDisplayIndex(sdl) : 0;
    return display < 0 ? 0 : display;
}

} // namespace

SdlRenderer::SdlRenderer() = default;

SdlRenderer::~SdlRenderer() {
    // A plug-in never released is destroyed at process exit, possibly after
    // SDL itself was shut down; its SDL objects went with SDL then.
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0) {
        Release();
    }
}

// Releases first, so a second call starts from nothing; every failure path releases again. Width
// or height 0 takes the window's client size. The renderer's info is read before CreateFrame and
// `window_` is set before it, because CreateFrame picks the frame format from both.
bool SdlRenderer::Initialize(int width, int height, int, Platform::WindowHandle window,
                             bool fullscreen, NRV::IEnvironment* registry) {
    Release();
    SDL_Window* sdl = Platform::SdlWindowOf(window);
    if (sdl == nullptr) {
        NRV::DebugPrint("SdlRenderer::Initialize No window");
        return false;
    }
    if (width <= 0 || height <= 0) {
        Platform::Rect client = window->ClientRect();
        width = client.right;
        height = client.bottom;
    }
    // Taken over from the loading screen when it made one already.
    renderer_ = Platform::WindowRenderer(sdl);
    if (renderer_ == nullptr) {
        NRV::DebugPrint("SdlRenderer::Initialize No renderer for the window");
        Release();
        return false;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    // Checks the name because the software renderer is told apart by its name, not by a flag.
    software_ = std::strcmp(info.name, "software") == 0;
    batch_.SetRectangleFills(software_);
    // SDL's software renderer reports the vsync asked for but never waits:
    // the shell paces it.
    vsync_ = accelerated_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The limit is the smaller of 4096 and SDL's reported maxima. A reported 0 leaves that side
    // unlimited by SDL.
    maxTextureSize_ = TEXTURE_LIMIT;
    if (info.max_texture_width > 0) {
        maxTextureSize_ = std::min(maxTextureSize_, info.max_texture_width);
    }
    if (info.max_texture_height > 0) {
        maxTextureSize_ = std::min(maxTextureSize_, info.max_texture_height);
    }
    NRV::DebugPrint("SdlRenderer::Initialize %s renderer \"%s\"",
                    accelerated_ ? "Accelerated" : "Software", info.name);
    window_ = window;
    batch_.SetRenderer(renderer_);
    Platform::Rect client = window->ClientRect();
    if (client.right != width || client.bottom != height) {
        window->SetClientSize(width, height);
    }
    if (!CreateFrame(width, height) || !CreateWhite()) {
        Release();
        return false;
    }
    if (fullscreen != window->IsFullscreen()) {
        window->SetFullscreen(fullscreen);
    }
    registry_ = registry;
    ResetDrawingState();
    // Registered with `this` as its data. Release removes it when `watching_` is set.
    SDL_AddEventWatch(&SdlRenderer::WatchWindowEvents, this);
    watching_ = true;
    AttachAssets(registry);
    return true;
}

// Only sets flags. They are acted on at the next Present or scene, so nothing is drawn from inside
// SDL's event dispatch. A size change also marks the window surface as lost.
int SdlRenderer::WatchWindowEvents(void* self, SDL_Event* event) {
    auto* renderer = static_cast<SdlRenderer*>(self);
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            renderer->exposed_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            renderer->exposed_ = true;
            renderer->surfaceLost_ = true;
            break;
        default:
            break;
        }
    }
    return 1;
}

void SdlRenderer::ResetDrawingState() {
    texturesChanged_ = true;
    exposed_ = true;
    // -2 matches no place Present can build (absent rectangles become -1), so the first Present
    // after a reset is never skipped.
    presented_.fill(-2);
    world_ = view_ = projection_ = combined_ = Zandrel::Matrix4::Identity();
    combinedDirty_ = false;
    viewport_ = Zandrel::tViewport{0, 0, width_, height_, 0, 1};
    blendMode_ = BLEND_ALPHA_TEXTURED;
    lighting_ = false;
    colourAlpha_ = true;
    ambient_ = 0xFFFFFFFF;
    filter_ = FILTER_NEAREST;
    stageTexture_ = nullptr;
    ApplyClip();
}

// The old frame is destroyed first. If UseTarget fails, the size is set back to 0 by 0, so later
// calls that check for a target do nothing.
bool SdlRenderer::CreateFrame(int width, int height) {
    if (frame_ != nullptr) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    direct_ = false;
    // SDL's software renderer copies the frame into the window's surface at
    // every Present: in the surface's own format that is a plain copy of
    // lines, in any other a conversion of every pixel. The frame's alpha is
    // never shown, so an opaque format draws the same picture.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (software_) {
        const Uint32 surface = SDL_GetWindowPixelFormat(Platform::SdlWindowOf(window_));
        // Only an RGB888 surface is taken over; any other surface format keeps ARGB8888.
        if (surface == SDL_PIXELFORMAT_RGB888) {
            format = surface;
        }
    }
    frameFormat_ = format;
    // Opaque scaled copies follow the frame's format, so drawing them into the frame copies lines.
    copies_.SetOpaqueFormat(format);
    width_ = width;
    height_ = height;
    if (!UseTarget(DirectPossible())) {
        width_ = height_ = 0;
        return false;
    }
    return true;
}

bool SdlRenderer::CreateWhite() {
    SDL_Texture* sdl =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (sdl == nullptr) {
        NRV::DebugPrint("SdlRenderer::Initialize %s", SDL_GetError());
        return false;
    }
    const std::uint32_t white = 0xFFFFFFFF;
    SDL_UpdateTexture(sdl, nullptr, &white, 4);
    white_ = std::make_unique<SdlTexture>(sdl, 1, 1, NRV::Graphic::IDF_A8R8G8B8);
    return true;
}

// A scene half recorded is drawn first, and queued quads are flushed, both before the frame is
// replaced. After that, the new frame is made the target again, and ApplyClip sets the clip again
// because SDL drops it when the target changes.
void SdlRenderer::ResizeFrame(int width, int height) {
    if (renderer_ == nullptr || width <= 0 || height <= 0 ||
        (width == width_ && height == height_)) {
        return;
    }
    if (inScene_) {
        DrawRecorded();
    }
    batch_.Flush();
    if (CreateFrame(width, height)) {
        viewport_ = Zandrel::tViewport{0, 0, width_, height_, 0, 1};
        combinedDirty_ = true;
        if (inScene_) {
            SDL_SetRenderTarget(renderer_, frame_);
        }
        ApplyClip();
    }
}

// Tears down in order. The event watch goes first; then the attachments, which point at textures
// and fonts; then the batch's pending drawing. Next come the copies, which are keyed by texture
// pointers, before the textures themselves. The frame goes before the SDL renderer that owns it.
void SdlRenderer::Release() {
    if (watching_) {
        SDL_DelEventWatch(&SdlRenderer::WatchWindowEvents, this);
        watching_ = false;
    }
    // The attachments go first: they point at the textures and fonts.
    assets_.Release();
    batch_.Discard();
    inScene_ = false;
    copies_.Clear();
    fonts_.clear();
    defaultFont_.reset();
    white_.reset();
    textureSet_.clear();
    textures_.clear();
    if (frame_ != nullptr) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    direct_ = false;
    partsPresented_ = false;
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    batch_.SetRenderer(nullptr);
    window_ = nullptr;
    registry_ = nullptr;
    width_ = height_ = 0;
}

void SdlRenderer::PrepareShutdown() {
    if (window_ != nullptr && window_->IsFullscreen()) {
        window_->SetFullscreen(false);
    }
}

void SdlRenderer::WindowResized() {
    if (window_ == nullptr || !window_->Exists()) {
        return;
    }
    Platform::Rect client = window_->ClientRect();
    ResizeFrame(client.right, client.bottom);
}

// The window surface is handed to the batch only on the direct path. A full copy cache is emptied
// here, and `texturesChanged_` then makes EndScene redraw the whole scene instead of comparing it.
bool SdlRenderer::BeginScene() {
    if (renderer_ == nullptr || !HasTarget()) {
        return false;
    }
    AwaitWindow();
    FollowWindow();
    SDL_Window* window = direct_ ? Platform::SdlWindowOf(window_) : nullptr;
    batch_.SetDirectSurface(window != nullptr ? SDL_GetWindowSurface(window) : nullptr);
    if (SDL_SetRenderTarget(renderer_, frame_) != 0) {
        NRV::DebugPrint("SdlRenderer::BeginScene %s", SDL_GetError());
        return false;
    }
    if (copies_.Full()) {
        // Room for the copies this scene needs; the last scene's go with
        // the rest, so it cannot be compared with.
        copies_.Clear();
        texturesChanged_ = true;
    }
    // The frame is cleared and drawn at EndScene, and only when the scene
    // differs from the one before.
    batch_.BeginRecording();
    ApplyClip();
    inScene_ = true;
    ++scenesBegun_;
    return true;
}

void SdlRenderer::ClearFrame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Used when the frame is needed before EndScene (Present, resize). The whole recording is drawn
// and recording stops. `dirtyAll_` makes Present copy the whole frame.
void SdlRenderer::DrawRecorded() {
    if (!batch_.Recording()) {
        return;
    }
    batch_.Flush();
    ClearFrame();
    batch_.Replay();
    batch_.StopRecording();
    ++scenesDrawn_;
    sceneChanged_ = true;
    dirtyAll_ = true;
    // The rest of this scene is drawn at once, and the next one in full.
    texturesChanged_ = true;
    ApplyClip();
}

// A scene after a texture change is drawn whole. Otherwise the recording is compared with the last
// one: each changed area is cleared to black (unless a shape covers it opaquely), drawn again
// within its bounds and added to `dirty_`. `texturesChanged_` is cleared so the next scene is
// compared.
void SdlRenderer::EndScene() {
    batch_.Flush();
    if (batch_.Recording()) {
        AreaSet areas;
        const QuadBatch::Change change = texturesChanged_
                                             ? QuadBatch::Change::Everything
                                             : batch_.ChangedAreas({0, 0, width_, height_}, areas);
        if (change == QuadBatch::Change::Everything) {
            // A picture behind everything (the title's) leaves nothing of
            // the clearing to see.
            if (!batch_.CoversOpaquely({0, 0, width_, height_})) {
                ClearFrame();
            }
            batch_.Replay();
            dirtyAll_ = true;
        } else if (change == QuadBatch::Change::Area) {
            for (const SDL_Rect& area : areas.Areas()) {
                if (!batch_.CoversOpaquely(area)) {
                    SDL_RenderSetClipRect(renderer_, &area);
                    // With no blending, the black fill replaces the old pixels instead of mixing
                    // with them.
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                    SDL_RenderFillRect(renderer_, &area);
                }
                batch_.ReplayWithin(area);
                dirty_.Add(area);
            }
        }
        // An unchanged scene leaves `sceneChanged_` alone, so Present may skip the window copy.
        if (change != QuadBatch::Change::None) {
            sceneChanged_ = true;
            ++scenesDrawn_;
        }
        batch_.EndRecording();
        texturesChanged_ = false;
    }
    inScene_ = false;
    EvictUnneeded();
}

void SdlRenderer::Present(const Zandrel::tRect* source, const Zandrel::tRect* target) {
    // Reset on every path. It becomes `vsync_` only when a picture is really presented.
    presentWaited_ = false;
    if (renderer_ == nullptr || !HasTarget() || window_ == nullptr || !window_->Exists()) {
        return;
    }
    AwaitWindow();
    DrawRecorded();
    batch_.Flush();
    // On the direct path a partial source or target needs FrameFromSurface; if that fails, nothing
    // is presented.
    if (direct_ && (source != nullptr || target != nullptr) && !FrameFromSurface()) {
        return;
    }
    const Platform::ClientMapping& mapping = window_->Mapping();
    const Zandrel::tRect none{-1, -1, -1, -1};
    const Zandrel::tRect& was = source != nullptr ? *source : none;
    const Zandrel::tRect& into = target != nullptr ? *target : none;
    const PresentedPlace place{was.Left,      was.Top,       was.Right,         was.Bottom,
                               into.Left,     into.Top,      into.Right,        into.Bottom,
                               mapping.viewX, mapping.viewY, mapping.viewWidth, mapping.viewHeight};
    // Nothing new was drawn, the window was not exposed and the place is the same, so there is
    // nothing to show.
    if (!sceneChanged_ && !exposed_ && place == presented_) {
        return; // the window shows this picture already
    }
    // Only a whole-frame present to an unchanged place, with no full redraw pending, may copy just
    // the dirty areas.
    const bool dirtyOnly =
        !exposed_ && place == presented_ && source == nullptr && target == nullptr && !dirtyAll_;
    sceneChanged_ = false;
    exposed_ = false;
    presented_ = place;
    presentWaited_ = vsync_;
    ++framesPresented_;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (direct_) {
        PresentSurface(dirtyOnly);
        return;
    }
    // The dirty state is cleared whether or not PresentDirty succeeds. On failure the whole frame
    // is copied below.
    const bool presented = dirtyOnly && PresentDirty(mapping);
    dirtyAll_ = false;
    dirty_.Clear();
    if (presented) {
        return;
    }
    // Whole-number scales stay sharp; any other scale (a window smaller than
    // the frame, or a picture filling the screen) gets a smoothed picture
    // instead of dropped or doubled lines.
    SDL_ScaleMode scale = mapping.Fractional() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    // Queued drawing is flushed so that copies already made of the frame keep the scale mode they
    // were queued with.
    if (scale != frameScale_) {
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(frame_, scale);
        frameScale_ = scale;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect from{0, 0, width_, height_};
    // Edges are converted to a size: Left 10 and Right 110 give w 100.
    if (source != nullptr) {
        from = {source->Left, source->Top, source->Right - source->Left,
                source->Bottom - source->Top};
    }
    SDL_Rect to{mapping.viewX, mapping.viewY, mapping.viewWidth, mapping.viewHeight};
    if (target != nullptr) {
        int left = 0, top = 0, right = 0, bottom = 0;
        // The target is given in client coordinates and mapped to the window's real pixels.
        mapping.ClientToReal(target->Left, target->Top, left, top);
        mapping.ClientToReal(target->Right, target->Bottom, right, bottom);
        to = {left, top, right - left, bottom - top};
    }
    // With an empty source or target nothing is copied, but the cleared window is still presented.
    if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) {
        SDL_RenderCopy(renderer_, frame_, &from, &to);
    }
    // A hardware renderer presents with SDL. The software one has drawn into the window surface,
    // which is flushed and then shown through the platform.
    if (!software_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer has drawn into the window's surface.
    SDL_RenderFlush(renderer_);
    Platform::PresentWindowSurface(window_, nullptr, 0);
}

bool SdlRenderer::ToggleFullscreen() {
    if (window_ == nullptr) {
        return false;
    }
    return window_->SetFullscreen(!window_->IsFullscreen());
}

// Depth and refresh rate are ignored. Both the window's client area and the frame take the new
// size.
void SdlRenderer::SetDisplayMode(int width, int height, int, int) {
    if (window_ == nullptr || width <= 0 || height <= 0) {
        return;
    }
    window_->SetClientSize(width, height);
    ResizeFrame(width, height);
}

bool SdlRenderer::IsFullscreen() const {
    return window_ != nullptr && window_->IsFullscreen();
}

// Unknown states are ignored. A filter value other than 25 or 26 leaves the filter as it was.
void SdlRenderer::SetState(int state, std::uint32_t value) {
    switch (state) {
    case STATE_LIGHTING:
        lighting_ = value != 0;
        break;
    case STATE_COLOUR_ALPHA:
        colourAlpha_ = value != 0;
        break;
    case STATE_AMBIENT:
        ambient_ = value;
        break;
    case STATE_FILTER:
        if (value == FILTER_NEAREST || value == FILTER_LINEAR) {
            filter_ = value;
        }
        break;
    default:
        break;
    }
}

void SdlRenderer::SetViewport(const Zandrel::tViewport& viewport) {
    Zandrel::tViewport clamped = viewport;
    // The viewport is clamped into the frame. For example, in a 640x480 frame, X -10 with Width
    // 100 gives left 0, right 90 and width 90. A negative width counts as 0. The sums use long
    // long so that X + Width cannot overflow.
    int left = std::clamp(viewport.X, 0, width_);
    int top = std::clamp(viewport.Y, 0, height_);
    long long right = std::clamp<long long>(
        static_cast<long long>(viewport.X) + std::max(0, viewport.Width), left, width_);
    long long bottom = std::clamp<long long>(
        static_cast<long long>(viewport.Y) + std::max(0, viewport.Height), top, height_);
    clamped.X = left;
    clamped.Y = top;
    clamped.Width = int(right - left);
    clamped.Height = int(bottom - top);
    // Queued quads are flushed under the old clip before the viewport changes.
    batch_.Flush();
    viewport_ = clamped;
    combinedDirty_ = true;
    ApplyClip();
}

// The batch always gets the clip. SDL gets it only while the frame is the target, since any other
// target has its own clip.
void SdlRenderer::ApplyClip() {
    // SDL forgets the clip whenever the target changes.
    SDL_Rect clip{viewport_.X, viewport_.Y, viewport_.Width, viewport_.Height};
    batch_.SetClip(clip);
    if (renderer_ != nullptr && HasTarget() && SDL_GetRenderTarget(renderer_) == frame_) {
        SDL_RenderSetClipRect(renderer_, &clip);
    }
}

void SdlRenderer::SetLight(const Zandrel::tLight& light) {
    ambient_ = light.Color;
}

std::vector<std::string> SdlRenderer::DefaultFontCandidates() {
    return {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        Platform::Folders::Join(Platform::Folders::DataFolder(), "fonts/DejaVuSans.ttf"),
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
    };
}

// The font is cached after the first success. Each candidate is first opened to test that it
// exists. If Open fails, the next candidate is tried. `texturesChanged_` is set on every attempt.
Zandrel::XFont* SdlRenderer::CreateDefaultFont() {
    if (defaultFont_ != nullptr) {
        return defaultFont_.get();
    }
    if (renderer_ == nullptr) {
        NRV::DebugPrint("SdlRenderer::CreateDefaultFont Not initialised");
        return nullptr;
    }
    for (const std::string& path : DefaultFontCandidates()) {
        if (SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb")) {
            SDL_RWclose(probe);
            defaultFont_ = GlyphFont::Open(renderer_, path, DEFAULT_FONT_SIZE);
            texturesChanged_ = true;
            if (defaultFont_ != nullptr) {
                return defaultFont_.get();
            }
        }
    }
    NRV::DebugPrint("SdlRenderer::CreateDefaultFont No font found (fonts-dejavu-core)");
    return nullptr;
}

// Queued drawing is flushed and the frame is read as ARGB8888; then the previous target is
// restored. The clip is set again only when that target was the frame, because SDL drops it when
// the target changes.
bool SdlRenderer::SaveScreenshot(const std::string& fileName) {
    if (renderer_ == nullptr || !HasTarget()) {
        NRV::DebugPrint("SdlRenderer::SaveScreenshot Not initialised");
        return false;
    }
    batch_.Flush();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
    std::vector<std::uint32_t> pixels(std::size_t(width_) * std::size_t(height_));
    int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                    width_ * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (previous == frame_) {
        ApplyClip();
    }
    if (read != 0) {
        NRV::DebugPrint("SdlRenderer::SaveScreenshot %s", SDL_GetError());
        return false;
    }
    // The frame is opaque; opaque drawing may have left other alpha values.
    for (std::uint32_t& p : pixels) {
        p |= 0xFF000000u;
    }
    return WriteTga(fileName, pixels.data(), width_, height_);
}

// Returns 0 when SDL video is not initialised, and also when SDL reports an error (a negative
// count).
int SdlRenderer::DisplayModeCount() {
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0) {
        return 0;
    }
    return std::max(0, SDL_GetNumDisplayModes(DisplayOf(window_)));
}

// `bytes` is the buffer's size in bytes, so at most that many whole modes are written. The loop
// stops at the first mode SDL fails to give and returns how many were written.
int SdlRenderer::GetDisplayModes(Zandrel::tDisplayMode* modes, int bytes) {
    if (modes == nullptr || bytes < int(sizeof(Zandrel::tDisplayMode))) {
        return 0;
    }
    const int count = std::min(DisplayModeCount(), bytes / int(sizeof(Zandrel::tDisplayMode)));
    const int display = DisplayOf(window_);
    int written = 0;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) {
            break;
        }
        modes[written++] = {mode.w, mode.h, FormatOfDisplay(mode.format), mode.refresh_rate};
    }
    return written;
}

// Maps frame pixels to clip space over the viewport. With X 0 and width 640, pixel x 320 gives 0
// and pixel 0 gives -1. The y axis is flipped, so pixel row Y gives +1. The result is then mapped
// back through the inverse of view times projection, with the translation in row 3.
Zandrel::Matrix4& SdlRenderer::BuildUnprojectMatrix(Zandrel::Matrix4& out,
                                                    const Zandrel::Matrix4& projection,
                                                    const Zandrel::Matrix4& view) {
    // Frame pixels to clip space over the viewport (the inverse of what
    // drawing does), then back through projection and view.
    const float w = float(std::max(1, viewport_.Width));
    const float h = float(std::max(1, viewport_.Height));
    Zandrel::Matrix4 toClip;
    toClip.m[0][0] = 2.0f / w;
    toClip.m[1][1] = -2.0f / h;
    toClip.m[3][0] = -1.0f - 2.0f * float(viewport_.X) / w;
    toClip.m[3][1] = 1.0f + 2.0f * float(viewport_.Y) / h;
    out = toClip * Zandrel::Inverse(view * projection);
    return out;
}

Zandrel::Vector3 SdlRenderer::TransformPoint(Zandrel::Vector3 point,
                                             const Zandrel::Matrix4& matrix) {
    return Zandrel::TransformCoord(point, matrix);
}

} // namespace SdlRender
