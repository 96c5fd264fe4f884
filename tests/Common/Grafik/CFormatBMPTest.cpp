/*
 * Tests the BMP reader and writer with pictures made in memory and files built byte by byte.
 * Pattern fills every line and palette entry with distinct values. Header writes the 54 header
 * bytes, and each test appends palette and pixel bytes after them. DecodeImage runs
 * CFormatBMP::Decode and takes the picture out of its single frame and layer. The round trip goes
 * through a file in a temporary directory, while the other tests use Encode and Decode on byte
 * vectors. The hostile cases capture debug output and check for both a null result and the message
 * that gives the reason.
 */
#include "Common/Grafik/CFormatBMP.h"

#include "TestFiles.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace NRV::Graphic;
using Bytes = std::vector<std::uint8_t>;

// A picture with every byte of every line different, and a palette.
ImageData Pattern(int width, int height, std::int32_t format) {
    ImageData image;
    EXPECT_TRUE(image.CreateData(width, height, format));
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < image.MinimumBytesPerLine(); ++i) {
            image.LineData(y)[i] = static_cast<std::uint8_t>(y * 31 + i * 7 + 1);
        }
    }
    // Runs for as many entries as the palette reports, giving entry i the colour (i, i+1, 255-i).
    for (int i = 0; i < image.Palette().EntryCount(); ++i) {
        image.Palette().SetColor(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 1),
                                 static_cast<std::uint8_t>(255 - i));
    }
    return image;
}

// Only the first MinimumBytesPerLine bytes of each line are compared, so line padding may differ.
void ExpectSameLines(const ImageData& a, const ImageData& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.MinimumBytesPerLine(), b.MinimumBytesPerLine());
    for (int y = 0; y < a.Height(); ++y) {
        EXPECT_EQ(0, std::memcmp(a.LineData(y), b.LineData(y),
                                 static_cast<std::size_t>(a.MinimumBytesPerLine())))
            << "line " << y;
    }
}

// Gives null when decoding fails. Otherwise it expects one frame with one layer and no mask, and
// moves the picture out before the set is destroyed.
std::unique_ptr<ImageData> DecodeImage(const Bytes& bytes) {
    std::unique_ptr<ImageSet> set = CFormatBMP::Decode(bytes.data(), bytes.size());
    if (set == nullptr) {
        return nullptr;
    }
    EXPECT_EQ(set->Frames.size(), 1u);
    EXPECT_EQ(set->Frames[0]->Layers.size(), 1u);
    EXPECT_EQ(set->Frames[0]->Layers[0]->Mask, nullptr);
    return std::move(set->Frames[0]->Layers[0]->Image);
}

// The headers of a bitmap file with the given fields; palette and pixels
// are appended by the caller.
Bytes Header(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression = 0,
             std::uint32_t coloursUsed = 0) {
    // Standard BMP offsets: 14 is the info header size, 18 width, 22 height, 26 planes, 28 bit
    // count, 30 compression, 46 colours used. The file size at 2 and the pixel offset at 10 stay
    // zero.
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    // memcpy writes in host byte order, which equals the file's little-endian fields on
    // little-endian hosts.
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<std::uint8_t>(bits);
    put32(30, compression);
    put32(46, coloursUsed);
    return b;
}

void Append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

class BmpRoundTrip : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(BmpRoundTrip, SavedFileLoadsWithTheSameLinesAndPalette) {
    GrafikTest::TempDir dir;
    ImageData image = Pattern(10, 3, GetParam());
    CFormatBMP bmp;
    ASSERT_TRUE(bmp.CanSave(&image));
    std::string name = dir.File("round.bmp");
    ASSERT_TRUE(bmp.Save(name, &image, nullptr));
    EXPECT_TRUE(bmp.IsFileOfType(name));
    std::unique_ptr<ImageData> loaded = bmp.LoadImage(name);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Format(), GetParam());
    ExpectSameLines(image, *loaded);
    EXPECT_EQ(loaded->Palette(), image.Palette());
}

INSTANTIATE_TEST_SUITE_P(SavableFormats, BmpRoundTrip,
                         ::testing::Values(IDF_PALETTED8, IDF_X1R5G5B5, IDF_R8G8B8, IDF_X8R8G8B8,
                                           IDF_PALETTED4, IDF_PALETTED1));

