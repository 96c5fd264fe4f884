/*
 * Tests the TGA reader and writer of CFormatTGA: round trips through files with Save and
 * LoadImage, exact header and pixel bytes from Encode, hand-built files through Decode, and
 * recognition by IsFileOfType. Header builds the 18-byte file header and Append adds packet or
 * footer bytes after it, so each decode test spells out its file byte by byte. DecodeImage reduces
 * Decode's frame set to a single image so that tests compare pixels directly. The hostile cases
 * expect a null result together with a logged reason, which DebugCapture collects.
 */
#include "Common/Grafik/CFormatTGA.h"

#include "TestFiles.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace NRV::Graphic;
using Bytes = std::vector<std::uint8_t>;

ImageData Pattern(int width, int height, std::int32_t format) {
    ImageData image;
    EXPECT_TRUE(image.CreateData(width, height, format));
    for (int y = 0; y < height; ++y) {
        // Only MinimumBytesPerLine bytes are written, so line padding stays unset; the round trip
        // compares the same count of bytes.
        for (int i = 0; i < image.MinimumBytesPerLine(); ++i) {
            image.LineData(y)[i] = static_cast<std::uint8_t>(y * 17 + i * 3 + 5);
        }
    }
    if (image.Palette().EntryCount() > 0) {
        image.Palette().SetColor(200, 1, 2, 3);
    }
    return image;
}

// Byte 2 is the image type, bytes 3-11 (colour map fields and origin) stay zero, width and height
// go little-endian into bytes 12-15, depth into 16 and the descriptor into 17. Width 4000 is
// written as 0xA0, 0x0F.
Bytes Header(int imageType, int width, int height, int depth, int descriptor = 0) {
    return {0,
            0,
            static_cast<std::uint8_t>(imageType),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            static_cast<std::uint8_t>(width),
            static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(depth),
            static_cast<std::uint8_t>(descriptor)};
}

void Append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Returns null when Decode returns null; otherwise indexes the first frame and first layer without
// checking that they exist.
std::unique_ptr<ImageData> DecodeImage(const Bytes& bytes) {
    auto set = CFormatTGA::Decode(bytes.data(), bytes.size());
    return set == nullptr ? nullptr : std::move(set->Frames[0]->Layers[0]->Image);
}

class TgaRoundTrip : public ::testing::TestWithParam<std::pair<std::int32_t, std::int32_t>> {};

TEST_P(TgaRoundTrip, SavedFileLoadsWithTheSameBytes) {
    // saved is the format written and loaded the format LoadImage is expected to report.
    auto [saved, loaded] = GetParam();
    GrafikTest::TempDir dir;
    CFormatTGA tga;
    ImageData image = Pattern(3, 4, saved);
    std::string name = dir.File("picture.tga");
    ASSERT_TRUE(tga.Save(name, &image, nullptr));
    std::unique_ptr<ImageData> back = tga.LoadImage(name);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Format(), loaded);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(0, std::memcmp(image.LineData(y), back->LineData(y),
                                 static_cast<std::size_t>(image.MinimumBytesPerLine())))
            << "line " << y;
    }
    if (saved == IDF_PALETTED8) {
        EXPECT_EQ(back->Palette().Rgb(200), 0x010203u);
    }
}

// X8R8G8B8 comes back as A8R8G8B8; every other format loads as the format it was saved in.
INSTANTIATE_TEST_SUITE_P(EveryDepth, TgaRoundTrip,
                         ::testing::Values(std::pair{IDF_PALETTED8, IDF_PALETTED8},
                                           std::pair{IDF_X1R5G5B5, IDF_X1R5G5B5},
                                           std::pair{IDF_R8G8B8, IDF_R8G8B8},
                                           std::pair{IDF_X8R8G8B8, IDF_A8R8G8B8},
                                           std::pair{IDF_A8R8G8B8, IDF_A8R8G8B8}));

// A 2x1 R8G8B8 image saved with a 1x1 mask becomes uncompressed true colour (type 2) of depth 32:
// the mask byte is the first pixel's fourth byte, and the second pixel, outside the mask, gets
// 0xFF.
TEST(TgaSave, HeaderFieldsAndMaskAsAlpha) {
    ImageData image = Pattern(2, 1, IDF_R8G8B8);
    ImageData mask;
    ASSERT_TRUE(mask.CreateData(1, 1, IDF_PALETTED8));
    mask.LineData(0)[0] = 0x40;
    Bytes out;
    ASSERT_TRUE(CFormatTGA::Encode(image, &mask, out));
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[8], 0);
    EXPECT_EQ(out[9], 1) << "x origin 256";
    EXPECT_EQ(out[16], 32);
    ASSERT_EQ(out.size(), 18u + 8);
    EXPECT_EQ(out[18 + 3], 0x40);
    EXPECT_EQ(out[18 + 7], 0xFF) << "outside the mask stays opaque";
    // The second stored pixel begins with source byte 3, so each 3-byte pixel is copied in order
    // and only widened by the alpha byte.
    EXPECT_EQ(out[18 + 4], image.LineData(0)[3]);

    // A paletted image gets colour map type 1, image type 1, a map length of 256 (high byte 1) of
    // 24-bit entries, so the size is 18 + 256*3 + 2 index bytes.
    ASSERT_TRUE(CFormatTGA::Encode(Pattern(2, 1, IDF_PALETTED8), nullptr, out));
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[6], 1) << "256 entries";
    EXPECT_EQ(out[7], 24);
    EXPECT_EQ(out.size(), 18u + 768 + 2);
}

