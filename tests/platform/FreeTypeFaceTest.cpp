/*
 * Checks FreeTypeFace against installed DejaVu fonts and a tiny generated font. It covers rounded
 * line metrics, Measure and Render agreeing on each glyph box, and anti-aliased coverage. It also
 * covers kerning only where the font kerns, quiet refusal of characters the face lacks, and logged
 * refusal of unusable bytes, files and sizes. Faces come from a path or from a shared byte buffer.
 * Faces of one file share its mapping and FreeType face, yet each size renders as if alone, and
 * oversized glyphs are refused.
 */
#include "platform/FreeTypeFace.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::FreeTypeFace;
using Hinting = FreeTypeFace::Hinting;

// These tests need the DejaVu fonts at this system path; without them OpenFile gives null and the
// ASSERTs fail.
const std::string DEJAVU = "/usr/share/fonts/truetype/dejavu/";
const std::string SANS_BOLD = DEJAVU + "DejaVuSans-Bold.ttf";
const std::string SERIF_BOLD = DEJAVU + "DejaVuSerif-Bold.ttf";
// Made by data/make-tiny-font.py: "A" a box, " " a blank, "W" far too large.
const std::string TINY = TINMARCH_TEST_DATA "/tiny.ttf";

// Reads the whole file into the shared, read-only buffer that Open takes; a path that cannot be
// opened yields an empty buffer.
std::shared_ptr<const std::vector<char>> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::vector<char>>(std::istreambuf_iterator<char>(in),
                                                     std::istreambuf_iterator<char>());
}

std::unique_ptr<FreeTypeFace> Face(const std::string& path, int size,
                                   Hinting hinting = Hinting::Light) {
    return FreeTypeFace::OpenFile(path, size, hinting);
}

// The GUI lays out every screen with these heights and line distances: a
// different rounding moves every text.
TEST(FreeTypeFaceTest, LineMetricsRoundAsTheLayoutExpects) {
    struct Case {
        const std::string& file;
        int size;
        Hinting hinting;
        int ascent, descent, height, lineSkip;
    };
    // Descent is negative because it lies below the baseline, and in every row the line skip
    // equals the height.
    const Case cases[] = {
        {SANS_BOLD, 12, Hinting::Light, 12, -2, 14, 14},
        {SANS_BOLD, 13, Hinting::Normal, 13, -3, 16, 16},
        {SANS_BOLD, 14, Hinting::Light, 13, -3, 17, 17},
        {SERIF_BOLD, 18, Hinting::Light, 17, -4, 22, 22},
        {SERIF_BOLD, 40, Hinting::Light, 38, -9, 47, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.size));
        auto face = Face(c.file, c.size, c.hinting);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->Ascent(), c.ascent);
        EXPECT_EQ(face->Descent(), c.descent);
        EXPECT_EQ(face->Height(), c.height);
        EXPECT_EQ(face->LineSkip(), c.lineSkip);
    }
}

TEST(FreeTypeFaceTest, RendersAntiAliasedGlyphsWhereTheyWereMeasured) {
    auto face = Face(SANS_BOLD, 14);
    ASSERT_NE(face, nullptr);
    struct Case {
        char32_t codePoint;
        bool belowBaseline;
    };
    for (const Case& c : {Case{U'H', false}, Case{U'g', true}, Case{U'\u00C4', false}}) {
        SCOPED_TRACE(unsigned(c.codePoint));
        FreeTypeFace::GlyphBox measured;
        FreeTypeFace::GlyphPicture picture;
        // Layout places each glyph by its measured box, so the rendered box must match it field
        // for field.
        ASSERT_TRUE(face->Measure(c.codePoint, measured));
        ASSERT_TRUE(face->Render(c.codePoint, picture));
        const FreeTypeFace::GlyphBox& box = picture.box;
        EXPECT_EQ(box.left, measured.left);
        EXPECT_EQ(box.top, measured.top);
        EXPECT_EQ(box.width, measured.width);
        EXPECT_EQ(box.height, measured.height);
        EXPECT_EQ(box.advance, measured.advance);
        EXPECT_GT(box.advance, 0);
        // Coverage holds one byte per pixel of the box.
        ASSERT_EQ(picture.coverage.size(), std::size_t(box.width * box.height));
        // top is measured up from the baseline, so top minus height below zero means the glyph
        // reaches under it, as 'g' does.
        EXPECT_EQ(box.top - box.height < 0, c.belowBaseline);
        const auto [least, most] =
            std::minmax_element(picture.coverage.begin(), picture.coverage.end());
        // Full coverage, no coverage and at least one value in between must all appear.
        EXPECT_EQ(*least, 0);
        EXPECT_EQ(*most, 255);
        EXPECT_TRUE(std::any_of(picture.coverage.begin(), picture.coverage.end(),
                                [](std::uint8_t a) { return a > 0 && a < 255; }))
            << "edges are anti-aliased";
    }
    // A blank has no picture but moves the pen.
    FreeTypeFace::GlyphPicture blank;
    // Rendering a blank succeeds with empty coverage and a positive advance.
    ASSERT_TRUE(face->Render(U' ', blank));
    EXPECT_TRUE(blank.coverage.empty());
    EXPECT_GT(blank.box.advance, 0);
}

