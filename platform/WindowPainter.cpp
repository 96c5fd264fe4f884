/*
 * Paints the window black and, when the text is not empty, one line of white text centred on it,
 * then presents the frame. PaintBlackWithText finds the window's SDL window and renderer.
 * DrawBlackWithText clears the area and passes the text to DrawCentredText. DrawCentredText opens
 * the font, has ComposeLine lay the glyphs into one ARGB picture, uploads that picture to a
 * texture and blends it into the middle of the output. Any failure on the way returns early and
 * leaves the area black.
 */
#include "platform/WindowPainter.h"

#include "platform/CodePage1252.h"
#include "platform/DebugOutput.h"
#include "platform/FreeTypeFace.h"
#include "platform/SdlRendererChoice.h"
#include "platform/SdlWindow.h"
#include "platform/SdlWindowPainter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

namespace {

// The text's glyphs on one line, white with the coverage as alpha (ARGB).
// The picture spans the face's height, every glyph's ink and the pen's
// way, with the pen starting at its left edge unless ink reaches further
// left.
struct LinePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes the text as UTF-8 and renders one code point at a time. The pen advances by each glyph's
// advance plus kerning against the previous rendered code point. The bounds start at 0..0 across
// and 0..Height down, so the picture always holds the face's full height and the pen's origin.
LinePicture ComposeLine(const FreeTypeFace& face, const std::string& text) {
    struct Placed {
        int x = 0;
        int y = 0;
        FreeTypeFace::GlyphPicture picture;
    };
    std::vector<Placed> placed;
    int pen = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = face.Height();
    char32_t previous = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t used = 0;
        const char32_t codePoint = DecodeUtf8(std::string_view(text).substr(at), used);
        at += used;
        Placed glyph;
        // A code point the face cannot render is dropped whole: the pen does not advance and it
        // does not become `previous`, so kerning joins the glyphs on either side of it.
        if (!face.Render(codePoint, glyph.picture)) {
            continue;
        }
        // The first rendered glyph has no left neighbour, so it gets no kerning.
        if (previous != 0) {
            pen += face.Kerning(previous, codePoint);
        }
        previous = codePoint;
        const FreeTypeFace::GlyphBox& box = glyph.picture.box;
        glyph.x = pen + box.left;
        // The baseline sits at Ascent below the picture's top. With Ascent 12 and box.top 9, the
        // glyph's top row lands at y 3.
        glyph.y = face.Ascent() - box.top;
        pen += box.advance;
        // A glyph with no ink, such as a space, only moves the pen and is not stored.
        if (box.width > 0 && box.height > 0) {
            minX = std::min(minX, glyph.x);
            maxX = std::max(maxX, glyph.x + box.width);
            minY = std::min(minY, glyph.y);
            maxY = std::max(maxY, glyph.y + box.height);
            placed.push_back(std::move(glyph));
        }
    }
    // Room for the last advance too, as a line of blanks has.
    maxX = std::max(maxX, pen);
    LinePicture line;
    // Example: ink runs from x -2 to 50 and the pen ends at 52, so the width is 52 - (-2) = 54.
    // Every glyph is then shifted right by 2 when it is copied in.
    line.width = maxX - minX;
    line.height = maxY - minY;
    // Wider than any screen: no texture would take it.
    constexpr int MAX_WIDTH = 16384;
    // An empty picture tells the caller to draw nothing.
    if (line.width <= 0 || line.height <= 0 || line.width > MAX_WIDTH) {
        return LinePicture{};
    }
    // Every pixel starts as white with alpha 0, so areas without ink stay transparent when
    // blended.
    line.pixels.assign(std::size_t(line.width) * std::size_t(line.height), 0x00FFFFFFu);
    for (const Placed& glyph : placed) {
        const FreeTypeFace::GlyphBox& box = glyph.picture.box;
        for (int y = 0; y < box.height; ++y) {
            // Subtracting minX and minY moves the outermost ink to row 0 and column 0 of the
            // picture.
            std::uint32_t* row = line.pixels.data() +
                                 std::size_t(glyph.y - minY + y) * std::size_t(line.width) +
                                 std::size_t(glyph.x - minX);
            const std::uint8_t* coverage =
                glyph.picture.coverage.data() + std::size_t(y) * std::size_t(box.width);
            for (int x = 0; x < box.width; ++x) {
                // Overlapping glyphs keep the stronger ink.
                const std::uint32_t alpha = std::max<std::uint32_t>(row[x] >> 24, coverage[x]);
                row[x] = (alpha << 24) | 0x00FFFFFFu;
            }
        }
    }
    return line;
}

// Opens the face again on each call and makes a texture for this one draw. Both are freed before
// it returns.
void DrawCentredText(SDL_Renderer& renderer, const std::string& text, const std::string& fontFile,
                     int pixelSize) {
    std::unique_ptr<FreeTypeFace> face =
        FreeTypeFace::OpenFile(fontFile, pixelSize, FreeTypeFace::Hinting::Normal);
    if (face == nullptr) {
        NRV::DebugPrint("WindowPainter Font %s not opened", fontFile.c_str());
        return;
    }
    const LinePicture line = ComposeLine(*face, text);
    if (line.pixels.empty()) {
        return;
    }
    SDL_Texture* texture = SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, line.width, line.height);
    if (texture == nullptr) {
        NRV::DebugPrint("WindowPainter SDL_CreateTexture: %s", SDL_GetError());
        return;
    }
    // The pitch is the width times 4 bytes per ARGB8888 pixel.
    SDL_UpdateTexture(texture, nullptr, line.pixels.data(), line.width * 4);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer, &width, &height);
    // The output size is in pixels. With 640 wide and a 200-wide line, x is 220. A line wider than
    // the output gets a negative x and is cut at both ends.
    SDL_Rect place{(width - line.width) / 2, (height - line.height) / 2, line.width, line.height};
    // Blending lets the alpha coverage lay white ink over the black clear.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(&renderer, texture, nullptr, &place);
    SDL_DestroyTexture(texture);
}

} // namespace

// The clear always happens. Empty text leaves the area plain black and never opens the font.
void DrawBlackWithText(SDL_Renderer& renderer, const std::string& text, const std::string& fontFile,
                       int pixelSize) {
    SDL_SetRenderDrawColor(&renderer, 0, 0, 0, 255);
    SDL_RenderClear(&renderer);
    if (!text.empty()) {
        DrawCentredText(renderer, text, fontFile, pixelSize);
    }
}

// Returns false only when the window has no SDL window or no renderer. A text that fails to draw
// still returns true, with a black frame shown.
bool PaintBlackWithText(Window& window, const std::string& text, const std::string& fontFile,
                        int pixelSize) {
    SDL_Window* sdl = SdlWindowOf(&window);
    if (sdl == nullptr) {
        return false;
    }
    // The window's one renderer, left on it for the renderer plug-in.
    SDL_Renderer* renderer = WindowRenderer(sdl);
    if (renderer == nullptr) {
        return false;
    }
    DrawBlackWithText(*renderer, text, fontFile, pixelSize);
    SDL_RenderPresent(renderer);
    return true;
}

} // namespace Platform
