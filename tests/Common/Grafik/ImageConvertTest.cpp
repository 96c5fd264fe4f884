/*
 * Tests format conversion in ImageData: ConvertTo into a new image, ConvertInto into an existing
 * target, and ConvertSelfTo in place. The table tests build a one-line source with MakeRow, which
 * writes each stored value through StorePixel and fills the palette, then convert it and compare
 * the results through RawPixel. The remaining tests cover packed paletted formats of 1, 2 and 4
 * bits, the messages logged when a pair cannot be converted, agreement between ConvertTo and
 * ConvertInto on which pairs exist, and how a source rectangle, padded strides and ConvertSelfTo's
 * takeover of pixels and key behave.
 */
#include "Common/Grafik/ImageData.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace NRV::Graphic;

// A palette entry for a case, set from index 0 upward.
struct Colour {
    std::uint8_t r, g, b;
};

// One row of pixels given as stored values (RawPixel's view), converted
// into another format; the expected stored values of the result.
struct ConversionCase {
    std::string name;
    std::int32_t from;
    std::int32_t to;
    // Stored values as RawPixel returns them, one per pixel of the single line.
    std::vector<std::uint32_t> pixels;
    // Compared index by index, so a case may check fewer pixels than it converts.
    std::vector<std::uint32_t> expected;
    // When set, key is passed to the conversion as a colour key given as 0xRRGGBB.
    bool useKey = false;
    std::uint32_t key = 0;
    std::vector<Colour> palette = {};
};

