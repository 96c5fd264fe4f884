#include "sdl/renderer/GlyphFont.h"

#include "platform/CodePage1252.h"
#include "platform/DebugOutput.h"
#include "sdl/renderer/SdlTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace SdlRender {

namespace {
constexpr int ATLAS_WIDTH = 512;
// Keeps neighbouring glyphs apart when scaled text is filtered linearly.
constexpr int PADDING = 1;
// Lines of text the largest atlas page has room for; the first page has
// room for one, each further one for twice as many as the one before.
constexpr int PAGE_LINES = 4;

bool Printable(Uint32 codePoint) {
    return codePoint >= 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint < 0xA0);
}
} // namespace

std::unique_ptr<GlyphFont> GlyphFont::Open(SDL_Renderer* renderer, const std::string& path,
                                           int pixelSize) {
    std::unique_ptr<GlyphFont> font(new GlyphFont());
    font->path_ = path;
    // Light hinting fits outlines to the pixel rows only, which keeps the
    // glyphs' designed shapes.
    font->face_ =
        Platform::FreeTypeFace::OpenFile(path, pixelSize, Platform::FreeTypeFace::Hinting::Light);
    if (font->face_ == nullptr) {
        NRV::DebugPrint("SdlRenderer::CreateFont %s: not a font at %d pixels", path.c_str(),
                        pixelSize);
        return nullptr;
    }
    font->renderer_ = renderer;
    font->height_ = font->face_->Height();
    font->lineSkip_ = font->face_->LineSkip();
    return font;
}

GlyphFont::GlyphFont() {
    kerningRows_.fill(-1);
}

GlyphFont::~GlyphFont() = default;

const GlyphFont::Glyph& GlyphFont::Measured(unsigned char c) const {
    Glyph& glyph = glyphs_[c];
    if (glyph.measured) {
        return glyph;
    }
    glyph.measured = true;
    Uint32 codePoint = Platform::Cp1252ToCodePoint(c);
    Platform::FreeTypeFace::GlyphBox box;
    if (!Printable(codePoint) || !face_->Measure(codePoint, box)) {
        return glyph;
    }
    glyph.present = true;
    glyph.codePoint = codePoint;
    glyph.advance = box.advance;
    glyph.offsetX = box.left;
    glyph.offsetY = face_->Ascent() - box.top;
    return glyph;
}

const GlyphFont::Glyph& GlyphFont::Rendered(unsigned char c) const {
    Glyph& glyph = glyphs_[c];
    Measured(c);
    if (glyph.rendered || !glyph.present) {
        return glyph;
    }
    glyph.rendered = true;
    Platform::FreeTypeFace::GlyphPicture picture;
    // Blanks have no picture; they still advance.
    if (!face_->Render(glyph.codePoint, picture) || picture.coverage.empty()) {
        return glyph;
    }
    const Platform::FreeTypeFace::GlyphBox& box = picture.box;
    SDL_Rect at{0, 0, std::min(box.width, ATLAS_WIDTH - 2 * PADDING), box.height};
    glyph.page = Place(at.w, at.h, at);
    if (glyph.page == nullptr) {
        return glyph;
    }
    glyph.atlas = at;
    std::vector<std::uint32_t> pixels(std::size_t(at.w) * std::size_t(at.h));
    for (int y = 0; y < at.h; ++y) {
        for (int x = 0; x < at.w; ++x) {
            const std::uint32_t alpha =
                picture.coverage[std::size_t(y) * std::size_t(box.width) + std::size_t(x)];
            pixels[std::size_t(y) * std::size_t(at.w) + std::size_t(x)] = (alpha << 24) | 0xFFFFFFu;
        }
    }
    if (SDL_UpdateTexture(glyph.page->Handle(), &at, pixels.data(), at.w * 4) != 0) {
        NRV::DebugPrint("SdlRenderer::CreateFont %s: %s", path_.c_str(), SDL_GetError());
    }
    return glyph;
}

