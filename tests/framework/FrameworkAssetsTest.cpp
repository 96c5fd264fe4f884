/*
 * Checks how FrameworkAssets turns a loaded XAssetLoader project into game-level assets and
 * answers lookups by name and index. SetUp saves a small text database under AppPath and writes
 * the XML project with its TEXTBASE placeholder filled in. It then loads the project. Build
 * attaches stub media objects to the loader, as the renderer and sound plug-ins would, and calls
 * BuildAssets. BuildAssets registers the loader as "AssetLoader" in the fixture's own Environment.
 * Accessors fetch the loader from that registry on every call. On a miss they return an empty
 * value and emit one "[Error]" message, which the tests compare exactly.
 */
#include "framework/FrameworkAssets.h"

#include "assets/AppPath.h"
#include "assets/MediaAssets.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "framework/SimpleTable.h"
#include "platform/DebugOutput.h"
#include "util/FileStream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zandrel::Asset;
using NRV::Gamebase::FrameworkAssets;

// Only the identity of this object is checked, as the Texture pointer inside sections and as the
// result of Texture lookups.
class StubTexture : public Zandrel::XTexture {
public:
    int Format() const override { return 7; }
    int Width() const override { return 256; }
    int Height() const override { return 256; }
};

class StubFont : public Zandrel::XFont {
public:
    int TextWidth(const std::string& text) const override { return int(text.size()) * 8; }
    int TextHeight() const override { return 12; }
    int LineHeight() const override { return 14; }
};

// The process id in the name keeps test runs started at the same time from sharing a file.
const std::string TEXTBASE = "frameworkassets_test_" + std::to_string(::getpid()) + ".tdb";

// The project covers the edge cases the tests need: a frame with length -1, an animation with no
// frames, a tileset that mixes a section tile with an animated tile, parameter keys out of name
// order, a value table with an empty entry, and maps listed in reverse name order.
const char* PROJECT = R"(<?xml version="1.0"?>
<AssetProject>
  <AssetGroup Type="Image"><Image Name="tiles" File="gfx/tiles.png"/></AssetGroup>
  <AssetGroup Type="ImageSection">
    <Section Name="Block" Image="tiles" X="2" Y="2" W="64" H="64"/>
    <Section Name="Water.1" Image="tiles" X="70" Y="2" W="64" H="64"/>
    <Section Name="Water.2" Image="tiles" X="138" Y="2" W="64" H="64"/>
  </AssetGroup>
  <AssetGroup Type="Font"><Font Name="Default" File="fonts/default.ttf" Size="12"/></AssetGroup>
  <AssetGroup Type="Sound">
    <Sound Name="Rotate" File="sounds/Rotate.wav"/><Sound Name="Place" File="sounds/Place.wav"/>
  </AssetGroup>
  <AssetGroup Type="Textbase"><Textbase Name="Texts" File="TEXTBASE"/></AssetGroup>
  <AssetGroup Type="Animation">
    <Animation Name="Water"><Frame Section="Water.1" Length="100"/>
      <Frame Section="Water.2" Length="50"/></Animation>
    <Animation Name="Fall"><Frame Section="Block" Length="30"/>
      <Frame Section="Water.2" Length="-1"/></Animation>
    <Animation Name="Empty"/>
  </AssetGroup>
  <AssetGroup Type="Tileset">
    <Tileset Name="Level"><Tile Section="Block" Type="3"/><Tile Animation="Water" Type="9"/>
    </Tileset>
  </AssetGroup>
  <AssetGroup Type="ParameterTable">
    <Table Name="Unit.TinSoldier.Red">
      <Value Name="Bounds.W" Value="24"/><Value Name="Animation" Value="Walk"/>
      <Value Name="Bounds.H" Value="40"/>
    </Table>
  </AssetGroup>
  <AssetGroup Type="ValueTable"><Table Name="Levels"><V>a</V><V></V><V>12</V></Table>
  </AssetGroup>
  <AssetGroup Type="Spline"><Spline Name="Path"><Point X="2" ControlX1="1"/></Spline>
  </AssetGroup>
  <AssetGroup Type="Layered Map">
    <Map Name="m2" DataFile="maps/two.dat"/><Map Name="m1" DataFile="maps/one.dat"/>
  </AssetGroup>
