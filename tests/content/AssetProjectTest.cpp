// Checks the committed asset project against what the game asks for by
// name: every tile section, unit value list and the animations and images it
// names, the sounds, fonts and screen backgrounds, the text base, and every
// GUI document with the component IDs its game state looks up.
#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "framework/Database.h"
#include "framework/Table.h"
#include "game/BlockCatalogue.h"
#include "game/Tile.h"
#include "gui/ComponentDisplayer.h"
#include "gui/Events.h"
#include "gui/Loader.h"
#include "util/FileStream.h"
#include "util/XML.h"
#include "util/XMLElement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Zandrel::Asset;

// The data folder path is fixed at compile time by the TINMARCH_DATA_DIR macro.
const std::string DATA = TINMARCH_DATA_DIR;

// Language numbers passed to the text table's GetText and HasLanguage.
constexpr std::uint32_t ENGLISH = 0;
constexpr std::uint32_t GERMAN = 1;

class AssetProjectTest : public ::testing::Test {
protected:
    // The project is loaded once for the whole suite and shared by every test through the static
    // pointer.
    static void SetUpTestSuite() {
        loader = new XAssetLoader();
        ASSERT_TRUE(loader->LoadProject(DATA + "/Tinmarch.assetproject"));
    }
    static void TearDownTestSuite() {
        delete loader;
        loader = nullptr;
    }

    // Every asset name of one kind, as a set for membership checks.
    static std::set<std::string> Names(int kind) {
        std::set<std::string> names;
        for (int i = 0; i < loader->AssetCount(kind); ++i) {
            names.insert(loader->AssetName(kind, i));
        }
        return names;
    }
    // Linear search for the first asset with that name; -1 when absent, which callers assert
    // against.
    static int IndexOf(int kind, const std::string& name) {
        for (int i = 0; i < loader->AssetCount(kind); ++i) {
            if (loader->AssetName(kind, i) == name) {
                return i;
            }
        }
        return -1;
    }
    // True when the path under DATA opens.
    static bool FileExists(const std::string& relative) {
        NRV::IO::FileStream file;
        return file.Open(DATA + "/" + relative, 1);
    }

    static XAssetLoader* loader;
};

XAssetLoader* AssetProjectTest::loader = nullptr;

TEST_F(AssetProjectTest, EveryTileTypeHasItsSection) {
    const std::set<std::string> sections = Names(AT_IMAGE_SECTION);
    // Every tile type from 2 up to TILE_TYPE_COUNT must have a section name that exists as an
    // image section; types below 2 are not checked.
    for (std::uint32_t type = 2; type < TM::TILE_TYPE_COUNT; ++type) {
        const char* name = TM::TileSectionName(type);
        ASSERT_NE(name, nullptr) << type;
        EXPECT_TRUE(sections.count(name)) << name;
    }
}

TEST_F(AssetProjectTest, SectionsLieInsideImagesThatExist) {
    const std::set<std::string> images = Names(AT_IMAGE);
    // Every image's File must open under DATA.
    for (int i = 0; i < loader->AssetCount(AT_IMAGE); ++i) {
        EXPECT_TRUE(FileExists(loader->AssetAttribute(AT_IMAGE, i, "File")))
            << loader->AssetName(AT_IMAGE, i);
    }
    // Each section must name an existing image and have a positive W and H; atoi gives 0 for a
    // missing or non-numeric attribute, so those fail too.
    for (int i = 0; i < loader->AssetCount(AT_IMAGE_SECTION); ++i) {
        const std::string name = loader->AssetName(AT_IMAGE_SECTION, i);
        EXPECT_TRUE(images.count(loader->AssetAttribute(AT_IMAGE_SECTION, i, "Image"))) << name;
        EXPECT_GT(std::atoi(loader->AssetAttribute(AT_IMAGE_SECTION, i, "W").c_str()), 0) << name;
        EXPECT_GT(std::atoi(loader->AssetAttribute(AT_IMAGE_SECTION, i, "H").c_str()), 0) << name;
    }
}