// Three 24-bit pixels take 9 bytes, padded to 12, so two lines give 78 bytes and the pixels start
// at 54. Ten 1-bit pixels need 2 bytes, padded to 4, after a 2-entry palette of 8 bytes, so the
// pixel offset is 62. out[2] is the low byte of the file size, which fits here.
TEST(BmpSave, LinesArePaddedToFourBytesAndOffsetsFilledIn) {
    Bytes out;
    ASSERT_TRUE(CFormatBMP::Encode(Pattern(3, 2, IDF_R8G8B8), out));
    EXPECT_EQ(out.size(), 54u + 2 * 12);
    EXPECT_EQ(out[2], out.size());
    EXPECT_EQ(out[10], 54);
    ASSERT_TRUE(CFormatBMP::Encode(Pattern(10, 1, IDF_PALETTED1), out));
    EXPECT_EQ(out.size(), 54u + 2 * 4 + 4);
    EXPECT_EQ(out[10], 62);
    EXPECT_EQ(out[28], 1);
}

TEST(BmpSave, OtherFormatsAreRefused) {
    CFormatBMP bmp;
    for (std::int32_t format :
         {IDF_A1R5G5B5, IDF_R5G6B5, IDF_A8R8G8B8, IDF_A8, IDF_A4R4G4B4, IDF_PALETTED2}) {
        ImageData image = Pattern(2, 2, format);
        EXPECT_FALSE(bmp.CanSave(&image)) << format;
        Bytes out;
        EXPECT_FALSE(CFormatBMP::Encode(image, out)) << format;
    }
}

// A positive height stores the bottom line first, so pixel (0,0) comes from the second 4-byte line
// (2,2,2). A negative height stores lines top-down, so it comes from the first.
TEST(BmpLoad, HeightSignChoosesTheLineOrder) {
    for (std::int32_t heightField : {2, -2}) {
        Bytes file = Header(1, heightField, 24);
        Append(file, {1, 1, 1, 0, 2, 2, 2, 0});
        auto image = DecodeImage(file);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->RawPixel(0, 0), heightField < 0 ? 0x010101u : 0x020202u);
    }
}

// Compression 3 is followed by red, green and blue masks 0xF800, 0x07E0 and 0x001F. The pixel
// 0x07E0 is full green in 5-6-5 and must come back as full 5-5-5 green. Without compression,
// 16-bit pixels are already 5-5-5 and are kept unchanged.
TEST(BmpLoad, SixteenBitMasksOf565AreConvertedToX555) {
    Bytes withMasks = Header(1, 1, 16, 3);
    Append(withMasks, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0, 0xE0, 0x07, 0, 0});
    auto image = DecodeImage(withMasks);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Format(), IDF_X1R5G5B5);
    EXPECT_EQ(image->RawPixel(0, 0), 0x03E0u) << "565 green kept as 555 green";

    Bytes plain = Header(1, 1, 16);
    Append(plain, {0xE0, 0x03, 0, 0});
    image = DecodeImage(plain);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Format(), IDF_X1R5G5B5);
    EXPECT_EQ(image->RawPixel(0, 0), 0x03E0u);
}

// Three used colours give a 12-byte palette of blue, green, red and a spare byte. Entry 2 (7,8,9)
// therefore reads as 0x090807, and entry 3 stays black. The byte 0x21 holds indices 2 and 1.
TEST(BmpLoad, ShortPaletteIsFollowedDirectlyByPixels) {
    Bytes file = Header(2, 1, 4, 0, 3);
    Append(file, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0});
    Append(file, {0x21, 0, 0, 0});
    auto image = DecodeImage(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Format(), IDF_PALETTED4);
    EXPECT_EQ(image->LineData(0)[0], 0x21);
    EXPECT_EQ(image->Palette().Rgb(2), 0x090807u);
    EXPECT_EQ(image->Palette().Rgb(3), 0u);
}

