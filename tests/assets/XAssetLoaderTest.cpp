/*
 * Checks the asset loader, which reads an asset project XML into per-kind indices sorted by name.
 * The fixture writes each project text to a temp file named after the process, loads it and
 * captures the loader's debug messages; TearDown deletes the file. The tests cover sorting,
 * merging of groups, out-of-range lookups, asset objects attached by index and reported at
 * release, replacement on a later load, and refusal of bad projects. A last test maps type names
 * to kinds and back.
 */
#include "assets/XAssetLoader.h"

#include "platform/DebugOutput.h"
#include "util/XMLElement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Zandrel::Asset;

class XAssetLoaderTest : public ::testing::Test {
protected:
    // A test that never wrote the file leaves nothing behind; remove then just returns false.
    void TearDown() override { std::filesystem::remove(path_); }

    // Writes the text as the project file and loads it.
    bool Load(const std::string& text) {
        // The temporary stream flushes and closes at the end of the statement, before LoadProject
        // opens the file.
        std::ofstream(path_, std::ios::binary) << text;
        return loader.LoadProject(path_.string());
    }

    XAssetLoader loader;
    NRV::DebugCapture capture;

private:
    // The process id in the name keeps parallel test processes from sharing one project file.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("assets_test_" + std::to_string(::getpid()) + ".assetproject");
};