void StorePixel(ImageData& image, int x, std::uint32_t value) {
    int bytes = (BitsPerPixel(image.Format()) + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
        image.LineData(0)[x * bytes + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

ImageData MakeRow(const ConversionCase& c) {
    ImageData image;
    EXPECT_TRUE(image.CreateData(static_cast<int>(c.pixels.size()), 1, c.from));
    for (std::size_t x = 0; x < c.pixels.size(); ++x) {
        StorePixel(image, static_cast<int>(x), c.pixels[x]);
    }
    // Entries beyond the case's list keep whatever CreateData gave them.
    for (std::size_t i = 0; i < c.palette.size(); ++i) {
        image.Palette().SetColor(static_cast<int>(i), c.palette[i].r, c.palette[i].g,
                                 c.palette[i].b);
    }
    return image;
}

class ConversionTable : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTable, GivesTheExpectedStoredPixels) {
    const ConversionCase& c = GetParam();
    ImageData source = MakeRow(c);
    // The pixel loop relies on the format check above, because RawPixel reads by the result's
    // format.
    std::unique_ptr<ImageData> result = source.ConvertTo(c.to, 0, c.useKey, c.key);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->Format(), c.to);
    for (std::size_t x = 0; x < c.expected.size(); ++x) {
        EXPECT_EQ(result->RawPixel(static_cast<int>(x), 0), c.expected[x])
            << "pixel " << x << std::hex << " got 0x" << result->RawPixel(static_cast<int>(x), 0);
    }
}

// GREY (0x0A141E) is used as palette entry 1 and, in the keyed case, as the key itself.
const Colour GREY{10, 20, 30};
const Colour MAGENTA{255, 0, 255};
// NEAR_MAGENTA differs from 0xFF00FF only below the top five bits: 250 and 2 reduce to 31 and 0 at
// five bits, so it matches the magenta key in 1555 but not at eight bits.
const Colour NEAR_MAGENTA{250, 2, 250};

// A keyed match gets alpha 0 and keeps its colour (0x123456 to 1555 gives 0x08CA: red 2, green 6,
// blue 10, alpha 0), and formats without alpha keep the colour, so the 555 magenta stays 0x7C1F.
// Channels are narrowed by dropping low bits (0xF80C08 gives red 31, green 3, blue 1, so 0xF861)
// and widened so that 1 of 31 becomes 8 and 31 becomes 0xFF. In X555To8888 a key match turns into
// 0 and other pixels get fourth byte 0xFF. A non-zero A8 value becomes 0x7FFF in 555 but 0xF81F in
// 565.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ConversionTable,
    ::testing::Values(
        ConversionCase{"X8ToA8KeyedMagentaTransparentColourKept",
                       IDF_X8R8G8B8,
                       IDF_A8R8G8B8,
                       {0x00FF00FF, 0x00123456},
                       {0x00FF00FF, 0xFF123456},
                       true,
                       0xFF00FF},
        ConversionCase{"X8ToA8Opaque", IDF_X8R8G8B8, IDF_A8R8G8B8, {0xAB123456}, {0xFF123456}},
        ConversionCase{"A8ToA8KeyedOthersOpaque",
                       IDF_A8R8G8B8,
                       IDF_A8R8G8B8,
                       {0x80FF00FF, 0x80123456},
                       {0x00FF00FF, 0xFF123456},
                       true,
                       0xFF00FF},
        ConversionCase{"ArgbTo1555KeepsTopAlphaBit",
                       IDF_A8R8G8B8,
                       IDF_A1R5G5B5,
                       {0x80FF0000, 0x7FFF0000},
                       {0xFC00, 0x7C00}},
        ConversionCase{"ArgbTo4444", IDF_A8R8G8B8, IDF_A4R4G4B4, {0x80FF8010}, {0x8F81}},
        ConversionCase{"ArgbToAlphaOnly", IDF_A8R8G8B8, IDF_A8, {0x80123456}, {0x80}},
        ConversionCase{"X555To1555KeyedMatchIsZero",
                       IDF_X1R5G5B5,
                       IDF_A1R5G5B5,
                       {0x7C1F, 0x03E0},
                       {0x0000, 0x83E0},
                       true,
                       0xFF00FF},
        ConversionCase{"X555To8888WidensChannels",
                       IDF_X1R5G5B5,
                       IDF_X8R8G8B8,
                       {0x7C00, 0x0001},
                       {0x00FF0000, 0x00000008}},
        ConversionCase{"X555To8888KeyedMarksFourthByte",
                       IDF_X1R5G5B5,
                       IDF_X8R8G8B8,
                       {0x7C00, 0x001F},
                       {0x00000000, 0xFF0000FF},
                       true,
                       0xFF0000},
        ConversionCase{"X555To4444", IDF_X1R5G5B5, IDF_A4R4G4B4, {0x7FFF}, {0xFFFF}},
        ConversionCase{
            "X555To565WidensGreen", IDF_X1R5G5B5, IDF_R5G6B5, {0x03E0, 0x0020}, {0x07E0, 0x0040}},
        ConversionCase{"A1555ToX555KeyedMatchIsZeroOthersKeepTopBit",
                       IDF_A1R5G5B5,
                       IDF_X1R5G5B5,
                       {0xFC1F, 0x83E0},
                       {0x0000, 0x83E0},
                       true,
                       0xFF00FF},
        ConversionCase{"A1555To565TransparentPixelsBecomeBlack",
                       IDF_A1R5G5B5,
                       IDF_R5G6B5,
                       {0x7C00, 0xFC00},
                       {0x0000, 0xF800}},
        ConversionCase{"A1555To565KeyedMatchIsBlack",
                       IDF_A1R5G5B5,
                       IDF_R5G6B5,
                       {0xFC1F, 0x83E0},
                       {0x0000, 0x07E0},
                       true,
                       0xFF00FF},
        ConversionCase{"A1555To1555KeyedMatchIsZero",
                       IDF_A1R5G5B5,
                       IDF_A1R5G5B5,
                       {0x7C1F, 0x03E0},
                       {0x0000, 0x83E0},
                       true,
                       0xFF00FF},
        ConversionCase{"R565ToX555DropsLowGreenBit",
                       IDF_R5G6B5,
                       IDF_X1R5G5B5,
                       {0xFFFF, 0x07E0},
                       {0x7FFF, 0x03E0}},
        ConversionCase{"R565To1555Opaque", IDF_R5G6B5, IDF_A1R5G5B5, {0xF800}, {0xFC00}},
        ConversionCase{"Rgb24To565DropsLowBits", IDF_R8G8B8, IDF_R5G6B5, {0xF80C08}, {0xF861}},
        ConversionCase{"Rgb24To1555KeyedKeepsColour",
                       IDF_R8G8B8,
                       IDF_A1R5G5B5,
                       {0x123456},
                       {0x08CA},
                       true,
                       0x123456},
        ConversionCase{
            "Rgb24ToX8ClearsFourthByte", IDF_R8G8B8, IDF_X8R8G8B8, {0x123456}, {0x00123456}},
        ConversionCase{"X8ToRgb24", IDF_X8R8G8B8, IDF_R8G8B8, {0xAB123456}, {0x123456}},
        ConversionCase{"X8ToAlphaOnlyWithoutKeyIsOpaque", IDF_X8R8G8B8, IDF_A8, {0x123456}, {0xFF}},
        ConversionCase{"X8ToAlphaOnlyKeyed",
                       IDF_X8R8G8B8,
                       IDF_A8,
                       {0x00FF00FF, 0x00123456},
                       {0x00, 0xFF},
                       true,
                       0xFF00FF},
        ConversionCase{"X8To4444Keyed",
                       IDF_X8R8G8B8,
                       IDF_A4R4G4B4,
                       {0x00FF00FF, 0x00FFFFFF},
                       {0x0F0F, 0xFFFF},
                       true,
                       0xFF00FF},
        ConversionCase{"Paletted8ToArgbUsesPalette",
                       IDF_PALETTED8,
                       IDF_A8R8G8B8,
                       {1},
                       {0xFF0A141E},
                       false,
                       0,
                       {{0, 0, 0}, GREY}},
        ConversionCase{"Paletted8ToArgbKeyedMatchIsZero",
                       IDF_PALETTED8,
                       IDF_A8R8G8B8,
                       {1, 0},
                       {0x00000000, 0xFF000000},
                       true,
                       0x0A141E,
                       {{0, 0, 0}, GREY}},
        ConversionCase{"Paletted8To555KeyLeavesColourWithoutAlpha",
                       IDF_PALETTED8,
                       IDF_X1R5G5B5,
                       {0},
                       {0x7C1F},
                       true,
                       0xFF00FF,
                       {MAGENTA}},
        ConversionCase{"Paletted8To1555ComparesAtFiveBits",
                       IDF_PALETTED8,
                       IDF_A1R5G5B5,
                       {0, 1},
                       {0x0000, 0x8000},
                       true,
                       0xFF00FF,
                       {NEAR_MAGENTA}},
        ConversionCase{"Paletted8ToArgbComparesAtEightBits",
                       IDF_PALETTED8,
                       IDF_A8R8G8B8,
                       {0},
                       {0xFFFA02FA},
                       true,
                       0xFF00FF,
                       {NEAR_MAGENTA}},
        ConversionCase{"AlphaOnlyToArgbIsWhite", IDF_A8, IDF_A8R8G8B8, {0x40}, {0x40FFFFFF}},
        ConversionCase{"AlphaOnlyToX555", IDF_A8, IDF_X1R5G5B5, {0x01, 0x00}, {0x7FFF, 0x0000}},
        ConversionCase{"AlphaOnlyTo565", IDF_A8, IDF_R5G6B5, {0x10, 0x00}, {0xF81F, 0x0000}},
        ConversionCase{
            "AlphaOnlyToAlphaOnlyKeyedCopies", IDF_A8, IDF_A8, {0x33}, {0x33}, true, 0xFFFFFF}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

TEST(SubByteConversion, FourBitIndicesSpreadToBytesWithTheirColours) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(3, 1, IDF_PALETTED4));
    // Four-bit indices are read high nibble first: 0x12, 0x30 give 1, 2, 3, and the palette,
    // widened to 256 entries, keeps entry 3.
    image.LineData(0)[0] = 0x12;
    image.LineData(0)[1] = 0x30;
    image.Palette().SetColor(3, 7, 8, 9);
    auto result = image.ConvertTo(IDF_PALETTED8);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->RawPixel(0, 0), 1u);
    EXPECT_EQ(result->RawPixel(1, 0), 2u);
    EXPECT_EQ(result->RawPixel(2, 0), 3u);
    EXPECT_EQ(result->Palette().EntryCount(), 256);
    EXPECT_EQ(result->GetPixel(2, 0), 0xFF070809u);
}

