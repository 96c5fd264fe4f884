/*
 * Tests the basic contract of ImageData and Palette: the tables that map depths to formats, bits
 * and alpha; how CreateData, AdoptData and SetData size lines and whether the image owns its
 * memory; how GetPixel and RawPixel widen stored pixels; copying; and how out-of-range palette
 * access is reported. Failing calls are expected to leave the earlier image untouched and to log
 * through DebugCapture.
 */
#include "Common/Grafik/ImageData.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace NRV::Graphic;

// Depth 16 maps to R5G6B5 and 32 to X8R8G8B8, not to a format with alpha; an unknown depth gives
// IDF_NONE.
TEST(PixelFormats, DepthsMapToFormatsAndBack) {
    EXPECT_EQ(FormatFromDepth(1), IDF_PALETTED1);
    EXPECT_EQ(FormatFromDepth(2), IDF_PALETTED2);
    EXPECT_EQ(FormatFromDepth(4), IDF_PALETTED4);
    EXPECT_EQ(FormatFromDepth(15), IDF_X1R5G5B5);
    EXPECT_EQ(FormatFromDepth(16), IDF_R5G6B5);
    EXPECT_EQ(FormatFromDepth(32), IDF_X8R8G8B8);
    EXPECT_EQ(FormatFromDepth(12), IDF_NONE);
    EXPECT_EQ(BitsPerPixel(IDF_X1R5G5B5), 15);
    EXPECT_EQ(BitsPerPixel(10), 0);
    // Of the format numbers 0 to 13, only 2, 7, 8 and 9 report alpha.
    for (int format : {2, 7, 8, 9}) {
        EXPECT_TRUE(HasAlpha(format)) << format;
    }
    for (int format : {0, 1, 3, 4, 5, 6, 10, 11, 12, 13}) {
        EXPECT_FALSE(HasAlpha(format)) << format;
    }
}

struct CreateCase {
    int width, height, format, bytesPerLine, palette;
};

// With stride 0 the line is packed to whole bytes with no padding to 4: 5 pixels at 4 bits need 20
// bits, so 3 bytes, and 3 R8G8B8 pixels need 9. Paletted formats get 2^bits entries, the others
// none.
TEST(ImageDataCreate, LineSizesAndPalettesFollowTheFormat) {
    const CreateCase cases[] = {
        {3, 2, IDF_PALETTED1, 1, 2},   {5, 1, IDF_PALETTED4, 3, 16}, {5, 1, IDF_PALETTED2, 2, 4},
        {4, 1, IDF_PALETTED8, 4, 256}, {3, 1, IDF_X1R5G5B5, 6, 0},   {3, 1, IDF_R8G8B8, 9, 0},
        {3, 1, IDF_A8R8G8B8, 12, 0},
    };
    for (const CreateCase& c : cases) {
        ImageData image;
        ASSERT_TRUE(image.CreateData(c.width, c.height, c.format, 0));
        EXPECT_EQ(image.BytesPerLine(), c.bytesPerLine) << "format " << c.format;
        EXPECT_EQ(image.MinimumBytesPerLine(), c.bytesPerLine) << "format " << c.format;
        EXPECT_EQ(image.Palette().EntryCount(), c.palette) << "format " << c.format;
        EXPECT_TRUE(image.OwnsData());
    }
}

TEST(ImageDataCreate, ImpossibleSizesLeaveTheImageUnchanged) {
    NRV::DebugCapture capture;
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, IDF_R8G8B8));
    EXPECT_FALSE(image.CreateData(-1, 2, IDF_R8G8B8));
    // Stride 5 is below the 12 bytes of 4 R8G8B8 pixels.
    EXPECT_FALSE(image.CreateData(4, 2, IDF_R8G8B8, 5)) << "stride below the minimum";
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Format(), IDF_R8G8B8);
    EXPECT_FALSE(capture.Messages().empty());
}

TEST(ImageDataAdopt, TakesTheMemoryAsItsOwnOrRefusesImpossibleSizes) {
    ImageData image;
    auto memory = std::make_unique<std::uint8_t[]>(2 * 12);
    std::uint8_t* given = memory.get();
    given[12] = 0x42;
    ASSERT_TRUE(image.AdoptData(2, 2, IDF_A8R8G8B8, 12, std::move(memory)));
    EXPECT_EQ(image.Data(), given);
    EXPECT_TRUE(image.OwnsData());
    EXPECT_EQ(image.BytesPerLine(), 12);
    EXPECT_EQ(image.MinimumBytesPerLine(), 8);
    EXPECT_EQ(image.LineData(1)[0], 0x42);

    struct Case {
        const char* name;
        int width, height, bytesPerLine;
        bool withMemory;
    };
    // 15 is one byte short of 4 pixels of 4 bytes; each refusal must keep the memory adopted
    // above.
    const Case refused[] = {
        {"stride below the minimum", 4, 1, 15, true},
        {"negative width", -1, 1, 0, true},
        {"no memory for pixels", 4, 1, 0, false},
    };
    for (const Case& c : refused) {
        NRV::DebugCapture capture;
        auto other = c.withMemory ? std::make_unique<std::uint8_t[]>(64) : nullptr;
        EXPECT_FALSE(
            image.AdoptData(c.width, c.height, IDF_A8R8G8B8, c.bytesPerLine, std::move(other)))
            << c.name;
        EXPECT_EQ(image.Data(), given) << c.name;
        EXPECT_EQ(image.Width(), 2) << c.name;
        EXPECT_TRUE(capture.Contains("ImageData::AdoptData")) << c.name;
    }
}