TEST_F(XAssetLoaderTest, AssetsOfAKindAreIndexedInAscendingNameOrder) {
    // Names sort by byte value, so "B" comes before "a" and "b". Asset index 1 is therefore "a",
    // with its File attribute "a.wav".
    ASSERT_TRUE(Load("<AssetProject><AssetGroup Type=\"Sound\">"
                     "<Sound Name=\"b\" File=\"b.wav\"/><Sound Name=\"a\" File=\"a.wav\"/>"
                     "<Sound Name=\"B\"/></AssetGroup></AssetProject>"));
    ASSERT_EQ(loader.AssetCount(AT_SOUND), 3);
    EXPECT_EQ(loader.AssetName(AT_SOUND, 0), "B");
    EXPECT_EQ(loader.AssetName(AT_SOUND, 1), "a");
    EXPECT_EQ(loader.AssetName(AT_SOUND, 2), "b");
    EXPECT_EQ(loader.AssetAttribute(AT_SOUND, 1, "File"), "a.wav");
    EXPECT_EQ(loader.AssetElement(AT_SOUND, 2)->Attribute("File"), "b.wav");
    // A clean project logs nothing.
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(XAssetLoaderTest, GroupsOfOneKindMergeAndTheFirstGroupIsKept) {
    // The project is found even when nested in <x>. Only AssetGroup elements whose Type matches
    // exactly are used, so "image", "Unknown" and the Other element add nothing. The two Image
    // groups merge, and any child tag becomes an asset, including the nameless <Anything/>.
    ASSERT_TRUE(Load("<x><AssetProject>"
                     "<AssetGroup Type=\"Image\" Tag=\"first\"><Image Name=\"i1\"/></AssetGroup>"
                     "<Other Type=\"Image\"><Image Name=\"ignored\"/></Other>"
                     "<AssetGroup Type=\"image\"><Image Name=\"lower\"/></AssetGroup>"
                     "<AssetGroup Type=\"Unknown\"><Image Name=\"u\"/></AssetGroup>"
                     "<AssetGroup Type=\"Image\" Tag=\"second\"><Picture Name=\"i2\"/>"
                     "<Anything/></AssetGroup>"
                     "<AssetGroup Type=\"Layered Map\"><Map Name=\"m\"/></AssetGroup>"
                     "</AssetProject></x>"));
    ASSERT_EQ(loader.AssetCount(AT_IMAGE), 3);
    // The element without a name is the asset with the empty name.
    EXPECT_EQ(loader.AssetName(AT_IMAGE, 0), "");
    EXPECT_EQ(loader.AssetName(AT_IMAGE, 1), "i1");
    EXPECT_EQ(loader.AssetElement(AT_IMAGE, 2)->Type(), "Picture");
    // Index -1 gives the group element itself: the one tagged "first".
    EXPECT_EQ(loader.AssetElement(AT_IMAGE, -1)->Attribute("Tag"), "first");
    // "Layered Map", with its space, is a valid kind.
    EXPECT_EQ(loader.AssetCount(AT_LAYERED_MAP), 1);
}

TEST_F(XAssetLoaderTest, MissingKindsAndIndicesGiveEmptyResults) {
    ASSERT_TRUE(Load("<AssetProject><AssetGroup Type=\"Font\"><F Name=\"f\"/></AssetGroup>"
                     "</AssetProject>"));
    // A kind that no group defines has a count of 0 and no group element.
    EXPECT_EQ(loader.AssetCount(AT_MESH), 0);
    EXPECT_EQ(loader.AssetElement(AT_MESH, -1), nullptr);
    EXPECT_EQ(loader.AssetElement(AT_MESH, 0), nullptr);
    // -2, an index just past the single font, and a far one all give empty results, and
    // SetAssetInfo takes them without failing.
    for (int index : {-2, 1, 1000}) {
        EXPECT_EQ(loader.AssetElement(AT_FONT, index), nullptr) << index;
        EXPECT_EQ(loader.AssetInfo(AT_FONT, index), nullptr) << index;
        EXPECT_EQ(loader.AssetAttribute(AT_FONT, index, "Name"), "") << index;
        EXPECT_EQ(loader.AssetName(AT_FONT, index), "") << index;
        loader.SetAssetInfo(AT_FONT, index, nullptr);
    }
    EXPECT_EQ(loader.AssetInfo(AT_FONT, "missing"), nullptr);
    EXPECT_EQ(loader.AssetInfo(AT_SOUND, "f"), nullptr);
    EXPECT_EQ(loader.AssetAttribute(AT_FONT, 0, "Size"), "");
}

TEST_F(XAssetLoaderTest, AttachedObjectsAreFoundByNameAndIndexAndReportedAtRelease) {
    ASSERT_TRUE(Load("<AssetProject><AssetGroup Type=\"Font\"><F Name=\"b\"/><F Name=\"a\"/>"
                     "</AssetGroup></AssetProject>"));
    XAsset font;
    // "a" sorts first, so index 1 is "b" and the lookup by name finds the same object.
    loader.SetAssetInfo(AT_FONT, 1, &font);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, "b"), &font);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, 1), &font);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, 0), nullptr);

    // Release reports the object still attached to b by name and then empties the indices,
    // including the group element at -1.
    loader.ReleaseAssets();
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"[Error]Asset b is still allocated!\n"});
    EXPECT_EQ(loader.AssetCount(AT_FONT), 0);
    EXPECT_EQ(loader.AssetElement(AT_FONT, -1), nullptr);
}

TEST_F(XAssetLoaderTest, AssetsAddedByALaterLoadAreFoundByName) {
    ASSERT_TRUE(Load("<AssetProject><AssetGroup Type=\"Font\"><F Name=\"a\"/>"
                     "</AssetGroup></AssetProject>"));
    XAsset a;
    loader.SetAssetInfo(AT_FONT, 0, &a);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, "a"), &a);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, "b"), nullptr);

    // The second load adds "b" after "a", which keeps both its index 0 and its attached object.
    ASSERT_TRUE(Load("<AssetProject><AssetGroup Type=\"Font\"><F Name=\"b\"/>"
                     "</AssetGroup></AssetProject>"));
    XAsset b;
    loader.SetAssetInfo(AT_FONT, 1, &b);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, "b"), &b);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, "a"), &a);
    // Both are detached before a and b go out of scope, since the fixture's loader outlives them.
    loader.SetAssetInfo(AT_FONT, 0, nullptr);
    loader.SetAssetInfo(AT_FONT, 1, nullptr);
}

