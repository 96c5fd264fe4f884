/*
 * Tests the IGF reader and writer. A parameterised round trip goes through a temporary file for
 * each savable depth. Other tests check the kind byte that Encode chooses, refusal of unsavable
 * formats and of sets not holding exactly one frame, and the name rule that LoadSet applies.
 * Hand-built byte files cover an extra block, an unknown kind and truncation, and every truncated
 * case must give null and leave a debug message.
 */
#include "Common/Grafik/CFormatIGF.h"

#include "TestFiles.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace NRV::Graphic;
using Bytes = std::vector<std::uint8_t>;

// Bytes are y*13 + i*5 + 3; only palette entry 7 is set, to (70,71,72), which reads back as
// 0x464748.
ImageData Pattern(int width, int height, std::int32_t format) {
    ImageData image;
    EXPECT_TRUE(image.CreateData(width, height, format));
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < image.MinimumBytesPerLine(); ++i) {
            image.LineData(y)[i] = static_cast<std::uint8_t>(y * 13 + i * 5 + 3);
        }
    }
    if (image.Palette().EntryCount() > 0) {
        image.Palette().SetColor(7, 70, 71, 72);
    }
    return image;
}

// Data() is compared as one run of MinimumBytesPerLine × Height bytes.
bool SameBytes(const ImageData& a, const ImageData& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           a.MinimumBytesPerLine() == b.MinimumBytesPerLine() &&
           std::memcmp(a.Data(), b.Data(),
                       static_cast<std::size_t>(a.MinimumBytesPerLine()) *
                           static_cast<std::size_t>(a.Height())) == 0;
}

// Pairs of saved and expected loaded format. A8R8G8B8 loads back as X8R8G8B8, and every loaded
// picture has a 256-entry palette.
class IgfRoundTrip : public ::testing::TestWithParam<std::pair<std::int32_t, std::int32_t>> {};

TEST_P(IgfRoundTrip, SavedFileLoadsWithTheSameBytes) {
    auto [saved, loaded] = GetParam();
    GrafikTest::TempDir dir;
    CFormatIGF igf;
    ImageData image = Pattern(5, 3, saved);
    std::string name = dir.File("picture.igf");
    ASSERT_TRUE(igf.Save(name, &image, nullptr));
    EXPECT_TRUE(igf.IsFileOfType(name));
    std::unique_ptr<ImageData> back = igf.LoadImage(name);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Format(), loaded);
    EXPECT_TRUE(SameBytes(image, *back));
    EXPECT_EQ(back->Palette().EntryCount(), 256);
    if (saved == IDF_PALETTED8) {
        EXPECT_EQ(back->Palette().Rgb(7), 0x464748u);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, IgfRoundTrip,
                         ::testing::Values(std::pair{IDF_PALETTED8, IDF_PALETTED8},
                                           std::pair{IDF_X1R5G5B5, IDF_X1R5G5B5},
                                           std::pair{IDF_R5G6B5, IDF_R5G6B5},
                                           std::pair{IDF_R8G8B8, IDF_R8G8B8},
                                           std::pair{IDF_X8R8G8B8, IDF_X8R8G8B8},
                                           std::pair{IDF_A8R8G8B8, IDF_X8R8G8B8}));

// A 2 x 1 R8G8B8 picture without a palette encodes as kind 1: a 14-byte header and 6 pixel bytes.
// Decoding that gives 256 black palette entries, so encoding it again gives kind 6, with one more
// byte and 768 palette bytes (256 × 3).
TEST(IgfSave, KindFollowsThePalette) {
    Bytes out;
    ASSERT_TRUE(CFormatIGF::Encode(Pattern(2, 1, IDF_R8G8B8), out));
    EXPECT_EQ(out[0], 1) << "no palette";
    EXPECT_EQ(out.size(), 14u + 6);
    ImageData loaded = *CFormatIGF::Decode(out.data(), out.size())->Frames[0]->Layers[0]->Image;
    ASSERT_TRUE(CFormatIGF::Encode(loaded, out));
    EXPECT_EQ(out[0], 6) << "a kind 1 file loads with 256 black entries";
    EXPECT_EQ(out.size(), 14u + 6 + 1 + 768);
}