</AssetProject>
)";

class FrameworkAssetsTest : public ::testing::Test {
protected:
    // Virtual so that TinyFrameTest can hand SetUp a changed project.
    virtual std::string Project() const { return PROJECT; }

    void SetUp() override {
        // Builds a database with a single "Menu" table whose text at (0, 1) is "Play", which the
        // build test reads back through TextDatabase.
        NRV::Database::Database texts;
        auto menu = std::make_unique<NRV::Database::SimpleTable>();
        menu->AddLanguage(1, 0);
        menu->SetText(0, "Play", 1);
        texts.SetTable("Menu", std::move(menu));
        NRV::IO::FileStream out(AppPath("%s", TEXTBASE.c_str()), 2);
        texts.Save(out);
        out.Close();

        std::string project = Project();
        // The search is case-sensitive, so it finds only the File attribute and leaves the
        // "Textbase" element and group names untouched. 8 is the length of "TEXTBASE".
        project.replace(project.find("TEXTBASE"), 8, TEXTBASE);
        std::ofstream(projectPath_, std::ios::binary) << project;
        // Without a loaded project every test would fail for an unrelated reason, so SetUp stops
        // here.
        ASSERT_TRUE(loader.LoadProject(projectPath_.string()));
    }

    void TearDown() override {
        // The stub media members are declared after the loader and so destroyed before it;
        // detaching first leaves the loader holding no pointers to them.
        DetachMedia();
        std::filesystem::remove(projectPath_);
        std::filesystem::remove(AppPath("%s", TEXTBASE.c_str()));
    }

    // What the renderer and sound plug-ins do once the project is loaded.
    void AttachMedia() {
        loader.SetAssetInfo(AT_IMAGE, 0, &image);
        // Every section shares the one stub texture and gets only X and Width from the project, so
        // Y and Height keep their defaults.
        for (int i = 0; i < loader.AssetCount(AT_IMAGE_SECTION); ++i) {
            Zandrel::tImageSection section;
            section.Texture = &texture;
            section.X = std::stoi(loader.AssetAttribute(AT_IMAGE_SECTION, i, "X"));
            section.Width = std::stoi(loader.AssetAttribute(AT_IMAGE_SECTION, i, "W"));
            sections.push_back(std::make_unique<XAssetImageSection>(section));
            loader.SetAssetInfo(AT_IMAGE_SECTION, i, sections.back().get());
        }
        loader.SetAssetInfo(AT_FONT, 0, &font);
        // Only index 1, the entry that lookups answer as "Rotate", gets a handle; "Place" stays
        // unattached, which the missing-asset test relies on.
        loader.SetAssetInfo(AT_SOUND, 1, &rotate);
    }

    void DetachMedia() {
        // Covers exactly the kinds that AttachMedia fills, clearing every index whether or not it
        // was set.
        for (int kind : {AT_IMAGE, AT_IMAGE_SECTION, AT_FONT, AT_SOUND}) {
            for (int i = 0; i < loader.AssetCount(kind); ++i) {
                loader.SetAssetInfo(kind, i, nullptr);
            }
        }
    }

    void Build() {
        AttachMedia();
        ASSERT_TRUE(assets.BuildAssets());
    }

    // A registry owned by the fixture, not the global Environment, so registrations stay within
    // one test.
    NRV::Service::Environment registry;
    XAssetLoader loader;
    // Declared after registry and loader because it is built from references to both.
    FrameworkAssets assets{registry, loader};
    StubTexture texture;
    StubFont fontObject;
    XAssetImage image{&texture};
    XAssetFont font{&fontObject};
    // 17 is the handle that Sound("Rotate") is expected to return.
    XAssetSound rotate{17};
    std::vector<std::unique_ptr<XAssetImageSection>> sections;
    NRV::DebugCapture capture;

private:
    std::filesystem::path projectPath_ =
        std::filesystem::temp_directory_path() /
        ("frameworkassets_test_" + std::to_string(::getpid()) + ".assetproject");
};

