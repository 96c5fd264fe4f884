#pragma once

// A font of the SDL renderer: a TrueType face whose printable characters of
// code page 1252 are rendered by FreeType (Platform::FreeTypeFace, light
// hinting) into atlas pages, so that drawing text is only quads from a few
// textures, batched with whatever else is drawn from them. A character is measured when a text
// first holds it and rendered when it is first drawn: opening a font costs little, and a font takes
// the memory of the characters it shows. Pages are filled shelf by shelf and never rearranged, so a
// character keeps its place once drawn. Layout advances by each glyph's advance plus the face's
// kerning; TextWidth measures exactly what drawing covers. Control characters and bytes the code
// page leaves undefined take no room.
//
// Glyphs are white with alpha; the drawing colour tints them. A glyph sits
// on the baseline, which lies the face's ascent below the text's top; ink
// above the ascent (accents on capitals) reaches above the top.

#include "platform/FreeTypeFace.h"
#include "plugins/RenderTypes.h"
#include "sdl/renderer/QuadBatch.h"
#include "sdl/renderer/ScaledCopies.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SdlRender {

class SdlTexture;

class GlyphFont : public Zandrel::XFont {
public:
    // Null (with a debug message) when the file cannot be opened as a font.
    // pixelSize is the em height; the renderer must outlive the font.
    static std::unique_ptr<GlyphFont> Open(SDL_Renderer* renderer, const std::string& path,
                                           int pixelSize);
    ~GlyphFont() override;
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    int TextWidth(const std::string& text) const override;
    int TextHeight() const override { return height_; }
    int LineHeight() const override { return lineSkip_; }

    // Adds the text's quads with its top-left corner at (x, y), each glyph
    // scaled by (scaleX, scaleY). key gives blend and filter; its texture is
    // the atlas. With copies (SDL's software renderer), a blended glyph
    // drawn unscaled on whole pixels in an opaque colour is drawn from a
    // copy in that colour: SDL tints texels one by one on every drawing,
    // and a copy with translucent texels is blended from its runs.
    void AddText(QuadBatch& batch, BatchKey key, float x, float y, const std::string& text,
                 float scaleX, float scaleY, SDL_Color colour,
                 ScaledCopies* copies = nullptr) const;

    const std::string& Path() const { return path_; }

private:
    struct Glyph {
        bool measured = false;
        bool rendered = false;
        bool present = false;
        int advance = 0;
        // The picture's top-left corner from the pen at the text's top.
        int offsetX = 0;
        int offsetY = 0;
        SDL_Rect atlas{0, 0, 0, 0};
        // The page holding its picture; null for blanks.
        SdlTexture* page = nullptr;
        Uint32 codePoint = 0;
    };

    GlyphFont();
    // The character's metrics, asked of the face on first use.
    const Glyph& Measured(unsigned char c) const;
    // The character with its picture on a page, rendered on first use.
    const Glyph& Rendered(unsigned char c) const;
    // Places a picture of that size on the current page or a new one; null
    // when no page can be made.
    SdlTexture* Place(int width, int height, SDL_Rect& at) const;
    int Kerning(unsigned char previous, unsigned char next) const;

    // Maps the font file: reading it costs no system calls, and only the
    // parts the glyphs shown use take memory.
    std::unique_ptr<Platform::FreeTypeFace> face_;
    std::string path_;
    int height_ = 0;
    int lineSkip_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    // Filled on demand, so even the const operations add to them.
    mutable std::array<Glyph, 256> glyphs_{};
    // Kerning of each pair of bytes, asked of the face once: the GUI measures
    // a text once for every character when it wraps lines. A row of 256
    // pairs for each first character shown, where kerningRows_ says (-1:
    // none yet), so a font takes the memory of the characters it shows.
    mutable std::array<std::int16_t, 256> kerningRows_{};
    mutable std::vector<std::int8_t> kerning_;
    mutable std::vector<std::unique_ptr<SdlTexture>> pages_;
    // Where the next picture goes on the last page.
    mutable int penX_ = 0;
    mutable int penY_ = 0;
    mutable int shelf_ = 0;
};

} // namespace SdlRender
