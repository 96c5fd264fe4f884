/*
 * Tests the PNG reader on files that GrafikTest::EncodePng writes from a PngSpec. Grey depths
 * become paletted formats with grey ramps, and palette files take their entries from the palette
 * chunk. Transparency and alpha channels give an ARGB or paletted picture plus an 8-bit mask. RGB
 * and 16-bit data load as 8-bit colour, and interlaced files load whole. Further tests cover the
 * name rule, LoadImage against Decode, HeaderSize on the first 24 bytes, and damaged files, which
 * must give null and leave a debug message.
 */
#include "Common/Grafik/CFormatPNG.h"

#include "PngWriter.h"
#include "TestFiles.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace NRV::Graphic;
using Bytes = std::vector<std::uint8_t>;
using GrafikTest::PngSpec;

std::unique_ptr<ImageSet> Decode(const Bytes& file) {
    return CFormatPNG::Decode(file.data(), file.size());
}

// Holds the set so that Image and Mask can reach into its first frame and layer.
struct LoadedPng {
    std::unique_ptr<ImageSet> set;
    ImageData& Image() { return *set->Frames[0]->Layers[0]->Image; }
    ImageData* Mask() { return set->Frames[0]->Layers[0]->Mask.get(); }
};

// Returns even when decoding fails, so callers assert on set before calling Image.
LoadedPng Load(const PngSpec& spec) {
    Bytes file = GrafikTest::EncodePng(spec);
    EXPECT_FALSE(file.empty());
    LoadedPng loaded{Decode(file)};
    EXPECT_NE(loaded.set, nullptr);
    return loaded;
}

struct GreyCase {
    int depth;
    std::int32_t format;
    int entry;
    std::uint8_t grey;
};

// Grey entry e is e × 255 / (2^depth − 1): entry 1 at depth 1 is 255, entry 1 at depth 2 is 85,
// and entry 5 at depth 4 is 85. A 9-pixel row takes (9 × depth + 7) / 8 bytes, e.g. 5 at depth 4.
TEST(PngGrey, DepthsGivePalettedFormatsWithGreyRamps) {
    const GreyCase cases[] = {
        {1, IDF_PALETTED1, 1, 255},
        {2, IDF_PALETTED2, 1, 85},
        {4, IDF_PALETTED4, 5, 85},
        {8, IDF_PALETTED8, 200, 200},
    };
    for (const GreyCase& c : cases) {
        PngSpec spec;
        spec.width = 9;
        spec.height = 2;
        spec.bitDepth = c.depth;
        std::size_t rowBytes = (9 * c.depth + 7) / 8;
        for (std::size_t i = 0; i < rowBytes * 2; ++i) {
            spec.rows.push_back(static_cast<std::uint8_t>(i * 37 + 11));
        }
        LoadedPng png = Load(spec);
        ASSERT_NE(png.set, nullptr) << c.depth;
        ImageData& image = png.Image();
        EXPECT_EQ(image.Format(), c.format) << c.depth;
        EXPECT_EQ(image.Palette().EntryCount(), 1 << c.depth);
        EXPECT_EQ(image.Palette().Red(c.entry), c.grey) << c.depth;
        EXPECT_EQ(image.Palette().Blue(c.entry), c.grey) << c.depth;
        EXPECT_EQ(png.Mask(), nullptr);
        // The last byte of a row keeps its padding bits as stored.
        for (int y = 0; y < 2; ++y) {
            for (std::size_t i = 0; i + 1 < rowBytes; ++i) {
                EXPECT_EQ(image.LineData(y)[i], spec.rows[y * rowBytes + i]) << c.depth;
            }
        }
    }
}

// The byte 0x10 puts index 1 at pixel 0 for depth 4, at pixel 1 for depth 2 and at pixel 3 for
// depth 1; entry 1 (40,50,60) is 0x28323C.
TEST(PngPalette, EntriesComeFromThePaletteChunk) {
    for (int depth : {1, 2, 4, 8}) {
        PngSpec spec;
        spec.width = 4;
        spec.colourType = PNG_COLOR_TYPE_PALETTE;
        spec.bitDepth = depth;
        spec.palette = {{10, 20, 30}, {40, 50, 60}};
        // Index 1 somewhere in the first byte, 0 elsewhere.
        spec.rows = {static_cast<std::uint8_t>(depth == 8 ? 1 : 0x10), 0, 0, 0};
        spec.rows.resize((4 * depth + 7) / 8);
        LoadedPng png = Load(spec);
        ASSERT_NE(png.set, nullptr) << depth;
        EXPECT_EQ(png.Image().Format(), FormatFromDepth(depth));
        EXPECT_EQ(png.Image().Palette().Rgb(1), 0x28323Cu) << depth;
        EXPECT_EQ(png.Image().LineData(0)[0] & 0xF0, spec.rows[0] & 0xF0) << depth;
    }
}