TEST(SubByteConversion, OneBitImageTenWideGivesTenIndexBytesPerLine) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(10, 2, IDF_PALETTED1));
    // Bit 0x80 of byte 0 is pixel 0 and 0x40 of byte 1 is pixel 9 (8 + 1); after conversion each
    // line holds exactly 10 bytes.
    image.LineData(1)[0] = 0x80;
    image.LineData(1)[1] = 0x40;
    ASSERT_TRUE(image.ConvertSelfTo(IDF_PALETTED8));
    EXPECT_EQ(image.BytesPerLine(), 10);
    const std::uint8_t* line = image.LineData(1);
    EXPECT_EQ(std::vector<int>(line, line + 10), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(SubByteConversion, OneBitToRgbReadsBitsMostSignificantFirst) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(10, 1, IDF_PALETTED1));
    image.LineData(0)[0] = 0x80;
    image.LineData(0)[1] = 0x40;
    // Only entry 1 is set, so the other pixels read entry 0, which is expected to be 0.
    image.Palette().SetColor(1, 1, 2, 3);
    auto result = image.ConvertTo(IDF_R8G8B8);
    ASSERT_NE(result, nullptr);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(result->RawPixel(x, 0), (x == 0 || x == 9) ? 0x010203u : 0u) << x;
    }
}