TEST(FreeTypeFaceTest, KernsOnlyPairsTheFontKerns) {
    auto face = Face(SERIF_BOLD, 40);
    ASSERT_NE(face, nullptr);
    // A negative value draws the pair closer. A pair the font does not kern, or one with a
    // character the face lacks, gives 0 rather than an error.
    EXPECT_LT(face->Kerning(U'A', U'V'), 0);
    EXPECT_EQ(face->Kerning(U'H', U'H'), 0);
    EXPECT_EQ(face->Kerning(U'A', U'\u4E00'), 0);
}

TEST(FreeTypeFaceTest, CharactersTheFaceLacksAreRefusedQuietly) {
    auto face = Face(SANS_BOLD, 14);
    ASSERT_NE(face, nullptr);
    NRV::DebugCapture capture;
    FreeTypeFace::GlyphBox box;
    FreeTypeFace::GlyphPicture picture;
    // A lacking character makes all three calls return false without writing any debug message
    // naming the class.
    EXPECT_FALSE(face->HasGlyph(U'\u4E00'));
    EXPECT_FALSE(face->Measure(U'\u4E00', box));
    EXPECT_FALSE(face->Render(U'\u4E00', picture));
    EXPECT_TRUE(picture.coverage.empty());
    EXPECT_FALSE(capture.Contains("FreeTypeFace"));
}

TEST(FreeTypeFaceTest, FilesAndBytesThatAreNoUsableFontGiveNoFaceAndSaySo) {
    std::vector<char> truncated = *Bytes(SANS_BOLD);
    truncated.resize(2000);
    const std::string garbage = "certainly not a font, just some text of the same length";
    struct Case {
        const char* name;
        std::shared_ptr<const std::vector<char>> bytes;
        int size;
    };
    // Open refuses each case with a message naming itself. The cases are a null buffer, no bytes,
    // bytes that are not a font, a font cut to 2000 bytes, size 0 and a size above MAX_PIXEL_SIZE.
    const Case cases[] = {
        {"no bytes", nullptr, 14},
        {"empty", std::make_shared<const std::vector<char>>(), 14},
        {"text", std::make_shared<const std::vector<char>>(garbage.begin(), garbage.end()), 14},
        {"truncated", std::make_shared<const std::vector<char>>(truncated), 14},
        {"size 0", Bytes(SANS_BOLD), 0},
        {"size too large", Bytes(SANS_BOLD), FreeTypeFace::MAX_PIXEL_SIZE + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NRV::DebugCapture capture;
        EXPECT_EQ(FreeTypeFace::Open(c.bytes, c.size, Hinting::Light), nullptr);
        EXPECT_TRUE(capture.Contains("FreeTypeFace::Open"));
    }
    // OpenFile refuses a missing file and two folders, and its message names the path it was
    // given.
    for (const std::string file : {"/nonexistent/font.ttf", "/", TINMARCH_TEST_DATA}) {
        SCOPED_TRACE(file);
        NRV::DebugCapture capture;
        EXPECT_EQ(FreeTypeFace::OpenFile(file, 14, Hinting::Light), nullptr);
        EXPECT_TRUE(capture.Contains("FreeTypeFace::Open " + file));
    }
}

// Counts the lines of /proc/self/maps that mention the path, that is, this process's mappings of
// the file.
int MappingsOf(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        count += line.find(path) != std::string::npos;
    }
    return count;
}

