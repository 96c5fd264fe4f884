#pragma once

// One face of a font file at one pixel size, read with FreeType: the line
// metrics, each character's box and advance, pair kerning, and each
// character rendered as an 8-bit coverage picture (anti-aliased, 0 clear to
// 255 covered). Both the loading screen and the renderer plug-in lay out
// text from single glyphs, so nothing here shapes text: that keeps a text
// shaper and what it pulls in out of the program.
//
// Units are whole pixels; y grows upwards from the baseline in the glyph
// boxes (as in the font) and the line metrics are distances (descent is
// negative, below the baseline). The pixel size is the em height, which is
// what a size of points at 72 dots per inch gives.
//
// The font file is outside bytes: bytes FreeType cannot open, a face with
// no size of that height, a glyph FreeType cannot load and a glyph whose
// picture or advance would be larger than MaxGlyphSide() all give the
// documented empty result with a debug message naming the operation.
//
// A face opened from a file maps the file into memory, so only the parts of
// it that the glyphs shown use take memory, and faces of one file at
// several sizes share the mapping and FreeType's face of it (each keeps a
// size of its own); a face opened from bytes shares them with its opener.
// Either way the face keeps its bytes while it lives. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class FreeTypeFace {
public:
    // Normal is FreeType's default hinting; Light fits outlines to the
    // pixel grid vertically only, which keeps the design's widths.
    enum class Hinting { Normal, Light };

    // The largest pixel size a face opens at.
    static constexpr int MAX_PIXEL_SIZE = 1024;

    // Where a glyph's ink lies relative to the pen on the baseline.
    struct GlyphBox {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        // How far the pen moves on, whole pixels.
        int advance = 0;
    };

    struct GlyphPicture {
        GlyphBox box;
        // box.width x box.height coverage values, rows top to bottom.
        std::vector<std::uint8_t> coverage;
    };

    // Null (with a debug message) when the file is missing or no face
    // FreeType can read at that size. pixelSize must lie in
    // 1..MAX_PIXEL_SIZE.
    static std::unique_ptr<FreeTypeFace> OpenFile(const std::string& path, int pixelSize,
                                                  Hinting hinting);
    // The same for the bytes of a font file.
    static std::unique_ptr<FreeTypeFace> Open(std::shared_ptr<const std::vector<char>> file,
                                              int pixelSize, Hinting hinting);

    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    // Rounded away from the baseline, so a line holds every glyph the font
    // designed to fit.
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    // Ascent to descent.
    int Height() const { return height_; }
    // Baseline to baseline, as the font recommends.
    int LineSkip() const { return lineSkip_; }

    // False when the face has no glyph for the character.
    bool HasGlyph(char32_t codePoint) const;
    // False (with a debug message for a damaged glyph) when the face has
    // no usable glyph for the character.
    bool Measure(char32_t codePoint, GlyphBox& box) const;
    // As Measure, with the coverage. A glyph without ink (a blank) has an
    // empty picture and still an advance.
    bool Render(char32_t codePoint, GlyphPicture& picture) const;
    // Pixels to add to the pen between the two characters; 0 when the face
    // has no kerning for them.
    int Kerning(char32_t left, char32_t right) const;

    // The width, height, offset or advance a glyph may have at most: four
    // ems and a little, more than any letter needs. Larger glyphs are
    // refused before FreeType allocates their pictures, so a small damaged
    // file cannot ask for a huge one.
    int MaxGlyphSide() const { return 4 * pixelSize_ + 16; }

private:
    struct Handles;
    explicit FreeTypeFace(std::unique_ptr<Handles> handles);
    // FreeType started for a face of that size; null when the size is out
    // of range or FreeType fails.
    static std::unique_ptr<Handles> Start(int pixelSize, Hinting hinting);
    // The face with its face handle opened, set to the size.
    static std::unique_ptr<FreeTypeFace> Sized(std::unique_ptr<Handles> handles, int pixelSize);
    // Loads the glyph into the face's slot with the box filled; false when
    // it is missing, damaged or too large.
    bool Load(char32_t codePoint, GlyphBox& box, const char* operation) const;

    std::unique_ptr<Handles> handles_;
    int ascent_ = 0;
    int descent_ = 0;
    int height_ = 0;
    int lineSkip_ = 0;
    int pixelSize_ = 0;
};

} // namespace Platform