TEST(SubByteConversion, SameFormatRectangleCopyShiftsPackedIndices) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(4, 1, IDF_PALETTED2));
    image.LineData(0)[0] = 0x1B; // indices 0, 1, 2, 3
    // The rectangle starts at x 1, y 0 and is 3 wide and 1 high; 0x1B (00 01 10 11) shifted by one
    // index gives 01 10 11 00 = 0x6C.
    auto part = image.ConvertTo(IDF_PALETTED2, 0, false, 0, 1, 0, 3, 1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->LineData(0)[0], 0x6C); // indices 1, 2, 3
}

TEST(ConversionFailures, MissingPairNamesBothFormats) {
    NRV::DebugCapture capture;
    ImageData image;
    // The messages show A4R4G4B4 as format 9 and A8R8G8B8 as 7; both the inner and the outer call
    // log the missing pair.
    ASSERT_TRUE(image.CreateData(2, 2, IDF_A4R4G4B4));
    EXPECT_EQ(image.ConvertTo(IDF_A8R8G8B8), nullptr);
    EXPECT_TRUE(capture.Contains("ImageData::ConvertInto missing conversion code from 9 to 7"));
    EXPECT_TRUE(capture.Contains("ImageData::ConvertTo Unsupported Conversion 9 to 7."));
}

// ConvertTo refuses a pair before it allocates; ConvertInto runs the loops.
// Both must know the same pairs.
TEST(ConversionFailures, ConvertToAndConvertIntoAgreeOnEveryPair) {
    // Only swallows the messages of the pairs that fail; none are checked.
    NRV::DebugCapture quiet;
    for (std::int32_t from = 1; from <= 13; ++from) {
        for (std::int32_t to = 1; to <= 13; ++to) {
            // Format 10 is skipped (BitsPerPixel reports 0 bits for it), and so are same-format
            // pairs.
            if (from == 10 || to == 10 || from == to) {
                continue;
            }
            ImageData source;
            ImageData target;
            ASSERT_TRUE(source.CreateData(1, 1, from));
            ASSERT_TRUE(target.CreateData(1, 1, to));
            // ConvertInto writes into a target of the right format and size, so its result only
            // reflects whether the pair has code.
            bool into = source.ConvertInto(&target, false, 0);
            EXPECT_EQ(into, source.ConvertTo(to) != nullptr) << from << " to " << to;
        }
    }
}