// The pages a face reads stay resident once however many sizes use them.
TEST(FreeTypeFaceTest, FacesOfOneFileShareItsMappingWhileAnyLives) {
    auto small = Face(SERIF_BOLD, 12);
    auto large = Face(SERIF_BOLD, 40);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // Two sizes use one mapping, which outlives the smaller face and goes only when the last face
    // is reset.
    EXPECT_EQ(MappingsOf(SERIF_BOLD), 1);
    small.reset();
    EXPECT_EQ(MappingsOf(SERIF_BOLD), 1);
    FreeTypeFace::GlyphBox box;
    EXPECT_TRUE(large->Measure(U'W', box));
    large.reset();
    EXPECT_EQ(MappingsOf(SERIF_BOLD), 0);
}

// Sizes of one file share FreeType's face of it; used in turn, each still
// measures, renders and kerns as a face of that size alone (one opened from
// the same bytes held elsewhere shares nothing with them).
TEST(FreeTypeFaceTest, SizesOfOneFileUsedInTurnKeepTheirOwnGlyphs) {
    auto small = Face(SERIF_BOLD, 12);
    auto large = Face(SERIF_BOLD, 40);
    // Opened from its own buffer, this face shares nothing with the other two and serves as the
    // reference.
    auto alone = FreeTypeFace::Open(Bytes(SERIF_BOLD), 40, Hinting::Light);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(large->Ascent(), alone->Ascent());
    EXPECT_EQ(large->LineSkip(), alone->LineSkip());
    // Small and large render in turn for each character, so a size set for one face on the shared
    // FreeType face must not leak into the other's results.
    for (char32_t c : {U'A', U'g', U'W', U'\u00C4'}) {
        FreeTypeFace::GlyphPicture tiny, shared, own;
        ASSERT_TRUE(small->Render(c, tiny));
        ASSERT_TRUE(large->Render(c, shared));
        ASSERT_TRUE(alone->Render(c, own));
        EXPECT_LT(tiny.box.height, shared.box.height) << unsigned(c);
        EXPECT_EQ(shared.box.advance, own.box.advance) << unsigned(c);
        EXPECT_EQ(shared.box.top, own.box.top) << unsigned(c);
        EXPECT_EQ(shared.coverage, own.coverage) << unsigned(c);
        // At 12 px the A-V pull is weaker than at 40 px, while the shared 40 px face kerns exactly
        // as the separate one.
        EXPECT_GT(small->Kerning(U'A', U'V'), large->Kerning(U'A', U'V'));
        EXPECT_EQ(large->Kerning(U'A', U'V'), alone->Kerning(U'A', U'V'));
    }
}

// A few bytes must not make FreeType allocate a picture of gigabytes.
TEST(FreeTypeFaceTest, GlyphsFarLargerThanTheSizeAreRefused) {
    auto face = Face(TINY, 10);
    ASSERT_NE(face, nullptr);
    FreeTypeFace::GlyphPicture picture;
    ASSERT_TRUE(face->Render(U'A', picture));
    // The tiny font's box glyph gives a 5 by 7 picture at size 10.
    EXPECT_EQ(picture.box.width, 5);
    EXPECT_EQ(picture.box.height, 7);

    NRV::DebugCapture capture;
    FreeTypeFace::GlyphBox box;
    // Measure and Render both refuse 'W', the picture is left empty, and the message names the
    // code point.
    EXPECT_FALSE(face->Measure(U'W', box));
    EXPECT_FALSE(face->Render(U'W', picture));
    EXPECT_TRUE(picture.coverage.empty());
    EXPECT_TRUE(capture.Contains("FreeTypeFace::Render Glyph U+0057 larger than"));
}

} // namespace