SdlTexture* GlyphFont::Place(int width, int height, SDL_Rect& at) const {
    if (!pages_.empty() && penX_ + width + PADDING > ATLAS_WIDTH) {
        penX_ = PADDING;
        penY_ += shelf_ + PADDING;
        shelf_ = 0;
    }
    if (pages_.empty() || penY_ + height + PADDING > pages_.back()->Height()) {
        // Pages grow from one line to a few: a font shown with one word (a
        // heading, the buttons) takes a strip, one shown with many
        // characters takes few pages and so breaks few batches. A page's
        // height is a power of two, as its width is, so texture coordinates
        // are exact fractions and no glyph is sampled a row off.
        const int lines = std::min(PAGE_LINES, 1 << std::min(int(pages_.size()), 8));
        int pageHeight = 1;
        while (pageHeight < std::max(lines * (height_ + PADDING), height + 2 * PADDING)) {
            pageHeight *= 2;
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, ATLAS_WIDTH, pageHeight);
        if (texture == nullptr) {
            NRV::DebugPrint("SdlRenderer::CreateFont %s: %s", path_.c_str(), SDL_GetError());
            return nullptr;
        }
        std::vector<std::uint32_t> clear(std::size_t(ATLAS_WIDTH) * std::size_t(pageHeight), 0);
        SDL_UpdateTexture(texture, nullptr, clear.data(), ATLAS_WIDTH * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        pages_.push_back(std::make_unique<SdlTexture>(texture, ATLAS_WIDTH, pageHeight, 7));
        penX_ = PADDING;
        penY_ = PADDING;
        shelf_ = 0;
    }
    at = SDL_Rect{penX_, penY_, width, height};
    penX_ += width + PADDING;
    shelf_ = std::max(shelf_, height);
    return pages_.back().get();
}

int GlyphFont::Kerning(unsigned char previous, unsigned char next) const {
    constexpr std::int8_t UNKNOWN = INT8_MIN;
    std::int16_t& row = kerningRows_[previous];
    if (row < 0) {
        row = std::int16_t(kerning_.size() / 256);
        kerning_.resize(kerning_.size() + 256, UNKNOWN);
    }
    std::int8_t& cached = kerning_[std::size_t(row) * 256 + next];
    if (cached == UNKNOWN) {
        int k = face_->Kerning(glyphs_[previous].codePoint, glyphs_[next].codePoint);
        cached = std::int8_t(std::clamp(k, INT8_MIN + 1, int(INT8_MAX)));
    }
    return cached;
}

int GlyphFont::TextWidth(const std::string& text) const {
    int pen = 0;
    int previous = -1;
    for (unsigned char c : text) {
        const Glyph& glyph = Measured(c);
        if (!glyph.present) {
            continue;
        }
        pen +=
            (previous >= 0 ? Kerning(static_cast<unsigned char>(previous), c) : 0) + glyph.advance;
        previous = c;
    }
    return pen;
}

void GlyphFont::AddText(QuadBatch& batch, BatchKey key, float x, float y, const std::string& text,
                        float scaleX, float scaleY, SDL_Color colour, ScaledCopies* copies) const {
    const bool whole =
        x == std::floor(x) && y == std::floor(y) && std::fabs(x) < 1e6f && std::fabs(y) < 1e6f;
    // Only opaque colours: a text fading in or out changes its alpha at
    // every frame, and would leave a copy of each glyph for each step.
    const bool copied = copies != nullptr && whole && scaleX == 1.0f && scaleY == 1.0f &&
                        colour.a == 255 && key.blend == SDL_BLENDMODE_BLEND &&
                        key.filter == SDL_ScaleModeNearest;
    const SDL_Color white{255, 255, 255, 255};
    // Glyphs wholly left of the clip are measured, not drawn, and drawing
    // stops past its right edge (the title's running text is a few hundred
    // characters, a fifth of them on screen). Two ems of margin cover ink
    // reaching out of a glyph's advance.
    const SDL_Rect& clip = batch.ClipRect();
    const float margin = float(2 * height_) * std::max(scaleX, 1.0f);
    const bool culled = scaleX > 0 && std::isfinite(x) && std::isfinite(scaleX);
    int pen = 0;
    int previous = -1;
    for (unsigned char c : text) {
        const Glyph& measured = Measured(c);
        if (!measured.present) {
            continue;
        }
        pen += previous >= 0 ? Kerning(static_cast<unsigned char>(previous), c) : 0;
        previous = c;
        const float at = x + float(pen) * scaleX;
        if (culled && at > float(clip.x + clip.w) + margin) {
            break;
        }
        if (culled && at + float(measured.advance) * scaleX < float(clip.x) - margin) {
            pen += measured.advance;
            continue;
        }
        const Glyph& glyph = Rendered(c);
        if (glyph.page != nullptr && glyph.atlas.w > 0) {
            const float left = x + float(pen + glyph.offsetX) * scaleX;
            const float top = y + float(glyph.offsetY) * scaleY;
            const float right = left + float(glyph.atlas.w) * scaleX;
            const float bottom = top + float(glyph.atlas.h) * scaleY;
            SdlTexture* copy = copied ? copies->Get(renderer_, *glyph.page, glyph.atlas,
                                                    glyph.atlas.w, glyph.atlas.h, colour)
                                      : nullptr;
            // A copy is the glyph alone, already in the text's colour.
            SDL_Color tint = white;
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
            key.texture = copy;
            if (copy == nullptr) {
                tint = colour;
                key.texture = glyph.page;
                const float atlasWidth = float(glyph.page->Width());
                const float atlasHeight = float(glyph.page->Height());
                u0 = float(glyph.atlas.x) / atlasWidth;
                u1 = float(glyph.atlas.x + glyph.atlas.w) / atlasWidth;
                v0 = float(glyph.atlas.y) / atlasHeight;
                v1 = float(glyph.atlas.y + glyph.atlas.h) / atlasHeight;
            }
            const SDL_Vertex corners[4] = {
                {{left, top}, tint, {u0, v0}},
                {{right, top}, tint, {u1, v0}},
                {{right, bottom}, tint, {u1, v1}},
                {{left, bottom}, tint, {u0, v1}},
            };
            batch.AddQuad(key, corners);
        }
        pen += glyph.advance;
    }
}

} // namespace SdlRender
