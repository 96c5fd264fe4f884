#pragma once

// The renderer plug-in over SDL2's 2D renderer: hardware accelerated with
// vertical sync where the system offers it, SDL's software renderer
// otherwise (SDL's dummy video driver, plain X servers), so the program
// also runs headless.
//
// The frame. Everything is drawn into a frame texture of the logical
// display size (the window's client size, 640 x 480 for the game), which
// Present scales into the real window where the window's ClientMapping puts
// it (whole-number scales, or filling the window keeping the aspect, as the
// window's Scaling says), letterboxed; scales that are not whole numbers
// are smoothed.
// A scene is recorded between BeginScene and EndScene and drawn into the
// frame (cleared to opaque black first) at EndScene only when it differs
// from the scene before, and then only within the few rectangles that hold
// the differences (QuadBatch::ChangedAreas; the picture is the same as a
// whole drawing's). A Present after an unchanged scene shows nothing new and
// returns at once, unless the window was exposed or the picture's place
// changed; with SDL's software renderer at a whole-number scale it hands
// the window only the rectangles drawn since the last Present. Changing or
// freeing textures makes the next scene draw whole.
// Drawing outside BeginScene and EndScene is ignored. SaveScreenshot stores
// the frame as it was last drawn. Full screen is the desktop's
// (Window::SetFullscreen); the display mode of the screen is never changed,
// and SetDisplayMode only sets the logical size (the window's client size
// and the frame's). The colour depth asked for is ignored: the frame has 32
// bits. The plug-in holds its own copy of the platform layer, so the WM_SIZE
// that Window::SetClientSize posts from here stays in the plug-in's queue:
// the shell, which asked for the size, sets its display size itself, and a
// real resize of the window still reaches it through SDL.
// With SDL's software renderer, a window of the frame's size and a window
// surface of the frame's format, the frame is the window's surface itself:
// drawn straight into it and shown by the rectangles drawn, without a frame
// texture's memory and copy. The window resized to another size (or full
// screen) brings the frame texture back, and the next scene is drawn
// whole into whichever is used; presenting a part of the frame keeps the
// texture from then on.
//
// Coordinates. DrawBox, DrawSection and the texts are in display pixels of
// the frame. DrawQuad, DrawRect and DrawFrame are in world space: the
// corners go through world x view x projection on the CPU (row vectors),
// and clip space maps onto the viewport (x -1..1 left to right, y 1..-1 top
// to bottom). The viewport also clips all drawing.
//
// Quads are collected and drawn with SDL_RenderGeometry, one call for each
// run of consecutive quads with the same texture, blend mode and filter
// (QuadBatch). Texts are quads from a glyph atlas (GlyphFont). Blend modes
// and states: RendererStates.h.
// With SDL's software renderer, which draws on the CPU, the frame has the
// window surface's format, a section drawn at another size or tinted is
// drawn as an unscaled copy made once (ScaledCopies), and one-colour boxes
// on whole pixels are filled: the same picture at a fraction of the cost.
//
// Media assets: with a registry that holds "AssetLoader", Initialize
// attaches to every Image asset its texture, to every ImageSection its
// section record and to every Font its font, then sends "AssetsLoaded" to
// "GUI" on behalf of the loader. An image's texture takes its size from the
// file's header (the registry's "ImageLoader" reads it) and is decoded, by
// the same service, when something first draws it: pictures no screen
// shows take no memory, and start-up decodes none. A picture that fails to
// decode then is reported and draws nothing. With SDL's software
// renderer, a picture drawn only through copies gives its pixels back once
// no new copy has been made of it for EVICT_AFTER_SCENES scenes, and is
// decoded again for the next new one: the title's sheets then take no
// memory beyond the copies on screen.
// Relative files are in the program's folder, absolute ones are taken as
// they are. An asset that cannot be built is reported and left without an
// object (a section whose image is missing among them). Release
// detaches and frees them (AssetAttachments.h has the ownership rule).
//
// Ownership: textures and fonts belong to the renderer; Release frees them,
// and must come before the window is destroyed. Textures drawn must be this
// renderer's: a section with another texture, like one without, draws
// nothing.