TEST_F(FrameworkAssetsTest, BuildRegistersTheLoaderAndReadsTheTextbase) {
    Build();
    // Building registers the fixture's loader itself under "AssetLoader".
    EXPECT_EQ(registry.GetService("AssetLoader"), &loader);
    NRV::Database::Table* menu = assets.TextDatabase().GetTable("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetText(0, 1), "Play");
    // The project defines three animations: Water, Fall and Empty.
    EXPECT_EQ(assets.Animations().size(), 3u);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FrameworkAssetsTest, MediaAccessorsReadTheObjectsThePluginsAttached) {
    Build();
    // The section comes back by value with the texture pointer and coordinates that AttachMedia
    // set.
    Zandrel::tImageSection block = assets.Section("Block");
    EXPECT_EQ(block.Texture, &texture);
    EXPECT_EQ(block.X, 2);
    EXPECT_EQ(block.Width, 64);
    EXPECT_EQ(assets.Texture("tiles"), &texture);
    EXPECT_EQ(assets.Font("Default"), &fontObject);
    EXPECT_EQ(assets.Sound("Rotate"), 17);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FrameworkAssetsTest, AccessorsAskTheLoaderRegisteredAtTheTime) {
    Build();
    EXPECT_EQ(assets.Texture("tiles"), &texture);
    registry.RemoveService("AssetLoader");
    XAssetLoader other;
    registry.SetService("AssetLoader", &other);
    capture.Clear();
    // The replacement loader holds none of the project, so the lookup misses even though the
    // assets were built from the first loader.
    EXPECT_EQ(assets.Texture("tiles"), nullptr);
    EXPECT_EQ(capture.Messages(),
              std::vector<std::string>{"[Error]XFrameApp::Texture Texture tiles not found\n"});

    registry.RemoveService("AssetLoader");
    registry.SetService("AssetLoader", &loader);
    EXPECT_EQ(assets.Texture("tiles"), &texture);
}

TEST_F(FrameworkAssetsTest, MissingAssetsGiveEmptyResultsAndAreReported) {
    Build();
    // An unknown section comes back zeroed.
    Zandrel::tImageSection none = assets.Section("Nope");
    EXPECT_EQ(none.Texture, nullptr);
    EXPECT_EQ(none.Width, 0);
    EXPECT_EQ(none.Height, 0);
    EXPECT_EQ(none.X, 0);

    struct Case {
        std::function<bool()> empty;
        const char* message;
    };
    // Each case is one accessor asked for something absent. It must return its empty value and log
    // exactly one message. The message prefixes differ between accessors. "Block" is a section,
    // not an image, so Texture misses it: lookups stay within one asset kind. Level has two tiles,
    // so index 2 is out of range. TileFlags names the tile index rather than the tileset. The
    // project has two maps, so 2 and -1 both miss. LayeredMapName reports with the same text as
    // LayeredMapFile.
    const Case cases[] = {
        {[&] { return assets.Texture("Block") == nullptr; },
         "XFrameApp::Texture Texture Block not found"},
        {[&] { return assets.Font("Big") == nullptr; }, "XFrameApp::Font Font Big not found"},
        // Attached by nobody: the sound plug-in had no handle for it.
        {[&] { return assets.Sound("Place") == 0; }, "XFrameApp::Sound Sound Place not found"},
        {[&] { return assets.VertexBuffer("Ship") == nullptr; },
         "XFrameApp::VertexBuffer VertexBuffer Ship not found"},
        {[&] { return assets.Mesh("Ship") == nullptr; }, "XFrameApp::Mesh Mesh Ship not found"},
        {[&] { return assets.MeshBounds("Ship").Max == Zandrel::Vector3{}; },
         "XFrameApp::MeshBounds MeshBounds Ship not found"},
        {[&] { return assets.Spline("Road").Points.empty(); },
         "XFrameApp::Spline Spline Road not found"},
        {[&] { return assets.Tile("Nope", 0).Texture == nullptr; },
         "CXFrameApp::Tile Tileset Nope not found"},
        {[&] { return assets.Tile("Level", 2).Width == 0; }, "CXFrameApp::Tile Tile 2 not found"},
        {[&] { return assets.TileName("Nope", 0).empty(); },
         "CXFrameApp::TileName Tileset Nope not found"},
        {[&] { return assets.TilesetCount("Nope") == 0; },
         "CXFrameApp::TilesetCount Tileset Nope not found"},
        {[&] { return assets.TileFlags("Nope", 4) == 0; },
         "CXFrameApp::TileFlags Tile 4 not found"},
        {[&] { return assets.Animation("Run").Frames.empty(); },
         "CXFrameApp::Animation Animation Run not found"},
        {[&] { return assets.AnimationPos("Run") == tAnimationPos{}; },
         "CXFrameApp2d::AnimationPos Animation Run not found"},
        {[&] { return assets.ParameterList("Unit.X", "Bounds.W").empty(); },
         "Framework::ParameterList ValueList Unit.X not found"},
        {[&] { return assets.ParameterList("Unit.X", 0).empty(); },
         "Framework::ParameterList ValueList Unit.X not found"},
        {[&] { return assets.ParameterListCount("Unit.X") == 0; },
         "Framework::ParameterListCount ValueList Unit.X not found"},
        {[&] { return assets.ValueList("Nope", 0).empty(); },
         "Framework::ValueList ValueList Nope not found"},
        {[&] { return assets.ValueListInt("Nope", 0) == 0; },
         "Framework::ValueList ValueList Nope not found"},
        {[&] { return assets.ValueTableCount("Nope") == 0; },
         "Framework::ValueTableCount ValueList Nope not found"},
        {[&] { return assets.LayeredMapFile(2).empty(); },
         "Framework::LayeredMapFile Map not found"},
        {[&] { return assets.LayeredMapName(-1).empty(); },
         "Framework::LayeredMapFile Map not found"},
    };
    for (const Case& c : cases) {
        // Clearing before each call lets the comparison require exactly one message from that
        // call.
        capture.Clear();
        EXPECT_TRUE(c.empty()) << c.message;
        EXPECT_EQ(capture.Messages(),
                  std::vector<std::string>{"[Error]" + std::string(c.message) + "\n"});
    }

    // Lookups inside an asset that exists stay quiet.
    capture.Clear();
    // Inside an asset that exists, an out-of-range index or an unknown key returns an empty value
    // without logging.
    EXPECT_EQ(assets.TileName("Level", 5), "");
    EXPECT_EQ(assets.TileFlags("Level", -1), 0);
    EXPECT_EQ(assets.ParameterList("Unit.TinSoldier.Red", "Bounds.L"), "");
    EXPECT_EQ(assets.ParameterList("Unit.TinSoldier.Red", 3), "");
    EXPECT_EQ(assets.ValueList("Levels", 3), "");
    EXPECT_EQ(assets.LayeredMapFile("m3"), "");
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FrameworkAssetsTest, WithoutTheLoaderServiceEveryAccessorSaysSo) {
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // BuildAssets was never called, so no loader is registered. The accessors split into two
    // families with different wordings for that case.
    const Case cases[] = {
        {[&] { assets.Texture("a"); }, "XFrameApp::Texture No AssetLoader found"},
        {[&] { assets.Font("a"); }, "XFrameApp::Font No AssetLoader found"},
        {[&] { assets.Sound("a"); }, "XFrameApp::Sound No AssetLoader found"},
        {[&] { assets.VertexBuffer("a"); }, "XFrameApp::VertexBuffer No AssetLoader found"},
        {[&] { assets.Mesh("a"); }, "XFrameApp::Mesh No AssetLoader found"},
        {[&] { assets.MeshBounds("a"); }, "XFrameApp::MeshBounds No AssetLoader found"},
        {[&] { assets.Spline("a"); }, "XFrameApp::Spline No AssetLoader found"},
        {[&] { assets.Tile("a", 0); }, "CXFrameApp::Tile Missing AssetLoader Service"},
        {[&] { assets.TileName("a", 0); }, "CXFrameApp::TileName Missing AssetLoader Service"},
        {[&] { assets.TilesetCount("a"); }, "CXFrameApp::TilesetCount Missing AssetLoader Service"},
        {[&] { assets.TileFlags("a", 0); }, "CXFrameApp::TileFlags Missing AssetLoader Service"},
        {[&] { assets.Animation("a"); }, "CXFrameApp::Animation Missing AssetLoader Service"},
        {[&] { assets.AnimationPos("a"); },
         "CXFrameApp2d::AnimationPos Missing AssetLoader Service"},
        {[&] { assets.ParameterList("a", "k"); },
         "Framework::ParameterList Missing AssetLoader Service"},
        {[&] { assets.ParameterList("a", 0); },
         "Framework::ParameterList Missing AssetLoader Service"},
        {[&] { assets.ParameterListCount("a"); },
         "Framework::ParameterListCount Missing AssetLoader Service"},
        {[&] { assets.ValueList("a", 0); }, "Framework::ValueList Missing AssetLoader Service"},
        {[&] { assets.ValueTableCount("a"); },
         "Framework::ValueTableCount Missing AssetLoader Service"},
        {[&] { assets.LayeredMapFile(0); },
         "Framework::LayeredMapFile Missing AssetLoader Service"},
        {[&] { assets.LayeredMapFile("m1"); },
         "Framework::LayeredMapFile Missing AssetLoader Service"},
        {[&] { assets.LayeredMapCount(); },
         "Framework::LayeredMapCount Missing AssetLoader Service"},
    };
    for (const Case& c : cases) {
        capture.Clear();
        c.call();
        EXPECT_EQ(capture.Messages(),
                  std::vector<std::string>{"[Error]" + std::string(c.message) + "\n"});
    }
    capture.Clear();
    // Section logs nothing when the loader is missing and returns a zeroed section.
    EXPECT_EQ(assets.Section("Block").Width, 0);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FrameworkAssetsTest, TablesAnswerByListNameKeyAndIndex) {
    Build();
    const std::string soldier = "Unit.TinSoldier.Red";
    EXPECT_EQ(assets.ParameterList(soldier, "Bounds.W"), "24");
    // The count includes every key of the table: Bounds.W, Animation and Bounds.H.
    EXPECT_EQ(assets.ParameterListCount(soldier), 3);
    // Indexed access returns key names in name order, not file order: Animation, Bounds.H,
    // Bounds.W, so index 2 is Bounds.W.
    EXPECT_EQ(assets.ParameterList(soldier, 0), "Animation");
    EXPECT_EQ(assets.ParameterList(soldier, 2), "Bounds.W");

    EXPECT_EQ(assets.ValueTableCount("Levels"), 3);
    EXPECT_EQ(assets.ValueList("Levels", 0), "a");
    // The empty <V></V> entry still counts and reads as an empty string.
    EXPECT_EQ(assets.ValueList("Levels", 1), "");
    EXPECT_EQ(assets.ValueListInt("Levels", 2), 12);
    // A non-numeric entry such as "a" reads as 0.
    EXPECT_EQ(assets.ValueListInt("Levels", 0), 0);

    EXPECT_EQ(assets.LayeredMapCount(), 2);
    // Maps are numbered in name order, so m1 comes first even though the project lists m2 first.
    EXPECT_EQ(assets.LayeredMapName(0), "m1");
    EXPECT_EQ(assets.LayeredMapFile(0), "maps/one.dat");
    EXPECT_EQ(assets.LayeredMapFile("m2"), "maps/two.dat");

    ASSERT_EQ(assets.Spline("Path").Points.size(), 1u);
    // The point gives only X and ControlX1, so Control2 is worked out from them, not read from the
    // file.
    EXPECT_EQ(assets.Spline("Path").Points[0].Control2, (Zandrel::Vector3{3, 0, 0}));
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FrameworkAssetsTest, AnimationsAreNumberedInNameOrderAndStartAtTheirFirstFrame) {
    Build();
    // "Empty", "Fall", "Water".
    EXPECT_EQ(assets.AnimationPos("Water"), (tAnimationPos{2, 0, 0}));
    EXPECT_EQ(assets.Animation("Fall").Frames.size(), 2u);
    EXPECT_EQ(assets.AnimationFrameName({2, 1, 0}), "Water.2");
    // A frame index past the end names the first frame. Frame 9 of Water's two frames gives
    // Water.1, not the result of wrapping.
    EXPECT_EQ(assets.AnimationFrameName({2, 9, 0}), "Water.1");
    // The Empty animation has no frames, and id 3 does not exist, so both give an empty name.
    EXPECT_EQ(assets.AnimationFrameName({0, 0, 0}), "");
    EXPECT_EQ(assets.AnimationFrameName({3, 0, 0}), "");

    // Building again appends a second set with new ids.
    ASSERT_TRUE(assets.BuildAssets());
    EXPECT_EQ(assets.Animations().size(), 6u);
    // After the rebuild the name lookup returns the newer copy, with id 2 + 3 = 5.
    EXPECT_EQ(assets.AnimationPos("Water").AnimationId, 5u);
}

TEST_F(FrameworkAssetsTest, AdvancingWalksFramesAndStopsOnFramesWithoutLength) {
    Build();
    tAnimationPos water = assets.AnimationPos("Water");
    // Water has frames of 100 and 50 ms. 0 + 120 overruns the first frame by 20, so the position
    // moves to frame 1 with 20 ms, and the new frame's name is returned.
    EXPECT_EQ(assets.AdvanceAnimationPos(water, 120), "Water.2");
    EXPECT_EQ(water, (tAnimationPos{2, 1, 20}));
    // 20 + 40 = 60 passes the 50 ms frame by 10, wrapping to frame 0 with 10.
    EXPECT_EQ(assets.AdvanceAnimationPos(water, 40), "Water.1");
    EXPECT_EQ(water, (tAnimationPos{2, 0, 10}));

    // Exactly the rest of a frame stays on it; the next advance moves on.
    EXPECT_EQ(assets.AdvanceAnimationPos(water, 90), "Water.1");
    EXPECT_EQ(water, (tAnimationPos{2, 0, 100}));
    assets.AdvanceAnimationPos(water, 1);
    EXPECT_EQ(water, (tAnimationPos{2, 1, 1}));

    // Fall's second frame has length -1. Advancing 1000 ms from a fresh start lands on it with
    // time 0, and later advances leave it there without adding time.
    tAnimationPos fall = assets.AnimationPos("Fall");
    EXPECT_EQ(assets.AdvanceAnimationPos(fall, 1000), "Water.2");
    EXPECT_EQ(fall, (tAnimationPos{1, 1, 0}));
    assets.AdvanceAnimationPos(fall, 1000);
    EXPECT_EQ(fall, (tAnimationPos{1, 1, 0}));

    tAnimationPos empty{0, 3, 5};
    // An animation with no frames returns an empty name.
    EXPECT_EQ(assets.AdvanceAnimationPos(empty, 10), "");
    tAnimationPos past{2, 7, 0};
    assets.AdvanceAnimationPos(past, 10);
    // A frame index past the end restarts at frame 0 and then adds the time.
    EXPECT_EQ(past, (tAnimationPos{2, 0, 10}));
}

TEST_F(FrameworkAssetsTest, HugeAdvancesLandWhereFrameByFrameWalkingWould) {
    Build();
    // Whole cycles of 150 ms and a rest of 120 ms.
    tAnimationPos water = assets.AnimationPos("Water");
    assets.AdvanceAnimationPos(water, 150.0f * 100000 + 120);
    EXPECT_EQ(water.Frame, 1u);
    // The tolerance allows for float rounding when the many whole cycles are removed.
    EXPECT_NEAR(water.Time, 20, 0.5);
    // A whole number of cycles ends on the last frame, spent to its length.
    water = assets.AnimationPos("Water");
    assets.AdvanceAnimationPos(water, 150.0f * 4096);
    EXPECT_EQ(water, (tAnimationPos{2, 1, 50}));
}

// A frame far shorter than a step of the game: the walk must still end,
// where whole cycles cannot be taken off the time by multiplication.
class TinyFrameTest : public FrameworkAssetsTest {
protected:
    // Inserts Zip before Empty. Animations are numbered in name order (Empty, Fall, Water, Zip),
    // so Zip gets id 3.
    std::string Project() const override {
        std::string project = PROJECT;
        project.insert(
            project.find("<Animation Name=\"Empty\"/>"),
            R"(<Animation Name="Zip"><Frame Section="Block" Length="3e-38"/></Animation>)");
        return project;
    }
};

TEST_F(TinyFrameTest, AdvancesOverCountlessCyclesInAFewSteps) {
    Build();
    for (float milliseconds : {16.7f, 50.0f, 100.0f, 1e9f}) {
        tAnimationPos zip = assets.AnimationPos("Zip");
        ASSERT_EQ(zip.AnimationId, 3u);
        assets.AdvanceAnimationPos(zip, milliseconds);
        EXPECT_EQ(zip.Frame, 0u) << milliseconds;
        // Whatever the step size, the position stays on the single frame with a time no longer
        // than that frame's length.
        EXPECT_LE(zip.Time, 3e-38f) << milliseconds;
    }
}

TEST_F(FrameworkAssetsTest, TilesShowTheirSectionOrTheirAnimationsCurrentFrame) {
    Build();
    // StartTileAnimations runs before the tile reads, so the animated tile has a current frame to
    // show.
    assets.StartTileAnimations();
    EXPECT_EQ(assets.TilesetCount("Level"), 2);
    EXPECT_EQ(assets.TileName("Level", 0), "Block");
    // Tile 1 is an animation tile, so it has no section name; its flags come from its Type
    // attribute.
    EXPECT_EQ(assets.TileName("Level", 1), "");
    EXPECT_EQ(assets.TileFlags("Level", 1), 9);
    EXPECT_EQ(assets.Tile("Level", 0).X, 2);
    // The animated tile starts on Water.1 at X 70. 120 ms moves it to Water.2 at X 138.
    EXPECT_EQ(assets.Tile("Level", 1).X, 70);
    assets.AdvanceTileAnimations(120);
    EXPECT_EQ(assets.Tile("Level", 1).X, 138);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FrameworkAssetsTest, ReleaseDetachesItsObjectsAndReportsOnlyWhatOthersLeft) {
    Build();
    DetachMedia();
    // The sound plug-in forgot to detach one of its objects.
    loader.SetAssetInfo(AT_SOUND, 1, &rotate);
    // Release detaches only the objects FrameworkAssets made. It reports, by name, the one object
    // the sound side left attached. It also clears the animations and removes the loader from the
    // registry.
    assets.ReleaseFrameworkAssets();
    EXPECT_EQ(capture.Messages(),
              std::vector<std::string>{"[Error]Asset Rotate is still allocated!\n"});
    EXPECT_EQ(registry.GetService("AssetLoader"), nullptr);
    EXPECT_EQ(loader.AssetCount(AT_ANIMATION), 0);
    capture.Clear();
    assets.Tile("Level", 0);
    // With the loader unregistered, tile lookups report the missing service.
    EXPECT_EQ(capture.Messages(),
              std::vector<std::string>{"[Error]CXFrameApp::Tile Missing AssetLoader Service\n"});
}

} // namespace
