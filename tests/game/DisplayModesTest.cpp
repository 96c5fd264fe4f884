/*
 * Checks how the renderer's display modes are cut down to one per width and height. The first of
 * each size is kept, in renderer order, with its format and refresh rate. A different height
 * counts as a different size, and no modes give an empty list.
 */
#include "game/DisplayModes.h"

#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

TEST(DisplayModesTest, KeepsFirstModeOfEachSizeInRendererOrder) {
    Testkit::RecordingRenderer renderer;
    renderer.displayModes = {{800, 600, 4, 60}, {640, 480, 4, 60}, {800, 600, 6, 75}};
    auto modes = ReadDisplayModes(renderer);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].Width, 800);
    EXPECT_EQ(modes[0].Format, 4);
    EXPECT_EQ(modes[0].RefreshRate, 60);
    EXPECT_EQ(modes[1].Width, 640);
    EXPECT_EQ(modes[1].Height, 480);
}

TEST(DisplayModesTest, SameWidthOtherHeightIsADifferentSize) {
    std::vector<Zandrel::tDisplayMode> modes = {{800, 600, 4, 0}, {800, 480, 4, 0}};
    RemoveDuplicateSizes(modes);
    EXPECT_EQ(modes.size(), 2u);
}

TEST(DisplayModesTest, RendererWithoutModesGivesNone) {
    Testkit::RecordingRenderer renderer;
    EXPECT_TRUE(ReadDisplayModes(renderer).empty());
}

} // namespace
} // namespace TM