TEST_F(AssetProjectTest, UnitValueListsNameAnimationsAndSectionsThatExist) {
    const std::set<std::string> sections = Names(AT_IMAGE_SECTION);
    const std::set<std::string> animations = Names(AT_ANIMATION);
    for (const char* unit :
         {"Unit.TinSoldier.Red", "Unit.Exit.Red", "Unit.StartSoldier.Red", "Unit.TinSoldier.Blue",
          "Unit.Exit.Blue", "Unit.StartSoldier.Blue", "Unit.Splash"}) {
        const int index = IndexOf(AT_PARAMETER_TABLE, unit);
        ASSERT_GE(index, 0) << unit;
        std::set<std::string> keys;
        const NRV::Strings::XMLElement* table = loader->AssetElement(AT_PARAMETER_TABLE, index);
        // The children of each unit table are Name/Value pairs: Animation values must name
        // animations, and Image values must name sections.
        for (std::size_t i = 0; i < table->ChildCount(); ++i) {
            const NRV::Strings::XMLElement* entry = table->ChildAt(i);
            keys.insert(entry->Attribute("Name"));
            if (entry->Attribute("Name") == "Animation") {
                EXPECT_TRUE(animations.count(entry->Attribute("Value"))) << unit;
            } else if (entry->Attribute("Name") == "Image") {
                EXPECT_TRUE(sections.count(entry->Attribute("Value"))) << unit;
            }
        }
        // Each unit table must define all six keys.
        for (const char* key :
             {"Bounds.L", "Bounds.T", "Bounds.W", "Bounds.H", "Animation", "Image"}) {
            EXPECT_TRUE(keys.count(key)) << unit << " " << key;
        }
    }
    for (const char* colour : {"Red", "Blue"}) {
        // Each colour needs its four walk and stand animations, e.g.
        // "Unit.TinSoldier.Red.Stand.L".
        for (const char* walk : {".L", ".R", ".Stand.L", ".Stand.R"}) {
            EXPECT_TRUE(animations.count(std::string("Unit.TinSoldier.") + colour + walk))
                << colour << walk;
        }
    }
    // Every animation needs at least one frame, and every frame's Section must be an existing
    // section.
    for (int i = 0; i < loader->AssetCount(AT_ANIMATION); ++i) {
        const NRV::Strings::XMLElement* animation = loader->AssetElement(AT_ANIMATION, i);
        EXPECT_GT(animation->ChildCount(), 0u) << loader->AssetName(AT_ANIMATION, i);
        for (std::size_t f = 0; f < animation->ChildCount(); ++f) {
            EXPECT_TRUE(sections.count(animation->ChildAt(f)->Attribute("Section")))
                << loader->AssetName(AT_ANIMATION, i);
        }
    }
}

TEST_F(AssetProjectTest, SoundsAndFontsExistWithTheirFiles) {
    // Each named sound must exist, and its File must open under DATA.
    for (const char* sound : {"Place", "Pick", "Rotate", "Button", "Goal", "LevelDone", "Splash"}) {
        const int index = IndexOf(AT_SOUND, sound);
        ASSERT_GE(index, 0) << sound;
        EXPECT_TRUE(FileExists(loader->AssetAttribute(AT_SOUND, index, "File"))) << sound;
    }
    // The fonts are linked into "fonts/" from the system's DejaVu package.
    for (const char* font : {"TIG", "GUI", "GUI.Default", "Heading"}) {
        const int index = IndexOf(AT_FONT, font);
        ASSERT_GE(index, 0) << font;
        const std::string file = loader->AssetAttribute(AT_FONT, index, "File");
        ASSERT_EQ(file.rfind("fonts/", 0), 0u) << font;
        NRV::IO::FileStream system;
        // substr(6) removes the 6-character "fonts/" prefix, so the same relative name is opened
        // in the system DejaVu folder.
        EXPECT_TRUE(system.Open("/usr/share/fonts/truetype/dejavu/" + file.substr(6), 1)) << file;
        EXPECT_GT(std::atoi(loader->AssetAttribute(AT_FONT, index, "Size").c_str()), 0) << font;
    }
}