TEST_F(XAssetLoaderTest, ALaterDefinitionReplacesTheEarlierAndIsReported) {
    const std::string project = "<AssetProject><AssetGroup Type=\"Sound\">"
                                "<S Name=\"a\" V=\"1\"/><S Name=\"a\" V=\"2\"/></AssetGroup>"
                                "<AssetGroup Type=\"Sound\"><S Name=\"b\"/></AssetGroup>"
                                "</AssetProject>";
    // The second "a" in the group replaces the first, so V reads "2", and one message is logged
    // naming a.
    ASSERT_TRUE(Load(project));
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_NE(capture.Messages()[0].find(", type 4) for a\n"), std::string::npos);
    EXPECT_EQ(loader.AssetCount(AT_SOUND), 2);
    EXPECT_EQ(loader.AssetAttribute(AT_SOUND, 0, "V"), "2");

    // A second load replaces every asset, reporting the earlier element by
    // its address, and forgets what was attached to it.
    XAsset sound;
    // The expected message has to be built before the reload, because it carries the address of
    // b's current element.
    loader.SetAssetInfo(AT_SOUND, 1, &sound);
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "[Error]Asset Info was already allocated! (%" PRIxPTR ", type 4) for b\n",
                  reinterpret_cast<std::uintptr_t>(loader.AssetElement(AT_SOUND, 1)));
    capture.Clear();
    ASSERT_TRUE(Load(project));
    EXPECT_EQ(capture.Messages().size(), 3u);
    EXPECT_EQ(capture.Messages().back(), expected);
    // The reload drops the object that was attached to b.
    EXPECT_EQ(loader.AssetInfo(AT_SOUND, "b"), nullptr);
    EXPECT_EQ(loader.AssetCount(AT_SOUND), 2);
}

TEST_F(XAssetLoaderTest, BadProjectsAreRefusedAndLeaveTheStoreAlone) {
    // Seeds the store with "a" so the failing loads below can be shown to leave it untouched.
    ASSERT_TRUE(Load("<AssetProject><AssetGroup Type=\"Sound\"><S Name=\"a\"/></AssetGroup>"
                     "</AssetProject>"));
    capture.Clear();
    // A root other than AssetProject is refused without a message.
    EXPECT_FALSE(Load("<Project><AssetGroup Type=\"Sound\"><S Name=\"b\"/></AssetGroup>"
                      "</Project>"));
    EXPECT_TRUE(capture.Messages().empty());
    // Unterminated XML is refused and does log a message.
    EXPECT_FALSE(Load("<AssetProject><AssetGroup Type=\"Sound\"><S Name=\"c\"/>"));
    EXPECT_FALSE(capture.Messages().empty());
    EXPECT_FALSE(loader.LoadProject("/nonexistent/folder/Tinmarch.assetproject"));
    // After all three refusals the store still holds only "a".
    EXPECT_EQ(loader.AssetCount(AT_SOUND), 1);
    EXPECT_EQ(loader.AssetName(AT_SOUND, 0), "a");
}

TEST(AssetTypeTest, TypeNamesAreExactAndCaseSensitive) {
    // Names must match exactly, including the space in "Layered Map"; a wrong case, a missing
    // space or an empty name gives AT_NONE.
    const std::pair<const char*, AssetType> cases[] = {
        {"Image", AT_IMAGE},
        {"ImageSection", AT_IMAGE_SECTION},
        {"Animation", AT_ANIMATION},
        {"Sound", AT_SOUND},
        {"Font", AT_FONT},
        {"Textbase", AT_TEXTBASE},
        {"Mesh", AT_MESH},
        {"Spline", AT_SPLINE},
        {"GUIComponent", AT_GUI_COMPONENT},
        {"Tileset", AT_TILESET},
        {"Layered Map", AT_LAYERED_MAP},
        {"ParameterTable", AT_PARAMETER_TABLE},
        {"ValueTable", AT_VALUE_TABLE},
        {"LayeredMap", AT_NONE},
        {"sound", AT_NONE},
        {"", AT_NONE},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(AssetTypeFromName(name), type) << name;
        // Only real kinds are mapped back from type to name.
        if (type != AT_NONE) {
            EXPECT_EQ(AssetTypeName(type), name);
        }
    }
}

} // namespace
