#pragma once

// The renderer plug-in's interface. The shell loads the plug-in library,
// registers its object as the service "Renderer" and draws everything
// through it. With the registry given to Initialize, the renderer attaches
// its textures, sections and fonts to the media assets and then notifies
// "GUI" with "AssetsLoaded" on behalf of "AssetLoader".
//
// Colours are 32-bit ARGB. Coordinates are display pixels of the logical
// display (640 x 480 unless set otherwise), x right and y down; z is 0 in
// every call the game makes. Texts are code page 1252.
//
// Blend modes: 1 opaque textured (alpha ignored), 2 opaque colour, 3
// textured with alpha, 4 translucent untextured, 5 additive, 6 textured with
// alpha where the texture has it (the GUI's mode). The state numbers the
// callers set with SetState are documented by each renderer; unknown ones
// are ignored.

#include "core/Service.h"
#include "platform/WindowMessages.h"
#include "plugins/RenderMath.h"
#include "plugins/RenderTypes.h"

#include <cstdint>
#include <string>

namespace NRV {
class IEnvironment;
namespace Graphic {
class ImageData;
}
} // namespace NRV

namespace Zandrel {

enum TransformKind : int {
    TRANSFORM_WORLD = 0,
    TRANSFORM_PROJECTION = 1,
    TRANSFORM_VIEW = 2,
};

class XRenderer : public NRV::Service::Service {
public:
    virtual void ReleaseTexture(XTexture* texture) = 0;

    // bits: colour depth of the display mode; fullscreen: start in desktop
    // full screen. False when no drawing is possible.
    virtual bool Initialize(int width, int height, int bits, Platform::WindowHandle window,
                            bool fullscreen, NRV::IEnvironment* registry) = 0;
    virtual void Release() = 0;
    virtual void PrepareShutdown() = 0;
    // The window's size changed; Width and Height then give the display size.
    virtual void WindowResized() = 0;

    virtual void SetTransform(int kind, const Matrix4& matrix) = 0;

    // False: nothing is drawn this frame.
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    // Both rectangles optional (null): the whole frame to the whole window.
    virtual void Present(const tRect* source, const tRect* target) = 0;
    // Whether the last Present waited for the display's refresh (vertical
    // sync). When it did not (no sync, or nothing new to show), the shell
    // paces its frames itself.
    virtual bool PresentWaitedForRefresh() const { return false; }

    virtual bool ToggleFullscreen() = 0;
    virtual void SetDisplayMode(int width, int height, int format, int flags) = 0;
    virtual bool IsFullscreen() const = 0;

    virtual void SetState(int state, std::uint32_t value) = 0;

    virtual void SetViewport(const tViewport& viewport) = 0;
    virtual tViewport GetViewport() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Owned by the renderer; see RenderTypes.h. Null when it cannot be made.
    virtual XTexture* CreateTexture(int width, int height, int format) = 0;
    // Stage 0 is the only stage; null draws untextured.
    virtual void SetTexture(int stage, XTexture* texture) = 0;
    // Copies the image's pixels (converted as needed) into the texture.
    virtual bool FillTexture(XTexture* texture, const NRV::Graphic::ImageData& image) = 0;
    virtual void SetLight(const tLight& light) = 0;

    // Owned by the renderer; the same object on every call.
    virtual XFont* CreateDefaultFont() = 0;
    virtual void DrawTextScaled(XFont* font, float x, float y, const std::string& text,
                                float scaleX, float scaleY, std::uint32_t colour, float z) = 0;
    virtual void DrawText(XFont* font, float x, float y, const std::string& text,
                          std::uint32_t colour, float z) = 0;

    // Outline and filled axis-aligned rectangles in world space.
    virtual void DrawFrame(Vector3 position, Vector3 size, std::uint32_t colour) = 0;
    virtual void DrawRect(Vector3 position, Vector3 size, std::uint32_t colour) = 0;
    // A rectangle in display pixels with one colour per corner (top-left,
    // top-right, bottom-left, bottom-right), untextured.
    virtual void DrawBox(float x, float y, float w, float h, std::uint32_t topLeft,
                         std::uint32_t topRight, std::uint32_t bottomLeft,
                         std::uint32_t bottomRight, float z) = 0;
    // A textured quad in world space, corners top-left, top-right,
    // bottom-left, bottom-right, tinted by the colour.
    virtual void DrawQuad(Vector3 topLeft, Vector3 topRight, Vector3 bottomLeft,
                          Vector3 bottomRight, const tImageSection& section,
                          std::uint32_t colour) = 0;
    // A section in display pixels; w, h -1: its natural size.
    virtual void DrawSection(float x, float y, const tImageSection& section, std::uint32_t colour,
                             float w, float h, float z) = 0;

    virtual void SetBlendMode(int mode) = 0;

    // A 32-bit TGA of the logical frame.
    virtual bool SaveScreenshot(const std::string& fileName) = 0;

    virtual int DisplayModeCount() = 0;
    // Writes up to bytes / 16 modes; the number written.
    virtual int GetDisplayModes(tDisplayMode* modes, int bytes) = 0;

    // Builds into out the matrix that takes a display pixel (x, y, depth)
    // back into world space through the given projection and view; returns
    // out.
    virtual Matrix4& BuildUnprojectMatrix(Matrix4& out, const Matrix4& projection,
                                          const Matrix4& view) = 0;
    virtual Vector3 TransformPoint(Vector3 point, const Matrix4& matrix) = 0;
};

} // namespace Zandrel