// The text base as the GUI reads it: one table, by number, in a language.
class TextBase : public GUI::ITextSource {
public:
    // Wraps a table the test does not own and starts in English.
    explicit TextBase(NRV::Database::Table* table) : table_(table) {}
    std::string GetText(std::int32_t id) override { return table_->GetText(id, language_); }
    void SetLanguage(std::int32_t language) override { language_ = std::uint32_t(language); }

private:
    NRV::Database::Table* table_;
    std::uint32_t language_ = ENGLISH;
};

// One screen with the IDs its game state looks up with GetComponent.
struct ScreenCase {
    const char* name;
    std::vector<std::int32_t> ids;
};

// The IDs each screen's state looks up; each screen is loaded on its own, so IDs such as 301 and
// 399 can appear on more than one screen.
const ScreenCase SCREENS[] = {
    {"Title", {995, 996, 997, 998, 999}},
    {"Options", {301, 302, 303, 311, 312, 313, 392, 393, 397, 398, 399}},
    {"Done", {400}},
    {"Game", {200, 201, 202, 203}},
    {"Pause", {301, 300}},
    {"Editor", {1, 2, 3, 10, 11, 96, 97, 99}},
    {"LevelDetails", {98, 7, 8, 9, 100, 101, 102, 103, 104, 105, 106, 107}},
    {"Levels", {831, 832, 833}},
    {"Controls", {850, 860, 868, 870, 878, 880, 888, 399}},
};

class GuiDocumentTest : public AssetProjectTest {
protected:
    void SetUp() override {
        // If there is no text base, AssetName gives "" and IndexOf finds nothing, so this fails;
        // otherwise index 0 matches itself.
        const int index = IndexOf(AT_TEXTBASE, loader->AssetName(AT_TEXTBASE, 0));
        ASSERT_EQ(index, 0);
        NRV::IO::FileStream file(DATA + "/" + loader->AssetAttribute(AT_TEXTBASE, 0, "File"), 1);
        ASSERT_TRUE(database.Load(file));
        // Index -1 gives the GUI group element, whose TextTable attribute names the table; that
        // table must exist and hold both languages.
        group = loader->AssetElement(AT_GUI_COMPONENT, -1);
        ASSERT_NE(group, nullptr);
        table = database.GetTable(group->Attribute("TextTable"));
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->HasLanguage(ENGLISH));
        ASSERT_TRUE(table->HasLanguage(GERMAN));
    }
    // Clears the displayer so no components carry over into the next test.
    void TearDown() override { displayer.RemoveAll(); }

    // Calls visit for the component and each descendant.
    static void Walk(GUI::Component& component, const std::function<void(GUI::Component&)>& visit) {
        visit(component);
        for (std::size_t i = 0; i < component.ChildCount(); ++i) {
            Walk(*component.Child(i), visit);
        }
    }
    // The XML counterpart of Walk: visits each element before its children.
    static void WalkXML(const NRV::Strings::XMLElement& element,
                        const std::function<void(const NRV::Strings::XMLElement&)>& visit) {
        visit(element);
        for (std::size_t i = 0; i < element.ChildCount(); ++i) {
            WalkXML(*element.ChildAt(i), visit);
        }
    }

    NRV::Database::Database database;
    const NRV::Strings::XMLElement* group = nullptr;
    NRV::Database::Table* table = nullptr;
    NRV::Service::Environment environment;
    GUI::ComponentDisplayer displayer;
};