TEST(TgaLoad, RunPacketRepeatsItsValueAndDescriptorSetsLineOrder) {
    // Type 10 is run-length true colour and descriptor 0x20 makes the first stored line the top
    // one. Packet 0x83 has its high bit set, so it is a run of 3+1 = 4 copies of bytes 1,2,3,
    // filling all of the 2x2 image.
    Bytes file = Header(10, 2, 2, 24, 0x20);
    Append(file, {0x83, 1, 2, 3});
    auto image = DecodeImage(file);
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image->RawPixel(i % 2, i / 2), 0x030201u);
    }
    Bytes bottomUp = Header(2, 1, 2, 24);
    Append(bottomUp, {1, 1, 1, 2, 2, 2});
    image = DecodeImage(bottomUp);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->RawPixel(0, 1), 0x010101u);
}

TEST(TgaLoad, RawPacketsAndGreyPalette) {
    // Type 11 is run-length greyscale: 0x01 is a raw packet of two literal values (7, 9), and 0x80
    // is a run of one value (200). Decoding gives a grey palette, so index 200 reads 0xC8C8C8.
    Bytes file = Header(11, 3, 1, 8, 0x20);
    Append(file, {0x01, 7, 9, 0x80, 200});
    auto image = DecodeImage(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::vector<int>(image->LineData(0), image->LineData(0) + 3),
              (std::vector<int>{7, 9, 200}));
    EXPECT_EQ(image->Palette().Rgb(200), 0xC8C8C8u);
}

TEST(TgaIsFileOfType, FooterOrName) {
    GrafikTest::TempDir dir;
    CFormatTGA tga;
    // The 26-byte footer carries the signature at offset 8; it makes a .dat file count as TGA.
    Bytes footer(26, 0);
    std::memcpy(&footer[8], "TRUEVISION-XFILE", 16);
    Bytes file = Header(2, 1, 1, 24);
    Append(file, {1, 2, 3});
    Append(file, footer);
    GrafikTest::WriteBytes(dir.File("with-footer.dat"), file);
    EXPECT_TRUE(tga.IsFileOfType(dir.File("with-footer.dat")));
    // A three-byte file fails the content test, passes on its tga extension in any letter case,
    // and a missing file fails even with that extension.
    GrafikTest::WriteBytes(dir.File("short.dat"), {1, 2, 3});
    EXPECT_FALSE(tga.IsFileOfType(dir.File("short.dat")));
    GrafikTest::WriteBytes(dir.File("short.TgA"), {1, 2, 3});
    EXPECT_TRUE(tga.IsFileOfType(dir.File("short.TgA")));
    EXPECT_FALSE(tga.IsFileOfType(dir.File("missing.tga")));
}

TEST(TgaHostile, BadFilesGiveNullAndSayWhy) {
    // rle16 is run-length data of depth 16.
    Bytes rle16 = Header(10, 1, 1, 16);
    Append(rle16, {0x80, 0, 0});
    // rleShort is a 4x4 image whose raw packet 0x05 announces 6 pixels but only 2 bytes follow.
    Bytes rleShort = Header(10, 4, 4, 24);
    Append(rleShort, {0x83, 1, 2, 3, 0x05, 1, 2});
    // large needs 4000*4000*4 bytes of pixels but has 64.
    Bytes large = Header(2, 4000, 4000, 32);
    Append(large, Bytes(64, 0));
    // Each 0xFF packet is a run of 128 one-byte pixels, so 64 bytes give 32 runs, 4096 pixels, far
    // below 4000*4000.
    Bytes largeRle = Header(10, 4000, 4000, 8);
    Append(largeRle, Bytes(64, 0xFF));
    // Colour map type 1, first entry 0x00F0 = 240, length 0x0020 = 32, 24-bit entries: 240 + 32
    // goes past 256.
    Bytes mapOverflow = {0, 1, 1, 0xF0, 0, 0x20, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0};
    Append(mapOverflow, Bytes(200, 0));
    const std::tuple<const char*, Bytes, const char*> cases[] = {
        {"short header", {0, 0, 2}, "File too short"},
        {"depth 12", Header(2, 1, 1, 12), "Pixel depth 12 not supported"},
        {"RLE of depth 16", rle16, "Run-length data of depth 16"},
        {"RLE truncated", rleShort, "RLE data ends after"},
        {"plain truncated", large, "Pixel data too short"},
        {"RLE too short", largeRle, "Pixel data too short"},
        {"huge", Header(2, 65535, 65535, 32), "Image size 65535 x 65535"},
        {"zero width", Header(2, 0, 5, 24), "Image size 0 x 5"},
        {"colour map past 256", mapOverflow, "Colour map of 32 entries from 240"},
    };
    for (const auto& [name, bytes, message] : cases) {
        // A fresh capture for each case, so Contains only sees messages from that case's decode.
        NRV::DebugCapture capture;
        EXPECT_EQ(DecodeImage(bytes), nullptr) << name;
        EXPECT_TRUE(capture.Contains(message)) << name;
    }
}

TEST(TgaHostile, RunPastTheLastPixelIsCut) {
    // The first packet is a run of 128 pixels in a 2-pixel image; decoding stops at the last
    // pixel, so the second packet is never reached and pixel 1 still holds 1,2,3,4.
    Bytes file = Header(10, 2, 1, 32);
    Append(file, {0xFF, 1, 2, 3, 4, 0xFF, 9, 9, 9, 9});
    auto image = DecodeImage(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->RawPixel(1, 0), 0x04030201u);
}

} // namespace
