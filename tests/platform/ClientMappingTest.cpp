/*
 * Checks ClientMapping::Compute, which fits a 640x480 client picture into a window of a given real
 * size and centres it, along with the conversions between window pixels and client coordinates. By
 * default the scale is the largest whole number that fits both sides, or a fraction when even 1
 * does not fit. Scaling::Fill takes the largest scale of either kind that keeps the aspect.
 */
#include "platform/ClientMapping.h"

#include <gtest/gtest.h>

namespace {

using Platform::ClientMapping;

TEST(ClientMappingTest, ScalesByWholeNumbersAndCentresThePicture) {
    struct Case {
        int realWidth, realHeight;
        double scale;
        int viewX, viewY, viewWidth, viewHeight;
    };
    // Worked case 1920x1080: 1920/640 allows 3 but 1080/480 only 2, so the view is 1280x960. It is
    // offset by (1920-1280)/2 = 320 and (1080-960)/2 = 60.
    const Case cases[] = {
        {640, 480, 1.0, 0, 0, 640, 480},       {1280, 960, 2.0, 0, 0, 1280, 960},
        {1920, 1080, 2.0, 320, 60, 1280, 960}, // width would allow 3, height only 2
        {1000, 700, 1.0, 180, 110, 640, 480},  // no fractional scale above 1
        {320, 480, 0.5, 0, 120, 320, 240},     // too small: fractional
        {800, 300, 0.625, 200, 0, 400, 300},
    };
    for (const Case& c : cases) {
        ClientMapping m = ClientMapping::Compute(640, 480, c.realWidth, c.realHeight);
        EXPECT_DOUBLE_EQ(m.scale, c.scale) << c.realWidth << "x" << c.realHeight;
        EXPECT_EQ(m.viewX, c.viewX) << c.realWidth << "x" << c.realHeight;
        EXPECT_EQ(m.viewY, c.viewY) << c.realWidth << "x" << c.realHeight;
        EXPECT_EQ(m.viewWidth, c.viewWidth) << c.realWidth << "x" << c.realHeight;
        EXPECT_EQ(m.viewHeight, c.viewHeight) << c.realWidth << "x" << c.realHeight;
    }
}

TEST(ClientMappingTest, FillScalingTakesTheLargestScaleThatKeepsTheAspect) {
    struct Case {
        int realWidth, realHeight;
        double scale;
        int viewX, viewY, viewWidth, viewHeight;
    };
    // For 1366x768, Fill takes min(1366/640, 768/480) = 1.6. That gives a 1024x768 view centred at
    // (1366-1024)/2 = 171.
    const Case cases[] = {
        {1024, 768, 1.6, 0, 0, 1024, 768},
        {1366, 768, 1.6, 171, 0, 1024, 768},
        {1280, 960, 2.0, 0, 0, 1280, 960},
        {320, 480, 0.5, 0, 120, 320, 240},
    };
    for (const Case& c : cases) {
        ClientMapping m =
            ClientMapping::Compute(640, 480, c.realWidth, c.realHeight, Platform::Scaling::Fill);
        EXPECT_DOUBLE_EQ(m.scale, c.scale) << c.realWidth << "x" << c.realHeight;
        EXPECT_EQ(m.viewX, c.viewX) << c.realWidth << "x" << c.realHeight;
        EXPECT_EQ(m.viewY, c.viewY) << c.realWidth << "x" << c.realHeight;
        EXPECT_EQ(m.viewWidth, c.viewWidth) << c.realWidth << "x" << c.realHeight;
        EXPECT_EQ(m.viewHeight, c.viewHeight) << c.realWidth << "x" << c.realHeight;
        // Among these cases, Fractional is false only for the whole scale 2.0.
        EXPECT_EQ(m.Fractional(), c.scale != 2.0) << c.realWidth << "x" << c.realHeight;
    }
}

TEST(ClientMappingTest, MapsWindowPixelsToClientCoordinates) {
    ClientMapping m = ClientMapping::Compute(640, 480, 1920, 1080); // scale 2 at (320, 60)
    struct Case {
        int realX, realY, clientX, clientY;
    };
    // At scale 2 with the view at (320, 60), a window pixel maps to (real - offset) / 2 rounded
    // down. So 321 gives 0, 322 gives 1, 319 gives -1 rather than 0, and 0 gives -160.
    // ClientToReal(10, 20) goes back to 320 + 20 and 60 + 40.
    const Case cases[] = {
        {320, 60, 0, 0},        {321, 61, 0, 0},   {322, 62, 1, 1},
        {1599, 1019, 639, 479}, {319, 59, -1, -1}, // on the border: outside
        {1600, 1020, 640, 480}, {0, 0, -160, -30},
    };
    for (const Case& c : cases) {
        int x = 0;
        int y = 0;
        m.RealToClient(c.realX, c.realY, x, y);
        EXPECT_EQ(x, c.clientX) << c.realX << "," << c.realY;
        EXPECT_EQ(y, c.clientY) << c.realX << "," << c.realY;
    }
    int rx = 0;
    int ry = 0;
    m.ClientToReal(10, 20, rx, ry);
    EXPECT_EQ(rx, 340);
    EXPECT_EQ(ry, 100);
}

TEST(ClientMappingTest, PointsOfAShrunkPictureStayInsideTheClient) {
    // Here the scale is a fraction near 0.52. Every pixel of the view's bottom row must still map
    // inside 640x480, so rounding never reaches column 640.
    ClientMapping m = ClientMapping::Compute(640, 480, 333, 250);
    for (int x = m.viewX; x < m.viewX + m.viewWidth; ++x) {
        int cx = 0;
        int cy = 0;
        m.RealToClient(x, m.viewY + m.viewHeight - 1, cx, cy);
        ASSERT_GE(cx, 0);
        ASSERT_LT(cx, 640);
        ASSERT_LT(cy, 480);
    }
}

TEST(ClientMappingTest, DegenerateSizesGiveAUsableMapping) {
    // A zero-sized window still yields a positive scale, and (0, 0) converts to x 0.
    ClientMapping m = ClientMapping::Compute(640, 480, 0, 0);
    EXPECT_GT(m.scale, 0.0);
    int x = 0;
    int y = 0;
    m.RealToClient(0, 0, x, y);
    EXPECT_EQ(x, 0);
}

} // namespace