// Bottom-up 4 x 3 RLE8: a run, an end of line, a literal, a delta, and the
// end of the picture.
TEST(BmpLoad, RunLength8DecodesRunsLiteralsAndDeltas) {
    Bytes file = Header(4, 3, 8, 1);
    file.resize(file.size() + 256 * 4, 0);
    Append(file, {3, 9, 0, 0, 0, 3, 5, 6, 7, 0, 0, 2, 1, 1, 4, 8, 0, 1});
    auto image = DecodeImage(file);
    ASSERT_NE(image, nullptr);
    auto line = [&](int y) { return std::vector<int>(image->LineData(y), image->LineData(y) + 4); };
    EXPECT_EQ(line(2), (std::vector<int>{9, 9, 9, 0}));
    EXPECT_EQ(line(1), (std::vector<int>{5, 6, 7, 0}));
    EXPECT_EQ(line(0), (std::vector<int>{0, 0, 0, 0})) << "the last run lies outside";
}

// The run of three gives nibbles A,B,A and the literal gives C,D,E, so the bytes are 0xAB, 0xAC
// and 0xD0. With width 5, the sixth nibble E is not stored.
TEST(BmpLoad, RunLength4AlternatesNibbles) {
    Bytes file = Header(5, 1, 4, 2);
    file.resize(file.size() + 16 * 4, 0);
    Append(file, {3, 0xAB, 0, 3, 0xCD, 0xE0, 0, 1});
    auto image = DecodeImage(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->LineData(0)[0], 0xAB);
    EXPECT_EQ(image->LineData(0)[1], 0xAC);
    EXPECT_EQ(image->LineData(0)[2], 0xD0) << "the sixth index lies outside the line";
}

struct HostileCase {
    const char* name;
    Bytes file;
    const char* message;
};

Bytes WithPixels(Bytes header, std::size_t count, std::uint8_t value = 0) {
    header.resize(header.size() + count, value);
    return header;
}

TEST(BmpHostile, BadFilesGiveNullAndSayWhy) {
    Bytes runForever = WithPixels(Header(2, 2, 8, 1), 1024);
    Append(runForever, {255, 1, 255, 1, 0, 0, 255, 2});
    // Each case writes its own message. Truncated lines: a 16 x 16 24-bit picture needs 768 bytes
    // but has 100. Truncated palette: 8 bits need 1024 palette bytes. Palette too long: a 1-bit
    // file claims 3 colours. RLE too short: a 100 x 200 picture has only 100 bytes of stream after
    // its 64 palette bytes.
    const HostileCase cases[] = {
        {"short header", {'B', 'M', 0, 0}, "CFormatBMP::Load File too short"},
        {"bit count", WithPixels(Header(1, 1, 7), 4),
         "CFormatBMP::Load  biBitCount 7 not supported yet."},
        {"huge", WithPixels(Header(100000, 100000, 24), 16), "Image size 100000 x 100000"},
        {"negative width", WithPixels(Header(-4, 1, 24), 16), "Image size -4 x 1"},
        {"truncated lines", WithPixels(Header(16, 16, 24), 100), "Pixel data too short"},
        {"truncated palette", WithPixels(Header(1, 1, 8), 100), "Palette of 256 entries"},
        {"palette too long", WithPixels(Header(1, 1, 1, 0, 3), 100), "Palette of 3 entries"},
        {"RLE without end", runForever, "RLE data ends"},
        {"RLE too short", WithPixels(Header(100, 200, 4, 2), 64 + 100), "RLE data too short"},
    };
    for (const HostileCase& c : cases) {
        NRV::DebugCapture capture;
        EXPECT_EQ(DecodeImage(c.file), nullptr) << c.name;
        EXPECT_TRUE(capture.Contains(c.message)) << c.name;
    }
}

// Runs of 255 on a 2-pixel line are cut to the line, the third run lands past the top line, and a
// large delta moves further out; decoding still succeeds and keeps the two runs that fit.
TEST(BmpHostile, RunLengthPastThePictureIsCutOff) {
    // Runs wider than the line and lines past the last one.
    Bytes file = WithPixels(Header(2, 2, 8, 1), 1024);
    Append(file, {255, 1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 2, 200, 200, 255, 4, 0, 1});
    auto image = DecodeImage(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->LineData(1)[1], 1);
    EXPECT_EQ(image->LineData(0)[0], 2);
}

} // namespace