TEST(ConversionFailures, NullTargetIsRefused) {
    NRV::DebugCapture capture;
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, IDF_R8G8B8));
    EXPECT_FALSE(image.ConvertInto(nullptr, false, 0));
    EXPECT_TRUE(capture.Contains("ImageData::ConvertInto no targetdata"));
}

// PALETTED2 (format 13) has no path to A8R8G8B8; the message adds the key flag and the key in hex,
// and the failure leaves format, buffer and pixels as they were.
TEST(ConversionFailures, ConvertSelfToLeavesTheImageAsItWas) {
    NRV::DebugCapture capture;
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, IDF_PALETTED2));
    image.LineData(0)[0] = 0xC0;
    const std::uint8_t* before = image.Data();
    EXPECT_FALSE(image.ConvertSelfTo(IDF_A8R8G8B8, 0, true, 0xFF00FF));
    EXPECT_TRUE(
        capture.Contains("ImageData::ConvertSelfTo Unsupported Conversion 13 to 7 (1,ff00ff)."));
    EXPECT_EQ(image.Format(), IDF_PALETTED2);
    EXPECT_EQ(image.Data(), before);
    EXPECT_EQ(image.LineData(0)[0], 0xC0);
}

// Stride 8 for 6 bytes of pixels; the 0xEE padding must never show up in the result.
TEST(ConversionGeometry, RectangleIsCutToTheSourceAndReadThroughPaddedStrides) {
    // Lines of 2 pixels padded to 8 bytes, as bitmap files store them.
    std::vector<std::uint8_t> memory = {1, 2, 3, 4,  5,  6,  0xEE, 0xEE,
                                        7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    ImageData image;
    image.SetData(2, 2, 8, IDF_R8G8B8, memory.data());
    // A rectangle at x 1 of width 2 reaches past the 2-pixel source: result pixel 0 is source
    // pixel 1 (bytes 4,5,6), and result pixel 1 has no source, so it stays 0. The borrowed source
    // memory is left borrowed.
    auto result = image.ConvertTo(IDF_X8R8G8B8, 0, false, 0, 1, 0, 2, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Width(), 2);
    EXPECT_EQ(result->RawPixel(0, 0), 0x00060504u);
    EXPECT_EQ(result->RawPixel(0, 1), 0x000C0B0Au);
    EXPECT_EQ(result->RawPixel(1, 1), 0u) << "outside the source stays empty";
    EXPECT_FALSE(image.OwnsData());
}

TEST(ConversionGeometry, ConvertSelfToTakesOverPixelsPaletteAndKey) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 1, IDF_X8R8G8B8));
    StorePixel(image, 0, 0x00FF00FF);
    // Pixel 0 is magenta and matches the key, so it gets alpha 0; pixel 1 is black and becomes
    // opaque. The image keeps the key as its transparent colour and owns the new memory.
    ASSERT_TRUE(image.ConvertSelfTo(IDF_A8R8G8B8, 0, true, 0xFF00FF));
    EXPECT_EQ(image.Format(), IDF_A8R8G8B8);
    EXPECT_EQ(image.TransparentColor(), 0xFF00FFu);
    EXPECT_EQ(image.GetPixel(0, 0), 0x00FF00FFu);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF000000u);
    EXPECT_TRUE(image.OwnsData());
}

TEST(ConversionGeometry, ConvertSelfToTheSameFormatChangesNothing) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(3, 3, IDF_R8G8B8));
    const std::uint8_t* before = image.Data();
    // With the format unchanged the call succeeds without applying the 1x1 rectangle: the buffer
    // and the width stay the same.
    EXPECT_TRUE(image.ConvertSelfTo(IDF_R8G8B8, 0, false, 0, 1, 1, 1, 1));
    EXPECT_EQ(image.Data(), before);
    EXPECT_EQ(image.Width(), 3);
}

} // namespace