// The single transparency value 0x80 applies to entry 0 only, so pixel 0 is 0x800A141E and pixel 1
// is opaque. The mask repeats each alpha.
TEST(PngAlpha, PaletteWithTransparencyLoadsAsArgbWithMask) {
    PngSpec spec;
    spec.width = 2;
    spec.colourType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = {{10, 20, 30}, {40, 50, 60}};
    spec.transparency = {0x80};
    spec.rows = {0, 1};
    LoadedPng png = Load(spec);
    ASSERT_NE(png.set, nullptr);
    EXPECT_EQ(png.Image().Format(), IDF_A8R8G8B8);
    EXPECT_EQ(png.Image().GetPixel(0, 0), 0x800A141Eu);
    EXPECT_EQ(png.Image().GetPixel(1, 0), 0xFF28323Cu);
    ASSERT_NE(png.Mask(), nullptr);
    EXPECT_EQ(png.Mask()->Format(), IDF_PALETTED8);
    EXPECT_EQ(png.Mask()->LineData(0)[0], 0x80);
    EXPECT_EQ(png.Mask()->LineData(0)[1], 0xFF);
}

// The RGBA pixel (1,2,3,4) becomes 0x04010203 with alpha 4 in the mask. Grey 90 with alpha 7
// becomes index 90 of a grey palette with mask value 7.
TEST(PngAlpha, RgbaAndGreyAlphaSplitTheirAlphaIntoTheMask) {
    PngSpec rgba;
    rgba.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.rows = {1, 2, 3, 4};
    LoadedPng png = Load(rgba);
    ASSERT_NE(png.set, nullptr);
    EXPECT_EQ(png.Image().Format(), IDF_A8R8G8B8);
    EXPECT_EQ(png.Image().RawPixel(0, 0), 0x04010203u);
    ASSERT_NE(png.Mask(), nullptr);
    EXPECT_EQ(png.Mask()->LineData(0)[0], 4);

    PngSpec greyAlpha;
    greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {90, 7};
    png = Load(greyAlpha);
    ASSERT_NE(png.set, nullptr);
    EXPECT_EQ(png.Image().Format(), IDF_PALETTED8);
    EXPECT_EQ(png.Image().LineData(0)[0], 90);
    EXPECT_EQ(png.Image().Palette().Green(90), 90);
    ASSERT_NE(png.Mask(), nullptr);
    EXPECT_EQ(png.Mask()->LineData(0)[0], 7);
}

// The second pixel (4,5,6) reads as 0x040506. At 16 bits only the high byte of each sample is
// kept, so (0x11FF,0x22FF,0x33FF) gives 0x112233.
TEST(PngColour, RgbLoadsAsBgrAndSixteenBitsAreCut) {
    PngSpec rgb;
    rgb.width = 2;
    rgb.colourType = PNG_COLOR_TYPE_RGB;
    rgb.rows = {1, 2, 3, 4, 5, 6};
    LoadedPng png = Load(rgb);
    ASSERT_NE(png.set, nullptr);
    EXPECT_EQ(png.Image().Format(), IDF_R8G8B8);
    EXPECT_EQ(png.Image().RawPixel(1, 0), 0x040506u);
    EXPECT_EQ(png.Mask(), nullptr);

    PngSpec deep = rgb;
    deep.bitDepth = 16;
    deep.rows = {0x11, 0xFF, 0x22, 0xFF, 0x33, 0xFF, 0x44, 0, 0x55, 0, 0x66, 0};
    png = Load(deep);
    ASSERT_NE(png.set, nullptr);
    EXPECT_EQ(png.Image().RawPixel(0, 0), 0x112233u);
}

