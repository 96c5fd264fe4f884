#pragma once

// The objects the renderer hands out and the records its callers fill in.
// Textures and fonts are owned by the renderer that made them: callers hold
// plain pointers, give textures back with XRenderer::ReleaseTexture when they
// are done early, and the renderer frees whatever is left in Release.

#include <cstdint>
#include <string>

namespace Zandrel {

class XTexture {
public:
    virtual ~XTexture() = default;
    // Pixel-format code of the texture's storage (see the image data's
    // IDF_ codes).
    virtual int Format() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// A font for drawing texts in code page 1252.
class XFont {
public:
    virtual ~XFont() = default;
    // Width in pixels of the text on one line.
    virtual int TextWidth(const std::string& text) const = 0;
    // Height in pixels of the font's glyphs.
    virtual int TextHeight() const = 0;
    // Distance in pixels from one line to the next.
    virtual int LineHeight() const = 0;
};

// A rectangle of a texture. Width and height -1 mean the whole texture; the
// texture coordinates are left = x / texture width, right = (x + width) /
// texture width, top and bottom likewise from y and height.
struct tImageSection {
    XTexture* Texture = nullptr;
    std::int32_t Width = -1;
    std::int32_t Height = -1;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    float Left = 0;
    float Right = 1;
    float Top = 0;
    float Bottom = 1;
    std::uint32_t Flags = 0;

    // Fills the texture coordinates (and a -1 size) from the texture's size.
    void UpdateCoordinates();
};

// Light for the renderer's lit drawing. The game sets only the colour; the
// 2D renderer uses it as the ambient colour of lit quads.
struct tLight {
    std::uint32_t Color = 0;
    float Direction[3] = {0, 0, 0};
    float Position[3] = {0, 0, 0};
    float Range = 0;
};

// The drawing area in display pixels.
struct tViewport {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    float MinZ = 0;
    float MaxZ = 1;
};

// A rectangle of display pixels, right and bottom exclusive.
struct tRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// One display mode as GetDisplayModes writes it: 16 bytes, width and height
// first.
struct tDisplayMode {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Format = 0;
    std::int32_t RefreshRate = 0;
};
static_assert(sizeof(tDisplayMode) == 16);

} // namespace Zandrel
