#include "sdl/renderer/GlyphFont.h"

#include "platform/CodePage1252.h"
#include "platform/DebugOutput.h"
#include "sdl/renderer/SdlTexture.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>

namespace SdlRender {

namespace {
constexpr int ATLAS_WIDTH = 512;
// Keeps neighbouring glyphs apart when scaled text is filtered linearly.
constexpr int PADDING = 1;

// The bytes of the file, shared with every font open on it now.
std::shared_ptr<const std::vector<char>> FontFile(const std::string& path) {
    static std::map<std::string, std::weak_ptr<const std::vector<char>>> open;
    if (auto shared = open[path].lock()) {
        return shared;
    }
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<const std::vector<char>>(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>());
    open[path] = bytes;
    return bytes;
}

bool Printable(Uint32 codePoint) {
    return codePoint >= 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint < 0xA0);
}
} // namespace

std::unique_ptr<GlyphFont> GlyphFont::Open(SDL_Renderer* renderer, const std::string& path,
                                           int pointSize) {
    std::unique_ptr<GlyphFont> font(new GlyphFont());
    font->path_ = path;
    font->file_ = FontFile(path);
    const std::vector<char>& file = *font->file_;
    SDL_RWops* stream = file.empty() || file.size() > std::size_t(INT_MAX)
                            ? nullptr
                            : SDL_RWFromConstMem(file.data(), int(file.size()));
    font->font_ = stream != nullptr ? TTF_OpenFontRW(stream, 1, pointSize) : nullptr;
    if (font->font_ == nullptr) {
        NRV::DebugPrint("SdlRenderer::CreateFont %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font->font_, TTF_HINTING_LIGHT);
    if (!font->Build(renderer)) {
        return nullptr;
    }
    return font;
}

GlyphFont::~GlyphFont() {
    atlas_.reset();
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
    }
}

bool GlyphFont::Build(SDL_Renderer* renderer) {
    height_ = TTF_FontHeight(font_);
    lineSkip_ = TTF_FontLineSkip(font_);
    const SDL_Color white{255, 255, 255, 255};
    std::array<SDL_Surface*, 256> pictures{};

    // Render every glyph and place it on shelves of the atlas.
    int x = PADDING;
    int y = PADDING;
    int shelf = 0;
    for (int c = 0; c < 256; ++c) {
        Glyph& glyph = glyphs_[c];
        Uint32 codePoint = Platform::Cp1252ToCodePoint(static_cast<unsigned char>(c));
        if (!Printable(codePoint) || !TTF_GlyphIsProvided32(font_, codePoint)) {
            continue;
        }
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font_, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
            continue;
        }
        glyph.present = true;
        glyph.codePoint = codePoint;
        glyph.advance = advance;
        glyph.originX = std::max(0, -minX);
        SDL_Surface* picture = TTF_RenderGlyph32_Blended(font_, codePoint, white);
        if (picture == nullptr || picture->w <= 0 || picture->h <= 0) {
            // Blanks render nothing visible; they still advance.
            if (picture != nullptr) {
                SDL_FreeSurface(picture);
            }
            continue;
        }
        if (x + picture->w + PADDING > ATLAS_WIDTH) {
            x = PADDING;
            y += shelf + PADDING;
            shelf = 0;
        }
        glyph.atlas = {x, y, std::min(picture->w, ATLAS_WIDTH - 2 * PADDING), picture->h};
        x += glyph.atlas.w + PADDING;
        shelf = std::max(shelf, picture->h);
        pictures[c] = picture;
    }
    const int atlasHeight = y + shelf + PADDING;

    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, ATLAS_WIDTH, atlasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = sheet != nullptr;
    if (ok) {
        SDL_FillRect(sheet, nullptr, 0);
        for (int c = 0; c < 256; ++c) {
            if (pictures[c] != nullptr) {
                SDL_SetSurfaceBlendMode(pictures[c], SDL_BLENDMODE_NONE);
                SDL_Rect target = glyphs_[c].atlas;
                SDL_Rect source{0, 0, target.w, target.h};
                SDL_BlitSurface(pictures[c], &source, sheet, &target);
            }
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, sheet);
        ok = texture != nullptr;
        if (ok) {
            atlas_ = std::make_unique<SdlTexture>(texture, ATLAS_WIDTH, atlasHeight, 7);
        }
    }
    if (!ok) {
        NRV::DebugPrint("SdlRenderer::CreateFont %s: %s", path_.c_str(), SDL_GetError());
    }
    for (SDL_Surface* picture : pictures) {
        if (picture != nullptr) {
            SDL_FreeSurface(picture);
        }
    }
    if (sheet != nullptr) {
        SDL_FreeSurface(sheet);
    }
    return ok;
}

int GlyphFont::Kerning(unsigned char previous, unsigned char next) const {
    constexpr std::int8_t UNKNOWN = INT8_MIN;
    if (kerning_.empty()) {
        kerning_.assign(256 * 256, UNKNOWN);
    }
    std::int8_t& cached = kerning_[previous * 256 + next];
    if (cached == UNKNOWN) {
        int k = TTF_GetFontKerningSizeGlyphs32(font_, glyphs_[previous].codePoint,
                                               glyphs_[next].codePoint);
        cached = std::int8_t(std::clamp(k, INT8_MIN + 1, int(INT8_MAX)));
    }
    return cached;
}

int GlyphFont::TextWidth(const std::string& text) const {
    int pen = 0;
    int previous = -1;
    for (unsigned char c : text) {
        const Glyph& glyph = glyphs_[c];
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
                        float scaleX, float scaleY, SDL_Color colour) const {
    if (atlas_ == nullptr) {
        return;
    }
    key.texture = atlas_.get();
    const float atlasWidth = float(atlas_->Width());
    const float atlasHeight = float(atlas_->Height());
    int pen = 0;
    int previous = -1;
    for (unsigned char c : text) {
        const Glyph& glyph = glyphs_[c];
        if (!glyph.present) {
            continue;
        }
        pen += previous >= 0 ? Kerning(static_cast<unsigned char>(previous), c) : 0;
        previous = c;
        if (glyph.atlas.w > 0) {
            float left = x + float(pen - glyph.originX) * scaleX;
            float top = y;
            float right = left + float(glyph.atlas.w) * scaleX;
            float bottom = top + float(glyph.atlas.h) * scaleY;
            float u0 = float(glyph.atlas.x) / atlasWidth;
            float u1 = float(glyph.atlas.x + glyph.atlas.w) / atlasWidth;
            float v0 = float(glyph.atlas.y) / atlasHeight;
            float v1 = float(glyph.atlas.y + glyph.atlas.h) / atlasHeight;
            const SDL_Vertex corners[4] = {
                {{left, top}, colour, {u0, v0}},
                {{right, top}, colour, {u1, v0}},
                {{right, bottom}, colour, {u1, v1}},
                {{left, bottom}, colour, {u0, v1}},
            };
            batch.AddQuad(key, corners);
        }
        pen += glyph.advance;
    }
}

} // namespace SdlRender