// Pixel (x,y) holds 9y + x, so (8,8) is 80 and (5,3) is 32 once all passes are merged.
TEST(PngColour, InterlacedPicturesLoadWhole) {
    PngSpec spec;
    spec.width = 9;
    spec.height = 9;
    spec.interlaced = true;
    for (int i = 0; i < 81; ++i) {
        spec.rows.push_back(static_cast<std::uint8_t>(i));
    }
    LoadedPng png = Load(spec);
    ASSERT_NE(png.set, nullptr);
    EXPECT_EQ(png.Image().LineData(8)[8], 80);
    EXPECT_EQ(png.Image().LineData(3)[5], 32);
}

// IsFileOfType, LoadSet and ReadSize all need the ending "png" in any letter case. The 20-byte
// file stops inside the header, before the height.
TEST(PngFile, OnlyNamesEndingInPngAreRead) {
    GrafikTest::TempDir dir;
    CFormatPNG format;
    PngSpec spec;
    spec.rows = {5};
    Bytes file = GrafikTest::EncodePng(spec);
    GrafikTest::WriteBytes(dir.File("a.PnG"), file);
    GrafikTest::WriteBytes(dir.File("a.dat"), file);
    EXPECT_TRUE(format.IsFileOfType(dir.File("a.PnG")));
    EXPECT_NE(format.LoadImage(dir.File("a.PnG")), nullptr);
    EXPECT_FALSE(format.IsFileOfType(dir.File("a.dat")));
    EXPECT_EQ(format.LoadSet(dir.File("a.dat")), nullptr);
    int width = 0, height = 0;
    EXPECT_TRUE(format.ReadSize(dir.File("a.PnG"), width, height));
    EXPECT_EQ(width, 1);
    EXPECT_FALSE(format.ReadSize(dir.File("a.dat"), width, height));
    // A file that ends before its size is told.
    GrafikTest::WriteBytes(dir.File("short.png"), Bytes(file.begin(), file.begin() + 20));
    NRV::DebugCapture capture;
    EXPECT_FALSE(format.ReadSize(dir.File("short.png"), width, height));
    EXPECT_FALSE(capture.Messages().empty());
    EXPECT_FALSE(format.CanSave(nullptr));
    EXPECT_FALSE(format.Save(dir.File("b.png"), nullptr, nullptr));
}

// For every colour type, including those with a mask, LoadImage must give the same format, size
// and line bytes as the picture in the set from Decode.
TEST(PngFile, LoadImageGivesTheSetsPictureWithoutItsMask) {
    PngSpec rgba;
    rgba.width = 3;
    rgba.height = 2;
    rgba.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int i = 0; i < 3 * 2 * 4; ++i) {
        rgba.rows.push_back(static_cast<std::uint8_t>(i * 11 + 3));
    }
    PngSpec rgb = rgba;
    rgb.colourType = PNG_COLOR_TYPE_RGB;
    rgb.rows.resize(3 * 2 * 3);
    PngSpec greyAlpha = rgba;
    greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows.resize(3 * 2 * 2);
    PngSpec palette;
    palette.width = 2;
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    palette.transparency = {0x80};
    palette.rows = {1, 0};
    PngSpec grey4;
    grey4.width = 5;
    grey4.bitDepth = 4;
    grey4.rows = {0x12, 0x34, 0x50};
    const std::pair<const char*, PngSpec> cases[] = {{"rgba", rgba},
                                                     {"rgb", rgb},
                                                     {"grey alpha", greyAlpha},
                                                     {"palette", palette},
                                                     {"grey 4", grey4}};
    GrafikTest::TempDir dir;
    CFormatPNG format;
    for (const auto& [name, spec] : cases) {
        Bytes file = GrafikTest::EncodePng(spec);
        GrafikTest::WriteBytes(dir.File("p.png"), file);
        std::unique_ptr<ImageSet> set = Decode(file);
        std::unique_ptr<ImageData> image = format.LoadImage(dir.File("p.png"));
        ASSERT_NE(set, nullptr) << name;
        ASSERT_NE(image, nullptr) << name;
        const ImageData& expected = *set->Frames[0]->Layers[0]->Image;
        ASSERT_EQ(image->Format(), expected.Format()) << name;
        ASSERT_EQ(image->Width(), expected.Width()) << name;
        ASSERT_EQ(image->Height(), expected.Height()) << name;
        for (int y = 0; y < image->Height(); ++y) {
            EXPECT_EQ(std::memcmp(image->LineData(y), expected.LineData(y),
                                  std::size_t(expected.MinimumBytesPerLine())),
                      0)
                << name << " line " << y;
        }
    }
}