TEST(ImageDataPixels, SixteenBitRedReadsWithAndWithoutAlpha) {
    // 0x7C00 little-endian: red 31 in 555, with the top bit clear.
    std::vector<std::uint8_t> memory = {0x00, 0x7C};
    ImageData image;
    image.SetData(1, 1, 0, IDF_A1R5G5B5, memory.data());
    // In A1R5G5B5 the clear top bit means alpha 0, while X1R5G5B5 ignores it and reads opaque.
    EXPECT_EQ(image.GetPixel(0, 0), 0x00FF0000u);
    image.SetData(1, 1, 0, IDF_X1R5G5B5, memory.data());
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFFF0000u);
    image.SetData(1, 1, 0, IDF_R5G6B5, memory.data());
    // In 565 the bits give red 15 and green 32; the expected channels equal value*255/max rounded
    // down, so 15*255/31 = 123 (0x7B) and 32*255/63 = 129 (0x81).
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF7B8100u) << "0x7C00 is red 15, green 32 in 565";
    EXPECT_FALSE(image.OwnsData());
}

TEST(ImageDataPixels, OtherFormatsWidenTheirChannels) {
    std::vector<std::uint8_t> memory = {0x21, 0x84, 0, 0};
    ImageData image;
    image.SetData(1, 1, 0, IDF_A4R4G4B4, memory.data());
    // 0x8421 splits into alpha 8, red 4, green 2, blue 1, each times 17 (0x11).
    EXPECT_EQ(image.GetPixel(0, 0), 0x88442211u);
    image.SetData(1, 1, 0, IDF_A8, memory.data());
    // A8 uses the first byte as alpha over white.
    EXPECT_EQ(image.GetPixel(0, 0), 0x21FFFFFFu);
    image.SetData(1, 1, 0, IDF_X8R8G8B8, memory.data());
    // GetPixel forces the fourth byte to 0xFF while RawPixel returns the stored 0.
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF008421u);
    EXPECT_EQ(image.RawPixel(0, 0), 0x00008421u);
}

TEST(ImageDataPixels, OutsideCoordinatesReadTheFirstPixel) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, IDF_PALETTED8));
    image.LineData(0)[0] = 1;
    image.Palette().SetColor(1, 1, 2, 3);
    EXPECT_EQ(image.GetPixel(5, -1), 0xFF010203u);
    EXPECT_EQ(image.LineData(7), image.Data());
}

TEST(ImageDataPixels, PackedFormatsHaveNoSinglePixelReads) {
    NRV::DebugCapture capture;
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, IDF_PALETTED4));
    // PALETTED4 (format 11) is packed, so both reads return 0 and log.
    EXPECT_EQ(image.GetPixel(0, 0), 0u);
    EXPECT_EQ(image.RawPixel(0, 0), 0u);
    EXPECT_TRUE(capture.Contains("ImageData::GetPixel unsupported format 11"));
}

TEST(ImageDataCopy, CopiesBorrowedPixelsIntoOwnedMemory) {
    std::vector<std::uint8_t> memory = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE};
    ImageData image;
    image.SetData(1, 2, 4, IDF_R8G8B8, memory.data());
    // The copy gets its own memory with the tight stride 3, so changing the borrowed memory
    // afterwards does not reach it.
    ImageData copy(image);
    memory[0] = 9;
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_EQ(copy.BytesPerLine(), 3);
    EXPECT_EQ(copy.RawPixel(0, 0), 0x030201u);
    EXPECT_EQ(copy.RawPixel(0, 1), 0x060504u);
}

TEST(PaletteAccess, OutOfBoundsAndEmptyPalettesReport) {
    NRV::DebugCapture capture;
    Palette palette(2);
    palette.SetColor(1, 10, 20, 30);
    EXPECT_EQ(palette.Green(1), 20);
    // Index 2 is past a 2-entry palette: the read returns 0 and logs.
    EXPECT_EQ(palette.Red(2), 0);
    // An out-of-range SetColor only logs.
    palette.SetColor(5, 1, 1, 1);
    EXPECT_TRUE(capture.Contains("Palette::Red Index out of bounds (2 > 2)"));
    EXPECT_TRUE(capture.Contains("Palette::SetColor Index out of bounds (5>2)"));
    // A default palette has no entries, so every read logs and returns 0.
    Palette empty;
    EXPECT_EQ(empty.Blue(0), 0);
    EXPECT_TRUE(capture.Contains("Fehler: Palette.GetBlue Keine Palette da."));
}

} // namespace
