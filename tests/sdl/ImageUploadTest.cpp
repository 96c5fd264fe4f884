/*
 * Checks how ImageToArgb turns an ImageData into ARGB rows for a texture: a row view with a
 * pointer and a byte pitch, which either points into the picture itself or into the caller's
 * storage vector. AllOpaque reports whether every texel's alpha is full, and an empty picture
 * yields null pixels with a debug message.
 */
#include "sdl/renderer/ImageUpload.h"

#include "Common/Grafik/ImageData.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using NRV::Graphic::ImageData;

// Reads texel (x, y) through memcpy, so the byte offset y * pitch + 4 * x needs no alignment.
std::uint32_t PixelAt(const SdlRender::ArgbRows& rows, int x, int y) {
    std::uint32_t argb;
    std::memcpy(&argb, rows.pixels + std::ptrdiff_t(y) * rows.pitch + 4 * x, 4);
    return argb;
}

TEST(ImageToArgb, ArgbPicturesAreUsedWhereTheyLie) {
    ImageData image;
    // A 12-byte pitch is wider than the 8 bytes two texels need, so a result pitch of 12 shows the
    // picture's own rows were used.
    ASSERT_TRUE(image.CreateData(2, 2, NRV::Graphic::IDF_A8R8G8B8, 12));
    const std::uint32_t translucent = 0x80102030u;
    std::memcpy(image.LineData(1) + 4, &translucent, 4);
    std::vector<std::uint32_t> storage;
    SdlRender::ArgbRows rows = SdlRender::ImageToArgb(image, false, storage);
    EXPECT_EQ(rows.pixels, image.Data());
    EXPECT_EQ(rows.pitch, 12);
    EXPECT_TRUE(storage.empty());
    EXPECT_EQ(PixelAt(rows, 1, 1), translucent);
    EXPECT_FALSE(SdlRender::AllOpaque(rows, 2, 2));

    // A texture without alpha takes the colours at full alpha: a copy.
    rows = SdlRender::ImageToArgb(image, true, storage);
    EXPECT_NE(rows.pixels, image.Data());
    EXPECT_EQ(rows.pitch, 8);
    EXPECT_EQ(PixelAt(rows, 1, 1), 0xFF102030u);
    EXPECT_TRUE(SdlRender::AllOpaque(rows, 2, 2));
}

// Width 3 times 4 bytes gives the expected pitch of 12.
TEST(ImageToArgb, OtherFormatsAreConvertedAndEmptyPicturesRefused) {
    ImageData paletted;
    ASSERT_TRUE(paletted.CreateData(3, 1, NRV::Graphic::IDF_PALETTED8));
    paletted.Palette().SetColor(1, 0x11, 0x22, 0x33);
    paletted.LineData(0)[2] = 1;
    std::vector<std::uint32_t> storage;
    SdlRender::ArgbRows rows = SdlRender::ImageToArgb(paletted, false, storage);
    ASSERT_NE(rows.pixels, nullptr);
    EXPECT_EQ(rows.pitch, 12);
    EXPECT_EQ(PixelAt(rows, 2, 0) & 0xFFFFFFu, 0x112233u);

    NRV::DebugCapture capture;
    ImageData empty;
    EXPECT_EQ(SdlRender::ImageToArgb(empty, false, storage).pixels, nullptr);
    EXPECT_TRUE(capture.Contains("SdlRenderer::FillTexture"));
}

} // namespace
