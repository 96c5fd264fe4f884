/*
 * Checks that an image section turns its pixel rectangle into texture coordinates from the
 * texture's size, and that a section left without a size takes the whole texture.
 */
#include "plugins/RenderTypes.h"

#include <gtest/gtest.h>

namespace {

class FakeTexture : public Zandrel::XTexture {
public:
    int Format() const override { return 7; }
    int Width() const override { return 256; }
    int Height() const override { return 128; }
};

TEST(RenderTypesTest, SectionCoordinatesAreFractionsOfTheTexture) {
    FakeTexture texture;
    Zandrel::tImageSection section;
    section.Texture = &texture;
    section.X = 64;
    section.Y = 32;
    section.Width = 64;
    section.Height = 32;
    section.UpdateCoordinates();
    // X 64 over width 256 gives Left 0.25, and (64 + 64) / 256 gives Right 0.5. Y 32 and 32 + 32
    // over height 128 give Top 0.25 and Bottom 0.5.
    EXPECT_FLOAT_EQ(section.Left, 0.25f);
    EXPECT_FLOAT_EQ(section.Right, 0.5f);
    EXPECT_FLOAT_EQ(section.Top, 0.25f);
    EXPECT_FLOAT_EQ(section.Bottom, 0.5f);
}

TEST(RenderTypesTest, UnsizedSectionCoversTheWholeTexture) {
    FakeTexture texture;
    Zandrel::tImageSection section;
    section.Texture = &texture;
    // Width and Height are left unset here, so UpdateCoordinates fills them from the texture.
    section.UpdateCoordinates();
    EXPECT_EQ(section.Width, 256);
    EXPECT_EQ(section.Height, 128);
    EXPECT_FLOAT_EQ(section.Right, 1.0f);
    EXPECT_FLOAT_EQ(section.Bottom, 1.0f);
}

} // namespace
