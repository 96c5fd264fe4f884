/*
 * Tests packing sections into sheets and the conversion to 8-bit pixels: placements stay inside
 * their sheet with a gutter of 2 and at least 4 pixels between sections, sheet widths are powers
 * of two, the sheet height stops at the lowest gutter, gutters repeat edge pixels, overflow goes
 * to numbered sheets, a wide section widens its sheet, an oversized one is refused, and fully
 * transparent pixels take their neighbour's colour.
 */
#include "Sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Art {
namespace {

// Pixels are stored with colour multiplied by alpha, as the conversion test further down relies
// on.
Image Filled(int w, int h, Rgba colour) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.Ref(x, y) = {colour.r * colour.a, colour.g * colour.a, colour.b * colour.a,
                             colour.a};
        }
    }
    return img;
}

bool IsPowerOfTwo(int n) {
    // n & (n - 1) clears the lowest set bit, so it is zero only for a single set bit: 64 & 63 is
    // 0, 96 & 95 is 64.
    return n > 0 && (n & (n - 1)) == 0;
}

TEST(PackSheetsTest, SectionsStayApartAndInsideTheirSheet) {
    std::vector<Section> sections;
    const int sizes[][2] = {{64, 64},  {96, 96}, {64, 112}, {30, 17}, {200, 40}, {64, 64},
                            {128, 20}, {7, 150}, {300, 90}, {64, 64}, {90, 90}};
    for (int i = 0; i < 11; ++i) {
        std::string name = "s";
        name += std::to_string(i);
        sections.push_back(
            {name, "sheet", Filled(sizes[i][0], sizes[i][1], Grey(0.1f * static_cast<float>(i)))});
    }
    // A gutter of 2 is assumed by the bounds checks below.
    const Packing packing = PackSheets(sections, 512, 2);
    ASSERT_TRUE(packing.ok);
    ASSERT_EQ(packing.placements.size(), sections.size());
    for (const PackedSheet& sheet : packing.sheets) {
        EXPECT_TRUE(IsPowerOfTwo(sheet.image.Width()));
    }
    // No empty rows below the lowest section's gutter.
    int lowest = 0;
    for (const Placement& a : packing.placements) {
        // The lowest section's bottom edge plus its 2-pixel gutter is where the sheet must end.
        lowest = std::max(lowest, a.y + a.height + 2);
    }
    EXPECT_EQ(packing.sheets.front().image.Height(), lowest);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Placement& a = packing.placements[i];
        EXPECT_EQ(a.name, sections[i].name);
        EXPECT_EQ(a.width, sections[i].image.Width());
        EXPECT_EQ(a.height, sections[i].image.Height());
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        const PackedSheet& sheet = packing.sheets.front();
        // ASSERT stops the test if a section left the first sheet, since the bounds below are
        // taken from that sheet.
        ASSERT_EQ(a.file, sheet.file);
        EXPECT_LE(a.x + a.width + 2, sheet.image.Width());
        EXPECT_LE(a.y + a.height + 2, sheet.image.Height());
        // The section's pixels are where the placement says.
        EXPECT_FLOAT_EQ(sheet.image.At(a.x + a.width / 2, a.y + a.height / 2).r,
                        sections[i].image.At(0, 0).r);
        for (std::size_t j = i + 1; j < sections.size(); ++j) {
            const Placement& b = packing.placements[j];
            // Two sections are apart when, on some axis, one ends at least two gutters before the
            // other begins, so their gutters never overlap.
            const bool apart = a.x + a.width + 4 <= b.x || b.x + b.width + 4 <= a.x ||
                               a.y + a.height + 4 <= b.y || b.y + b.height + 4 <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
}

TEST(PackSheetsTest, GutterRepeatsTheSectionsEdgePixels) {
    Image img = Filled(8, 8, Grey(0.2f));
    // One bright corner pixel shows whether the gutter repeats that exact edge pixel rather than a
    // mean.
    img.Ref(0, 0) = {0.9f, 0.9f, 0.9f, 1.0f};
    const Packing packing = PackSheets({{"corner", "sheet", img}}, 512, 2);
    const Placement& p = packing.placements.front();
    const Image& sheet = packing.sheets.front().image;
    // (-2,-2) copies the bright corner, (-1,5) copies the left edge at row 5, and (+9,+9) copies
    // the opposite corner, which is plain grey.
    EXPECT_FLOAT_EQ(sheet.At(p.x - 2, p.y - 2).r, 0.9f);
    EXPECT_FLOAT_EQ(sheet.At(p.x - 1, p.y + 5).r, 0.2f);
    EXPECT_FLOAT_EQ(sheet.At(p.x + 8 + 1, p.y + 8 + 1).r, 0.2f);
}

TEST(PackSheetsTest, OverflowGoesToNumberedSheetsAndLargeSectionsWidenTheSheet) {
    std::vector<Section> sections;
    // Five 250 by 250 sections on the sheet named "tiles" overflow its first image; the overflow
    // goes to tiles2.png, numbered from 2.
    for (int i = 0; i < 5; ++i) {
        std::string name = "tile";
        name += std::to_string(i);
        sections.push_back({name, "tiles", Filled(250, 250, Grey(0.5f))});
    }
    sections.push_back({"wide", "backdrops", Filled(640, 480, Grey(0.5f))});
    const Packing packing = PackSheets(sections, 512, 2);
    ASSERT_TRUE(packing.ok);
    ASSERT_EQ(packing.sheets.size(), 3u);
    EXPECT_EQ(packing.sheets[0].file, "tiles.png");
    EXPECT_EQ(packing.sheets[1].file, "tiles2.png");
    EXPECT_EQ(packing.placements[4].file, "tiles2.png");
    EXPECT_EQ(packing.sheets[2].file, "backdrops.png");
    // A 640-wide section forces the next power of two, 1024; the height 484 is 480 plus a gutter
    // of 2 above and below.
    EXPECT_EQ(packing.sheets[2].image.Width(), 1024);
    EXPECT_EQ(packing.sheets[2].image.Height(), 484);
}

TEST(PackSheetsTest, RefusesASectionNoSheetCanHold) {
    // A section 3000 pixels wide is expected to make the whole packing fail rather than be cut.
    const Packing packing = PackSheets({{"huge", "sheet", Image(3000, 10)}}, 512, 2);
    EXPECT_FALSE(packing.ok);
}

TEST(ToRgba8Test, TransparentPixelsTakeTheColourOfTheirNeighbours) {
    Image img(4, 1);
    // Stored premultiplied: dividing by alpha 0.5 gives straight 1, 0.5, 0.
    img.Ref(0, 0) = {0.5f, 0.25f, 0.0f, 0.5f}; // straight (1, 0.5, 0) at half alpha
    const Rgba8Image out = ToRgba8(img);
    ASSERT_EQ(out.bytes.size(), 16u);
    // Bytes are straight colour: 1 maps to 255, 0.5 of 255 rounds to 128, and alpha 0.5 to 128.
    EXPECT_EQ(out.bytes[0], 255);
    EXPECT_EQ(out.bytes[1], 128);
    EXPECT_EQ(out.bytes[3], 128);
    // The pixel beside it stays transparent but carries the same colour.
    EXPECT_EQ(out.bytes[4], 255);
    EXPECT_EQ(out.bytes[5], 128);
    EXPECT_EQ(out.bytes[7], 0);
}

} // namespace
} // namespace Art