#include "platform/ClientMapping.h"
#include "plugins/XRenderer.h"
#include "sdl/renderer/AreaSet.h"
#include "sdl/renderer/AssetAttachments.h"
#include "sdl/renderer/QuadBatch.h"
#include "sdl/renderer/ScaledCopies.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace SdlRender {

class GlyphFont;
class SdlTexture;

class SdlRenderer : public Zandrel::XRenderer {
public:
    // Two seconds at 60 scenes a second: a screen's first scenes draw all
    // it shows, and animations come round well within that.
    static constexpr long long EVICT_AFTER_SCENES = 120;

    SdlRenderer();
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void ReleaseTexture(Zandrel::XTexture* texture) override;
    bool Initialize(int width, int height, int bits, Platform::WindowHandle window, bool fullscreen,
                    NRV::IEnvironment* registry) override;
    void Release() override;
    // Leaves full screen, so the desktop is back before the window goes.
    void PrepareShutdown() override;
    void WindowResized() override;
    void SetTransform(int kind, const Zandrel::Matrix4& matrix) override;
    bool BeginScene() override;
    void EndScene() override;
    void Present(const Zandrel::tRect* source, const Zandrel::tRect* target) override;
    bool ToggleFullscreen() override;
    void SetDisplayMode(int width, int height, int format, int flags) override;
    bool IsFullscreen() const override;
    void SetState(int state, std::uint32_t value) override;
    void SetViewport(const Zandrel::tViewport& viewport) override;
    Zandrel::tViewport GetViewport() const override { return viewport_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    Zandrel::XTexture* CreateTexture(int width, int height, int format) override;
    void SetTexture(int stage, Zandrel::XTexture* texture) override;
    bool FillTexture(Zandrel::XTexture* texture, const NRV::Graphic::ImageData& image) override;
    void SetLight(const Zandrel::tLight& light) override;
    Zandrel::XFont* CreateDefaultFont() override;
    void DrawTextScaled(Zandrel::XFont* font, float x, float y, const std::string& text,
                        float scaleX, float scaleY, std::uint32_t colour, float z) override;
    void DrawText(Zandrel::XFont* font, float x, float y, const std::string& text,
                  std::uint32_t colour, float z) override;
    void DrawFrame(Zandrel::Vector3 position, Zandrel::Vector3 size, std::uint32_t colour) override;
    void DrawRect(Zandrel::Vector3 position, Zandrel::Vector3 size, std::uint32_t colour) override;
    void DrawBox(float x, float y, float w, float h, std::uint32_t topLeft, std::uint32_t topRight,
                 std::uint32_t bottomLeft, std::uint32_t bottomRight, float z) override;
    void DrawQuad(Zandrel::Vector3 topLeft, Zandrel::Vector3 topRight, Zandrel::Vector3 bottomLeft,
                  Zandrel::Vector3 bottomRight, const Zandrel::tImageSection& section,
                  std::uint32_t colour) override;
    void DrawSection(float x, float y, const Zandrel::tImageSection& section, std::uint32_t colour,
                     float w, float h, float z) override;
    void SetBlendMode(int mode) override;
    bool SaveScreenshot(const std::string& fileName) override;
    bool PresentWaitedForRefresh() const override { return presentWaited_; }
    int DisplayModeCount() override;
    int GetDisplayModes(Zandrel::tDisplayMode* modes, int bytes) override;
    Zandrel::Matrix4& BuildUnprojectMatrix(Zandrel::Matrix4& out,
                                           const Zandrel::Matrix4& projection,
                                           const Zandrel::Matrix4& view) override;
    Zandrel::Vector3 TransformPoint(Zandrel::Vector3 point,
                                    const Zandrel::Matrix4& matrix) override;

    // The loader leaving the registry takes the attachments with it.
    void ServiceRemoved(const std::string& name, NRV::IService* service) override;

    // The fonts CreateDefaultFont tries, in order.
    static std::vector<std::string> DefaultFontCandidates();
    // Whether SDL gave a hardware-accelerated renderer.
    bool Accelerated() const { return accelerated_; }
    // SDL_RenderGeometry calls so far (batching made visible).
    long long GeometryCalls() const { return batch_.Flushes(); }
    // Section copies made for drawing at another size or colour.
    std::size_t ScaledCopyCount() const { return copies_.Count(); }
    // Scenes drawn into the frame so far (unchanged ones are not).
    long long ScenesDrawn() const { return scenesDrawn_; }
    // Pictures handed to the window so far.
    long long FramesPresented() const { return framesPresented_; }
    // Whether scenes are drawn straight into the window's surface.
    bool DrawsIntoWindow() const { return direct_; }

private:
    static int WatchWindowEvents(void* self, SDL_Event* event);
    void ClearFrame();
    // Hands the window only the part of the frame drawn since the last
    // Present; false when that cannot be done (the caller presents whole).
    bool PresentDirty(const Platform::ClientMapping& mapping);
    // Draws the scene recorded so far at once, before something it uses
    // changes; the rest of the scene is drawn directly.
    void DrawRecorded();
    Zandrel::XTexture* MakeTexture(int width, int height, int format);
    // clear false: the caller fills every texel at once (decoded images).
    SDL_Texture* NewSdlTexture(int width, int height, bool clear);
    bool SizeAllowed(int width, int height) const;
    // The texture ready to draw: its file decoded now if it waits for that;
    // null when it has no pixels.
    SdlTexture* Ready(SdlTexture* texture);
    // Software renderer: gives back the pixels of decoded sheets that are
    // drawn only through copies and have made none for EVICT_AFTER_SCENES
    // scenes, twice that after each time they were given back (decoded
    // again, at the cost of reading the file, when a new size or colour is
    // drawn).
    void EvictUnneeded();
    // Copies the picture into the texture (cut to it); the caller has
    // flushed whatever drawing uses the texture.
    bool Upload(SdlTexture& texture, const NRV::Graphic::ImageData& image);
    bool CreateFrame(int width, int height);
    // Whether the window's surface can stand for the frame right now.
    bool DirectPossible() const;
    // Draws into the window's surface (true) or the frame texture, made
    // now if needed; either starts black and the next scene is drawn whole.
    bool UseTarget(bool direct);
    // Switches to what the window allows now (software renderer only).
    void FollowWindow();
    // Before the window's surface is drawn into: what was shown of it last
    // has reached the display.
    void AwaitWindow();
    // Moves the picture from the window's surface into a new frame
    // texture, for presenting parts of it.
    bool FrameFromSurface();
    // Shows the window's surface: whole, or the rectangles drawn.
    void PresentSurface(bool dirtyOnly);
    bool HasTarget() const { return frame_ != nullptr || direct_; }
    bool CreateWhite();
    void ResizeFrame(int width, int height);
    void ApplyClip();
    void ResetDrawingState();
    // The renderer's own texture behind a caller's pointer, or null.
    SdlTexture* Own(const Zandrel::XTexture* texture) const;
    GlyphFont* OwnFont(const Zandrel::XFont* font) const;

    // Builds and attaches the media assets (SdlRendererAssets.cpp).
    void AttachAssets(NRV::IEnvironment* registry);
    void AttachImages(Zandrel::Asset::IAssetLoader& loader, NRV::IEnvironment& registry);
    void AttachSections(Zandrel::Asset::IAssetLoader& loader);
    void AttachFonts(Zandrel::Asset::IAssetLoader& loader);

    // World space to frame pixels through the current transforms.
    SDL_FPoint ToFrame(Zandrel::Vector3 point);
    // Whether a quad with these frame corners lies wholly outside the
    // viewport, which clips all drawing: such a quad is not even recorded
    // (nor its picture decoded, nor a copy of it made).
    bool OutsideViewport(const SDL_FPoint corners[4]) const;
    SDL_BlendMode Blend() const;
    SDL_ScaleMode Filter() const;
    SDL_Color Colour(std::uint32_t argb, bool textured, bool lit) const;
    BatchKey Untextured() const;
    // Adds a quad whose corners are given in drawing order (top-left,
    // top-right, bottom-right, bottom-left) with the section's texture
    // coordinates, turned by its rotation.
    void AddSectionQuad(const SDL_FPoint corners[4], SdlTexture* texture,
                        const Zandrel::tImageSection& section, SDL_Color colour);
    // Adds an unturned, nearest-filtered quad as an unscaled copy of its
    // section at the size and place SDL's software renderer gives it;
    // false when it is not such a quad or no copy can be had.
    bool AddScaledCopy(const SDL_FPoint corners[4], SdlTexture& texture,
                       const Zandrel::tImageSection& section, SDL_Color colour);

    Platform::WindowHandle window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    SDL_ScaleMode frameScale_ = SDL_ScaleModeNearest;
    // The frame's pixel format; opaque pictures are kept in it as well.
    Uint32 frameFormat_ = SDL_PIXELFORMAT_ARGB8888;
    NRV::IEnvironment* registry_ = nullptr;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool presentWaited_ = false;
    bool watching_ = false;
    // Whether the frame holds a picture the window has not shown yet.
    bool sceneChanged_ = false;
    // Texture contents changed since the last scene, so it must be drawn.
    bool texturesChanged_ = true;
    // The window lost its picture (exposed, shown, resized).
    bool exposed_ = true;
    // SDL's software renderer, drawing into the window's surface.
    bool software_ = false;
    // Drawing straight into the window's surface; frame_ is null then.
    bool direct_ = false;
    // The window was resized: its surface and what it held are gone.
    bool surfaceLost_ = false;
    // A part of the frame was presented: the frame texture stays.
    bool partsPresented_ = false;
    // What was drawn into the frame since the last Present: everything, or
    // the frame rectangles dirty_.
    bool dirtyAll_ = true;
    AreaSet dirty_;
    long long scenesBegun_ = 0;
    long long scenesDrawn_ = 0;
    long long framesPresented_ = 0;
    // Source, target and the window's view of the picture last presented.
    using PresentedPlace = std::array<int, 12>;
    PresentedPlace presented_{};
    bool inScene_ = false;
    int width_ = 0;
    int height_ = 0;
    int maxTextureSize_ = 0;

    Zandrel::Matrix4 world_;
    Zandrel::Matrix4 view_;
    Zandrel::Matrix4 projection_;
    Zandrel::Matrix4 combined_;
    bool combinedDirty_ = false;
    Zandrel::tViewport viewport_;

    int blendMode_ = 3;
    bool lighting_ = false;
    bool colourAlpha_ = true;
    std::uint32_t ambient_ = 0xFFFFFFFF;
    std::uint32_t filter_ = 25;
    Zandrel::XTexture* stageTexture_ = nullptr;

    std::vector<std::unique_ptr<SdlTexture>> textures_;
    std::unordered_set<const Zandrel::XTexture*> textureSet_;
    // One white pixel that untextured drawing is modulated from.
    std::unique_ptr<SdlTexture> white_;
    std::unique_ptr<GlyphFont> defaultFont_;
    // The fonts of Font assets.
    std::vector<std::unique_ptr<GlyphFont>> fonts_;
    AssetAttachments assets_;
    QuadBatch batch_;
    // SDL's software renderer only.
    ScaledCopies copies_;
};

} // namespace SdlRender
