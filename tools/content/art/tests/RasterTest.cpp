/*
 * Tests the rasteriser and the lighting effects: exact coverage where a rectangle's edges fall
 * mid-pixel, a circle's total coverage against its area, how the fill rule treats an inner
 * contour, strokes staying solid through sharp turns, clipping of shapes larger than the mask, and
 * the direction of bevel light and the extent of an outline.
 */
#include "Raster.h"

#include "Image.h"
#include "Lighting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Art {
namespace {

TEST(RasteriseTest, RectangleCoverageIsExactAtPixelFractions) {
    Path rect;
    rect.AddRect(0.5f, 0.25f, 2.0f, 1.5f); // x 0.5..2.5, y 0.25..1.75
    // The mask is 4 by 3 pixels, enough to hold pixels fully outside the rectangle on the right
    // and below.
    const Mask m = Rasterise(rect, 4, 3);
    struct Case {
        int x, y;
        float coverage;
    };
    // Coverage is overlap area: pixel (0,0) meets x 0.5..1 and y 0.25..1, so 0.5 times 0.75 gives
    // 0.375; pixel (1,1) meets all of x and y 1..1.75, giving 0.75.
    const Case cases[] = {
        {0, 0, 0.5f * 0.75f}, {1, 0, 0.75f}, {2, 0, 0.5f * 0.75f}, {0, 1, 0.5f * 0.75f},
        {1, 1, 0.75f},        {3, 0, 0.0f},  {1, 2, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(m.At(c.x, c.y), c.coverage, 1e-4f) << c.x << "," << c.y;
    }
}

TEST(RasteriseTest, CircleCoversItsArea) {
    Path circle;
    circle.AddCircle({20.3f, 19.7f}, 12.5f);
    const Mask m = Rasterise(circle, 40, 40);
    float total = 0.0f;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            total += m.At(x, y);
        }
    }
    // The tolerance is half a percent of pi times 12.5 squared, about 490.9, so roughly 2.5 pixels
    // of coverage.
    EXPECT_NEAR(total, Pi * 12.5f * 12.5f, 0.005f * Pi * 12.5f * 12.5f);
}

TEST(RasteriseTest, FillRuleDecidesWhetherAnInnerContourIsAHole) {
    Path rings;
    rings.AddRect(0, 0, 10, 10).AddRect(3, 3, 4, 4); // both wound the same way
    // With the default rule the inner square, wound like the outer, stays filled; under even-odd
    // it is crossed twice and becomes a hole, while (1,5), inside the outer square only, stays
    // covered.
    EXPECT_FLOAT_EQ(Rasterise(rings, 10, 10).At(5, 5), 1.0f);
    rings.SetFillRule(FillRule::EvenOdd);
    EXPECT_FLOAT_EQ(Rasterise(rings, 10, 10).At(5, 5), 0.0f);
    EXPECT_FLOAT_EQ(Rasterise(rings, 10, 10).At(1, 5), 1.0f);
}

// Stroke pieces overlap at every joint; a piece wound the other way would
// cancel the overlap and leave a hole there.
TEST(RasteriseTest, StrokeIsSolidAcrossSharpTurns) {
    Path band;
    band.AddStroke({{4, 4}, {28, 6}, {6, 12}, {26, 26}}, 4.0f);
    const Mask m = Rasterise(band, 32, 32);
    // The four points are the polyline's corners and (16,5) lies on its first segment; casting
    // truncates each to the pixel holding it.
    for (Point p : {Point{4, 4}, Point{28, 6}, Point{6, 12}, Point{26, 26}, Point{16, 5}}) {
        EXPECT_FLOAT_EQ(m.At(static_cast<int>(p.x), static_cast<int>(p.y)), 1.0f)
            << p.x << "," << p.y;
    }
}

TEST(RasteriseTest, PathsOutsideTheMaskAreClipped) {
    Path big;
    // The rectangle reaches far past every side of the 8 by 8 mask, yet its corners come out fully
    // covered.
    big.AddRect(-50, -50, 200, 200);
    const Mask m = Rasterise(big, 8, 8);
    EXPECT_FLOAT_EQ(m.At(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(m.At(7, 7), 1.0f);
}

TEST(LightingTest, BevelLightsTheUpperLeftRimAndShadesTheLowerRight) {
    Image img(32, 32);
    Path square;
    square.AddRect(2, 2, 28, 28);
    img.Fill(square, Grey(0.5f));
    // Points 4 pixels in from each side sample the rim, the middle samples the untouched face at
    // 0.5 grey.
    Bevel(img, square, BevelStyle{});
    const float top = img.Straight(16, 4).r;
    const float left = img.Straight(4, 16).r;
    const float middle = img.Straight(16, 16).r;
    const float bottom = img.Straight(16, 27).r;
    const float right = img.Straight(27, 16).r;
    EXPECT_NEAR(middle, 0.5f, 0.01f);
    EXPECT_GT(top, middle + 0.1f);
    EXPECT_GT(left, middle);
    EXPECT_LT(bottom, middle - 0.1f);
    EXPECT_LT(right, middle);
    // (0,0) lies outside the square, which starts at 2, so the bevel must not spill colour there.
    EXPECT_FLOAT_EQ(img.At(0, 0).a, 0.0f); // nothing outside the shape
}

TEST(LightingTest, OutlineSurroundsAFigureWithoutCoveringIt) {
    Image img(24, 24);
    Path disc;
    disc.AddCircle({12, 12}, 6);
    img.Fill(disc, Rgba{1, 1, 1, 1});
    // The disc's edge is at y 18, so pixel row 18 lies just outside it and inside the 1.5-pixel
    // outline, and row 21 lies beyond both.
    Outline(img, 1.5f, Rgba{0, 0, 0, 1});
    EXPECT_FLOAT_EQ(img.Straight(12, 12).r, 1.0f);
    EXPECT_GT(img.At(12, 18).a, 0.85f); // just below the disc's edge
    EXPECT_LT(img.Straight(12, 18).r, 0.1f);
    EXPECT_FLOAT_EQ(img.At(12, 21).a, 0.0f);
}

} // namespace
} // namespace Art