// A PNG starts with an 8-byte signature and the IHDR chunk: its length, its type at bytes 12-15,
// then the width at 16-19 and height at 20-23, big-endian. The huge case writes 0x00011170 into
// the height. On failure width stays -1 and a message is written.
TEST(PngSize, HeaderGivesTheSizeOfThePictureWithoutDecodingIt) {
    PngSpec spec;
    spec.width = 300;
    spec.height = 7;
    spec.rows.assign(300 * 7, 9);
    Bytes good = GrafikTest::EncodePng(spec);
    // Only the first 24 bytes are read: the rest may be missing.
    Bytes headerOnly(good.begin(), good.begin() + 24);
    Bytes notIhdr = good;
    notIhdr[12] = 'X';
    Bytes zeroWide = good;
    zeroWide[16] = zeroWide[17] = zeroWide[18] = zeroWide[19] = 0;
    // 70000 pixels high is past the side's limit.
    Bytes huge = good;
    huge[20] = 0;
    huge[21] = 0x01;
    huge[22] = 0x11;
    huge[23] = 0x70;
    struct Case {
        const char* name;
        Bytes bytes;
        bool read;
    };
    const Case cases[] = {
        {"whole", good, true},        {"header only", headerOnly, true},
        {"not IHDR", notIhdr, false}, {"zero wide", zeroWide, false},
        {"huge", huge, false},        {"short", Bytes(good.begin(), good.begin() + 20), false},
    };
    for (const Case& c : cases) {
        NRV::DebugCapture capture;
        int width = -1, height = -1;
        EXPECT_EQ(CFormatPNG::HeaderSize(c.bytes.data(), c.bytes.size(), width, height), c.read)
            << c.name;
        if (c.read) {
            EXPECT_EQ(width, 300) << c.name;
            EXPECT_EQ(height, 7) << c.name;
        } else {
            EXPECT_EQ(width, -1) << c.name;
            EXPECT_FALSE(capture.Messages().empty()) << c.name;
        }
    }
}

// Each damaged copy of a valid 64 x 64 file must give null with a message: cut in half, one middle
// byte flipped, a bad signature, 0xEA60 (60000) in both sides, empty, and a stray chunk with a
// zero CRC placed before the header, which the test expects to be rejected even though libpng
// alone would skip it.
TEST(PngHostile, DamagedFilesEndTheLoadWithNull) {
    PngSpec spec;
    spec.width = 64;
    spec.height = 64;
    spec.colourType = PNG_COLOR_TYPE_RGB;
    for (int i = 0; i < 64 * 64 * 3; ++i) {
        spec.rows.push_back(static_cast<std::uint8_t>(i * 7));
    }
    Bytes good = GrafikTest::EncodePng(spec);
    ASSERT_NE(Decode(good), nullptr);

    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Bytes badCrc = good;
    badCrc[good.size() / 2] ^= 0x55;
    Bytes badSignature = good;
    badSignature[1] = 'X';
    // The header claims 60000 x 60000 pixels for a few hundred bytes.
    Bytes huge = good;
    huge[16] = huge[20] = 0;
    huge[17] = huge[21] = 0;
    huge[18] = huge[22] = 0xEA;
    huge[19] = huge[23] = 0x60;
    // libpng alone skips an unknown chunk (bad CRC and all) ahead of the header.
    Bytes chunkBeforeHeader(good.begin(), good.begin() + 8);
    const std::uint8_t stray[] = {0, 0, 0, 1, 'n', 'n', 'n', 'n', 'n', 0, 0, 0, 0};
    chunkBeforeHeader.insert(chunkBeforeHeader.end(), std::begin(stray), std::end(stray));
    chunkBeforeHeader.insert(chunkBeforeHeader.end(), good.begin() + 8, good.end());
    const std::pair<const char*, Bytes> cases[] = {
        {"truncated", truncated}, {"damaged", badCrc}, {"signature", badSignature},
        {"huge", huge},           {"empty", {}},       {"chunk before header", chunkBeforeHeader},
    };
    for (const auto& [name, bytes] : cases) {
        NRV::DebugCapture capture;
        EXPECT_EQ(Decode(bytes), nullptr) << name;
        EXPECT_FALSE(capture.Messages().empty()) << name;
    }
}

} // namespace
