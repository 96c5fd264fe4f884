// The drawing operations of the SDL renderer: everything becomes quads in
// frame pixels, collected by the batch.

#include "sdl/renderer/GlyphFont.h"
#include "sdl/renderer/RendererStates.h"
#include "sdl/renderer/SdlRenderer.h"
#include "sdl/renderer/SdlTexture.h"

#include <algorithm>
#include <cmath>

namespace SdlRender {

namespace {

// Float noise from the matrices (31.999998 for 32) would move an edge onto
// the neighbouring pixel; positions this close to a whole pixel are snapped.
// The nearest whole number without a call into libm (several times a
// quad). Ties go either way: callers only use it for values close to one.
float Nearest(float v) {
    if (!(std::fabs(v) < 4194304.0f)) {
        return std::round(v); // past 2^22 (and NaN): too large to add a half
    }
    // Adding a half away from zero and truncating gives the nearest whole number: 31.999998 + 0.5
    // = 32.499998 becomes 32, and -2.7 - 0.5 = -3.2 becomes -3.
    return float(int(v + (v < 0 ? -0.5f : 0.5f)));
}

// Only values within 1e-3 of a whole number move: 31.999998 becomes 32, while 31.5 or 31.99 stay
// as they are.
float Snap(float v) {
    const float rounded = Nearest(v);
    return std::fabs(v - rounded) < 1e-3f ? rounded : v;
}

// Multiplies two 0..255 channels, dividing by 255 with rounding, so 255 with 255 stays 255 and 128
// with 128 gives (16384 + 127) / 255 = 64; the largest product, 65025, fits easily in 32 bits.
std::uint8_t Scale8(std::uint32_t a, std::uint32_t b) {
    return std::uint8_t((a * b + 127) / 255);
}

} // namespace

// Kinds other than world, view and projection return without marking the combined matrix stale, so
// ToFrame keeps its cached product.
void SdlRenderer::SetTransform(int kind, const Zandrel::Matrix4& matrix) {
    switch (kind) {
    case Zandrel::TRANSFORM_WORLD:
        world_ = matrix;
        break;
    case Zandrel::TRANSFORM_VIEW:
        view_ = matrix;
        break;
    case Zandrel::TRANSFORM_PROJECTION:
        projection_ = matrix;
        break;
    default:
        return;
    }
    combinedDirty_ = true;
}

void SdlRenderer::SetBlendMode(int mode) {
    // A mode outside the BLEND_OPAQUE_TEXTURED..BLEND_GUI range is ignored and the previous mode
    // stays.
    if (mode >= BLEND_OPAQUE_TEXTURED && mode <= BLEND_GUI) {
        blendMode_ = mode;
    }
}

// Both opaque modes draw without blending, additive adds, and every other mode, BLEND_GUI
// included, blends by alpha.
SDL_BlendMode SdlRenderer::Blend() const {
    switch (blendMode_) {
    case BLEND_OPAQUE_TEXTURED:
    case BLEND_OPAQUE_COLOUR:
        return SDL_BLENDMODE_NONE;
    case BLEND_ADDITIVE:
        return SDL_BLENDMODE_ADD;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

SDL_ScaleMode SdlRenderer::Filter() const {
    return filter_ == FILTER_LINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

SDL_Color SdlRenderer::Colour(std::uint32_t argb, bool textured, bool lit) const {
    // The packed value is ARGB: 0x80FF0000 becomes r 255, g 0, b 0, a 128.
    SDL_Color c{std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
                std::uint8_t(argb >> 24)};
    // Alpha is forced to full for textured draws while colourAlpha_ is off, and for any draw in
    // either opaque mode.
    if ((textured && !colourAlpha_) || blendMode_ == BLEND_OPAQUE_TEXTURED ||
        blendMode_ == BLEND_OPAQUE_COLOUR) {
        c.a = 255;
    }
    // Lighting scales only the colour channels by the ambient colour's: red 200 under ambient red
    // 0x80 gives (25600 + 127) / 255 = 100; alpha is left alone.
    if (lit && lighting_) {
        c.r = Scale8(c.r, (ambient_ >> 16) & 0xFF);
        c.g = Scale8(c.g, (ambient_ >> 8) & 0xFF);
        c.b = Scale8(c.b, ambient_ & 0xFF);
    }
    return c;
}

SDL_FPoint SdlRenderer::ToFrame(Zandrel::Vector3 point) {
    // The product is rebuilt only after SetTransform changed a matrix, not for every point.
    if (combinedDirty_) {
        combined_ = world_ * view_ * projection_;
        combinedDirty_ = false;
    }
    Zandrel::Vector3 clip = Zandrel::TransformCoord(point, combined_);
    // Clip coordinates -1..1 are spread over the viewport, with y turned over because clip y grows
    // upward and frame y downward: clip (0, 1) in a 640-wide viewport at 0, 0 lands on x 320, y 0.
    float x = float(viewport_.X) + (clip.x + 1.0f) * 0.5f * float(viewport_.Width);
    float y = float(viewport_.Y) + (1.0f - clip.y) * 0.5f * float(viewport_.Height);
    return {Snap(x), Snap(y)};
}

// The corners' bounding box is tested, so a quad counts as outside only when the whole box lies
// past one side by more than the margin.
bool SdlRenderer::OutsideViewport(const SDL_FPoint corners[4]) const {
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, corners[i].x);
        right = std::max(right, corners[i].x);
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    // A pixel of margin for SDL's rounding of shapes it clips itself. A
    // corner that is not a number leaves the box (comparisons with it are
    // false); one of only such corners is left to the drawing.
    return right < float(viewport_.X) - 1 || left > float(viewport_.X + viewport_.Width) + 1 ||
           bottom < float(viewport_.Y) - 1 || top > float(viewport_.Y + viewport_.Height) + 1;
}

// The uv table lists texture corners in the same order as the drawing corners: top-left,
// top-right, bottom-right, bottom-left.
void SdlRenderer::AddSectionQuad(const SDL_FPoint corners[4], SdlTexture* texture,
                                 const Zandrel::tImageSection& section, SDL_Color colour) {
    // Texture corners in drawing order; a section turned by r quarter turns
    // clockwise shows at drawing corner i the texture corner i - r.
    const SDL_FPoint uv[4] = {{section.Left, section.Top},
                              {section.Right, section.Top},
                              {section.Right, section.Bottom},
                              {section.Left, section.Bottom}};
    // The low two bits of Flags count quarter turns.
    const int turns = int(section.Flags & 3);
    // Unturned sections in the software renderer with nearest filtering first try a prescaled
    // copy; when AddScaledCopy declines, the texture is drawn as usual.
    if (turns == 0 && software_ && Filter() == SDL_ScaleModeNearest &&
        AddScaledCopy(corners, *texture, section, colour)) {
        return;
    }
    // Ready decodes the file on the first draw; if that fails, the quad is dropped.
    if (Ready(texture) == nullptr) {
        return;
    }
    // EvictUnneeded never frees the pixels of a texture marked as drawn directly.
    texture->NoteDrawnDirectly();
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        // With one turn, drawing corner 0 takes uv[3], the texture's bottom-left corner.
        vertices[i] = {corners[i], colour, uv[(i - turns + 4) % 4]};
    }
    if (turns == 0) {
        batch_.AddQuad({texture, Blend(), Filter()}, vertices);
    } else {
        batch_.AddFan({texture, Blend(), Filter()}, vertices);
    }
}

// Returning false tells the caller to draw from the texture itself.
bool SdlRenderer::AddScaledCopy(const SDL_FPoint c[4], SdlTexture& texture,
                                const Zandrel::tImageSection& section, SDL_Color colour) {
    const float width = c[1].x - c[0].x;
    const float height = c[3].y - c[0].y;
    // Only an upright rectangle listed top-left, top-right, bottom-right, bottom-left with a
    // positive size qualifies, and the 1e6 bounds keep the later int conversions in range.
    const bool aligned = c[1].y == c[0].y && c[2].x == c[1].x && c[2].y == c[3].y &&
                         c[3].x == c[0].x && width > 0 && height > 0 && std::fabs(c[0].x) < 1e6f &&
                         std::fabs(c[0].y) < 1e6f && width < 1e6f && height < 1e6f;
    if (!aligned) {
        return false;
    }
    // The section's fractions are turned back into texels, and each must be whole within 1e-3:
    // Left 0.25 of a 64-wide texture is texel 16.
    const float texelX = section.Left * float(texture.Width());
    const float texelY = section.Top * float(texture.Height());
    const float texelW = (section.Right - section.Left) * float(texture.Width());
    const float texelH = (section.Bottom - section.Top) * float(texture.Height());
    auto whole = [](float v) { return std::fabs(v - Nearest(v)) < 1e-3f; };
    if (!whole(texelX) || !whole(texelY) || !whole(texelW) || !whole(texelH)) {
        return false;
    }
    const SDL_Rect texels{int(Nearest(texelX)), int(Nearest(texelY)), int(Nearest(texelW)),
                          int(Nearest(texelH))};
    // The pixels from the one the left (top) edge falls in to the one before
    // the right (bottom) edge's: neighbouring cells off the pixel grid meet
    // without a gap or an overlap (SDL's software renderer, cutting position
    // and size separately, leaves a gap every few cells drawn at 21.33
    // pixels). Float noise next to a whole pixel counts as that pixel.
    auto pixel = [](float v) {
        const float nearest = Nearest(v);
        // Cells of 21.333 pixels from 0 get places 0..21, 21..42 and 42..64: each starts where the
        // previous one ended, with widths 21, 21 and 22.
        return int(std::fabs(v - nearest) < 1e-3f ? nearest : std::floor(v));
    };
    const int left = pixel(c[0].x), top = pixel(c[0].y);
    const SDL_Rect place{left, top, pixel(c[1].x) - left, pixel(c[3].y) - top};
    const bool tinted = colour.r != 255 || colour.g != 255 || colour.b != 255 || colour.a != 255;
    // A place that rounds to nothing, or one the texels already fill at their own size without a
    // tint, gains nothing from a copy.
    if (place.w <= 0 || place.h <= 0 || (place.w == texels.w && place.h == texels.h && !tinted)) {
        return false;
    }
    // Copies are looked up by texture, texels, size and colour; when none matches and the cache is
    // full or the texture cannot be decoded, the normal drawing is used.
    SdlTexture* copy = copies_.Find(texture, texels, place.w, place.h, colour);
    if (copy == nullptr) {
        if (copies_.Full() || Ready(&texture) == nullptr) {
            return false;
        }
        copy = copies_.Get(renderer_, texture, texels, place.w, place.h, colour);
        if (copy == nullptr) {
            return false;
        }
        // The copy is drawn in the texture's place, so the texture is noted as needed but not as
        // drawn directly.
        texture.NoteNeeded(scenesBegun_);
    }
    // The tint is already in the copy's pixels, so the vertices are white and cover the whole copy
    // one to one.
    const SDL_Color white{255, 255, 255, 255};
    const float x0 = float(place.x), y0 = float(place.y);
    const float x1 = float(place.x + place.w), y1 = float(place.y + place.h);
    const SDL_Vertex vertices[4] = {{{x0, y0}, white, {0, 0}},
                                    {{x1, y0}, white, {1, 0}},
                                    {{x1, y1}, white, {1, 1}},
                                    {{x0, y1}, white, {0, 1}}};
    batch_.AddQuad({copy, Blend(), SDL_ScaleModeNearest}, vertices);
    return true;
}

// Untextured shapes draw the white_ texture tinted by their vertex colours.
BatchKey SdlRenderer::Untextured() const {
    return {white_.get(), Blend(), SDL_ScaleModeNearest, true};
}

void SdlRenderer::DrawQuad(Zandrel::Vector3 topLeft, Zandrel::Vector3 topRight,
                           Zandrel::Vector3 bottomLeft, Zandrel::Vector3 bottomRight,
                           const Zandrel::tImageSection& section, std::uint32_t colour) {
    if (!inScene_) {
        return;
    }
    // Corners are put in drawing order, bottom-right before bottom-left, after mapping each into
    // frame pixels.
    const SDL_FPoint corners[4] = {ToFrame(topLeft), ToFrame(topRight), ToFrame(bottomRight),
                                   ToFrame(bottomLeft)};
    if (OutsideViewport(corners)) {
        return;
    }
    // Own gives null for a texture this renderer did not make or has released, and such quads are
    // dropped.
    SdlTexture* texture = Own(section.Texture);
    if (texture == nullptr) {
        return;
    }
    AddSectionQuad(corners, texture, section, Colour(colour, true, true));
}

// The position and size are already frame pixels: no matrix is applied and no lighting.
void SdlRenderer::DrawSection(float x, float y, const Zandrel::tImageSection& section,
                              std::uint32_t colour, float w, float h, float) {
    if (!inScene_) {
        return;
    }
    SdlTexture* texture = Own(section.Texture);
    if (texture == nullptr) {
        return;
    }
    // A negative section size means the whole texture; an odd number of turns swaps width and
    // height.
    float naturalWidth = float(section.Width >= 0 ? section.Width : texture->Width());
    float naturalHeight = float(section.Height >= 0 ? section.Height : texture->Height());
    if ((section.Flags & 1) != 0) {
        std::swap(naturalWidth, naturalHeight);
    }
    // A negative w or h takes the natural size, so a 32 x 16 section turned once draws 16 x 32.
    if (w < 0) {
        w = naturalWidth;
    }
    if (h < 0) {
        h = naturalHeight;
    }
    const SDL_FPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    if (OutsideViewport(corners)) {
        return;
    }
    AddSectionQuad(corners, texture, section, Colour(colour, true, false));
}

// Each corner has its own colour, which SDL blends across the box; the box is neither transformed
// nor lit.
void SdlRenderer::DrawBox(float x, float y, float w, float h, std::uint32_t topLeft,
                          std::uint32_t topRight, std::uint32_t bottomLeft,
                          std::uint32_t bottomRight, float) {
    if (!inScene_ || white_ == nullptr) {
        return;
    }
    const SDL_Vertex vertices[4] = {
        {{x, y}, Colour(topLeft, false, false), {0, 0}},
        {{x + w, y}, Colour(topRight, false, false), {1, 0}},
        {{x + w, y + h}, Colour(bottomRight, false, false), {1, 1}},
        {{x, y + h}, Colour(bottomLeft, false, false), {0, 1}},
    };
    batch_.AddQuad(Untextured(), vertices);
}

// Unlike DrawBox, the rectangle goes through the matrices and lighting, so its corners may not
// stay upright.
void SdlRenderer::DrawRect(Zandrel::Vector3 position, Zandrel::Vector3 size, std::uint32_t colour) {
    if (!inScene_ || white_ == nullptr) {
        return;
    }
    SDL_Color c = Colour(colour, false, true);
    const SDL_Vertex vertices[4] = {
        {ToFrame(position), c, {0, 0}},
        {ToFrame(position + Zandrel::Vector3{size.x, 0, 0}), c, {1, 0}},
        {ToFrame(position + Zandrel::Vector3{size.x, size.y, 0}), c, {1, 1}},
        {ToFrame(position + Zandrel::Vector3{0, size.y, 0}), c, {0, 1}},
    };
    batch_.AddQuad(Untextured(), vertices);
}

void SdlRenderer::DrawFrame(Zandrel::Vector3 position, Zandrel::Vector3 size,
                            std::uint32_t colour) {
    if (!inScene_ || white_ == nullptr) {
        return;
    }
    // The outline's pixels are those just inside the rectangle, as a filled
    // rectangle of the same size would cover them.
    SDL_FPoint a = ToFrame(position);
    SDL_FPoint b = ToFrame(position + Zandrel::Vector3{size.x, size.y, 0});
    float left = std::min(a.x, b.x);
    // The outline's far edge is the last pixel inside: a rectangle from 10 to 20 gives columns 10
    // to 19.
    float right = std::max(a.x, b.x) - 1;
    float top = std::min(a.y, b.y);
    float bottom = std::max(a.y, b.y) - 1;
    if (right < left || bottom < top) {
        return;
    }
    SDL_Color c = Colour(colour, false, true);
    // Lighting is done here once and the result is packed back as ARGB, because DrawBox lights
    // nothing.
    std::uint32_t lit =
        (std::uint32_t(c.a) << 24) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    // Four one-pixel boxes, so the outline batches with everything else.
    DrawBox(left, top, right - left + 1, 1, lit, lit, lit, lit, 0);
    // The bottom edge is drawn only for more than one row, and the sides only for rows between the
    // two edges, with the right side only for more than one column, so no pixel is covered twice.
    if (bottom > top) {
        DrawBox(left, bottom, right - left + 1, 1, lit, lit, lit, lit, 0);
    }
    if (bottom - top > 1) {
        DrawBox(left, top + 1, 1, bottom - top - 1, lit, lit, lit, lit, 0);
        if (right > left) {
            DrawBox(right, top + 1, 1, bottom - top - 1, lit, lit, lit, lit, 0);
        }
    }
}

void SdlRenderer::DrawTextScaled(Zandrel::XFont* font, float x, float y, const std::string& text,
                                 float scaleX, float scaleY, std::uint32_t colour, float) {
    GlyphFont* own = OwnFont(font);
    if (!inScene_ || own == nullptr || text.empty()) {
        return;
    }
    // Text only adds or blends by alpha, even in the opaque modes.
    SDL_BlendMode blend = blendMode_ == BLEND_ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // The copy cache is handed on only to the software renderer.
    own->AddText(batch_, {nullptr, blend, Filter()}, x, y, text, scaleX, scaleY,
                 Colour(colour, false, false), software_ ? &copies_ : nullptr);
}

void SdlRenderer::DrawText(Zandrel::XFont* font, float x, float y, const std::string& text,
                           std::uint32_t colour, float z) {
    // Unscaled text is scaled text at factor 1.
    DrawTextScaled(font, x, y, text, 1.0f, 1.0f, colour, z);
}

} // namespace SdlRender