TEST(IgfSave, UnsavableFormatsAreRefused) {
    CFormatIGF igf;
    GrafikTest::TempDir dir;
    for (std::int32_t format : {IDF_A1R5G5B5, IDF_A8, IDF_A4R4G4B4, IDF_PALETTED4}) {
        ImageData image = Pattern(2, 2, format);
        EXPECT_FALSE(igf.Save(dir.File("x.igf"), &image, nullptr)) << format;
    }
}

// CanSaveSet accepts a one-frame set and refuses null. Adding an empty second frame makes SaveSet
// fail.
TEST(IgfSaveSet, OnlySetsOfOneFrameAreSaved) {
    CFormatIGF igf;
    GrafikTest::TempDir dir;
    auto set = ImageSet::Single(std::make_unique<ImageData>(Pattern(2, 2, IDF_R8G8B8)));
    EXPECT_TRUE(igf.CanSaveSet(set.get()));
    EXPECT_FALSE(igf.CanSaveSet(nullptr));
    EXPECT_TRUE(igf.SaveSet(dir.File("one.igf"), set.get()));
    set->Frames.push_back(std::make_unique<ImageFrame>());
    EXPECT_FALSE(igf.SaveSet(dir.File("two.igf"), set.get()));
    EXPECT_FALSE(igf.SaveSet(dir.File("none.igf"), nullptr));
}

// Save and IsFileOfType ignore the name. LoadSet needs the ending "igf" in any letter case, so
// "PICTURE.IgF" loads.
TEST(IgfLoad, NamesNotEndingInIgfAreNotLoaded) {
    GrafikTest::TempDir dir;
    CFormatIGF igf;
    ImageData image = Pattern(2, 2, IDF_R8G8B8);
    std::string name = dir.File("picture.dat");
    ASSERT_TRUE(igf.Save(name, &image, nullptr));
    EXPECT_TRUE(igf.IsFileOfType(name));
    EXPECT_EQ(igf.LoadSet(name), nullptr);
    std::string upper = dir.File("PICTURE.IgF");
    ASSERT_TRUE(igf.Save(upper, &image, nullptr));
    EXPECT_NE(igf.LoadSet(upper), nullptr);
}

// The pixel still reads as 0x070809 despite the extra block. A two-byte file of kind 3 gives a set
// whose picture has format IDF_NONE rather than null.
TEST(IgfLoad, ExtraBlockIsSkippedAndUnknownKindsAreEmpty) {
    Bytes file = {5, 24, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 9, 8, 7, 3, 0, 0, 0, 1, 2, 3};
    auto set = CFormatIGF::Decode(file.data(), file.size());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Frames[0]->Layers[0]->Image->RawPixel(0, 0), 0x070809u);
    Bytes unknown = {3, 24};
    set = CFormatIGF::Decode(unknown.data(), unknown.size());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Frames[0]->Layers[0]->Image->Format(), IDF_NONE);
}

// Each case must give null and write at least one debug message: an empty file, a cut header, a
// header with a huge size and no pixels, and a kind 6 file that ends before its palette.
TEST(IgfHostile, TruncatedFilesGiveNull) {
    Bytes header = {1, 32, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    Bytes noPalette = {6, 8, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 42, 0, 1, 2};
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"short header", {1, 24, 1, 0}},
        {"huge without pixels", header},
        {"short palette", noPalette},
    };
    for (const auto& [name, bytes] : cases) {
        NRV::DebugCapture capture;
        EXPECT_EQ(CFormatIGF::Decode(bytes.data(), bytes.size()), nullptr) << name;
        EXPECT_FALSE(capture.Messages().empty()) << name;
    }
}

} // namespace