TEST_F(GuiDocumentTest, GroupDefaultsNameAssetsThatExist) {
    // The group's default Font must be a font asset.
    EXPECT_GE(IndexOf(AT_FONT, group->Attribute("Font")), 0);
    const std::set<std::string> sections = Names(AT_IMAGE_SECTION);
    for (std::size_t i = 0; i < group->AttributeCount(); ++i) {
        const std::string& name = group->AttributeName(i);
        // rfind with position 0 is a prefix test: attributes starting with "Edge" or
        // "CustomSection." must name existing sections.
        if (name.rfind("Edge", 0) == 0 || name.rfind("CustomSection.", 0) == 0) {
            EXPECT_TRUE(sections.count(group->AttributeValue(i))) << name;
        }
    }
}

TEST_F(GuiDocumentTest, EveryScreenLoadsWithTheIdsItsStateUsesInBothLanguages) {
    for (std::uint32_t language : {ENGLISH, GERMAN}) {
        // Each language gets a fresh text source and GUI loader, initialised from the group, so
        // captions are resolved in that language.
        TextBase texts(table);
        texts.SetLanguage(std::int32_t(language));
        GUI::Loader guiLoader(displayer);
        guiLoader.Initialize(*group, &texts, nullptr);
        for (const ScreenCase& screen : SCREENS) {
            SCOPED_TRACE(std::string(screen.name) + " language " + std::to_string(language));
            std::unique_ptr<GUI::Component> root = guiLoader.LoadScreen(screen.name);
            ASSERT_NE(root, nullptr);
            for (std::int32_t id : screen.ids) {
                // An ID counts as found when it belongs to the root itself or to any descendant.
                EXPECT_TRUE(root->ID() == id || root->GetComponent(id) != nullptr) << id;
            }
            // Every component must lie inside 640×480; for example, X 600 with Width 50 reaches
            // 650 and fails.
            Walk(*root, [&](GUI::Component& c) {
                EXPECT_GE(c.X(), 0) << c.ID();
                EXPECT_GE(c.Y(), 0) << c.ID();
                EXPECT_LE(c.X() + c.Width(), 640) << c.ID();
                EXPECT_LE(c.Y() + c.Height(), 480) << c.ID();
                // Components that take their caption from the table must show the table's text for
                // their own ID in the current language, and that text must not be empty.
                if (c.Flags() & GUI::FLAG_CAPTION_FROM_TABLE) {
                    EXPECT_FALSE(c.GetCaption().empty()) << c.ID();
                    EXPECT_EQ(c.GetCaption(), table->GetText(c.ID(), language)) << c.ID();
                }
            });
        }
    }
}

TEST_F(GuiDocumentTest, ScreensNameFontsImagesAndHotTipTextsThatExist) {
    const std::set<std::string> fonts = Names(AT_FONT);
    const std::set<std::string> images = Names(AT_IMAGE);
    std::set<std::string> screens;
    // Each child of the group is one screen document: its name is collected, and every element in
    // it is checked.
    for (std::size_t i = 0; i < group->ChildCount(); ++i) {
        screens.insert(group->ChildAt(i)->Attribute("Name"));
        WalkXML(*group->ChildAt(i), [&](const NRV::Strings::XMLElement& e) {
            const std::string where =
                group->ChildAt(i)->Attribute("Name") + " " + e.Attribute("ID");
            if (e.HasAttribute("Font")) {
                EXPECT_TRUE(fonts.count(e.Attribute("Font"))) << where;
            }
            if (e.HasAttribute("Image")) {
                EXPECT_TRUE(images.count(e.Attribute("Image"))) << where;
            }
            if (e.HasAttribute("HottipID")) {
                // atoi gives 0 for a non-numeric HottipID, so that text is looked up under ID 0.
                const std::int32_t id = std::atoi(e.Attribute("HottipID").c_str());
                for (std::uint32_t language : {ENGLISH, GERMAN}) {
                    EXPECT_FALSE(table->GetText(id, language).empty()) << where;
                }
            }
        });
    }
    // The set merges repeated screen names, so this also fails when a name appears twice or a
    // document has no case in SCREENS.
    EXPECT_EQ(screens.size(), std::size(SCREENS));
}

} // namespace
