/*
 * Tests the GUI loader against fakes for settings, text table and assets. The fixture registers
 * the displayer and the fake assets as environment services and sends the displayer's output to a
 * recorder. Init parses a document and hands it to the loader; Show loads a named screen and gives
 * it to the displayer. The cases cover attribute parsing, screen lookup, setting and table
 * captions that follow later changes, hot tips, default colours and sections, and the nesting
 * limit.
 */
#include "gui/Loader.h"

#include "GuiTestSupport.h"
#include "assets/IAssetLoader.h"
#include "assets/MediaAssets.h"
#include "core/Environment.h"
#include "core/Service.h"
#include "gui/ComponentDisplayer.h"
#include "gui/GUIButton.h"
#include "gui/GUIHottip.h"
#include "platform/DebugOutput.h"
#include "tests/testkit/RecordingRenderer.h"
#include "util/XML.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace GUI;
using Zandrel::Asset::IAssetLoader;
using Zandrel::Asset::XAsset;

// Serves settings from a map, where an unknown name gives an empty string, and lets a test change
// a value and notify the registered handlers.
class FakeSettings : public ISettings {
public:
    std::string GetString(const std::string& name) override {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    }
    void AddChangeHandler(SettingChangeHandler handler) override { handlers.push_back(handler); }
    void RemoveChangeHandler(SettingChangeHandler handler) override {
        std::erase(handlers, handler);
    }
    void Set(const std::string& name, const std::string& value) {
        values[name] = value;
        // Loops over a copy of the handler list, so a handler may add or remove handlers while
        // being called without breaking the loop.
        for (auto& h : std::vector<SettingChangeHandler>(handlers)) {
            h(name);
        }
    }
    std::map<std::string, std::string> values;
    std::vector<SettingChangeHandler> handlers;
};

// Makes texts from the id with a language prefix: id 12 gives "en12", or "de12" once language 1 is
// set.
class FakeTable : public ITextSource {
public:
    std::string GetText(std::int32_t id) override {
        return (language == 1 ? "de" : "en") + std::to_string(id);
    }
    void SetLanguage(std::int32_t l) override { language = l; }
    std::int32_t language = 0;
};

// Only the lookup by kind and name returns assets, taken from the map the test fills; every other
// query gives an empty answer.
class FakeAssets : public NRV::Service::ServiceImpl<IAssetLoader> {
public:
    bool LoadProject(const std::string&) override { return false; }
    void ReleaseAssets() override {}
    XAsset* AssetInfo(int, int) override { return nullptr; }
    XAsset* AssetInfo(int kind, const std::string& name) override {
        auto it = assets.find({kind, name});
        return it == assets.end() ? nullptr : it->second;
    }
    int AssetCount(int) override { return 0; }
    const NRV::Strings::XMLElement* AssetElement(int, int) override { return nullptr; }
    void SetAssetInfo(int, int, XAsset*) override {}
    std::string AssetAttribute(int, int, const std::string&) override { return {}; }
    std::map<std::pair<int, std::string>, XAsset*> assets;
};

class LoaderTest : public ::testing::Test {
protected:
    // The services are registered before any test loads a screen, because loading looks up assets
    // and the GUI through the environment.
    LoaderTest() {
        environment.SetService("GUI", &displayer);
        environment.SetService("AssetLoader", &assets);
        displayer.AddListener(&recorder);
    }
    // Undoes the constructor in reverse order: the listener and the displayed components go first,
    // while the services they may use still exist.
    ~LoaderTest() override {
        displayer.RemoveListener(&recorder);
        displayer.RemoveAll();
        environment.RemoveService("AssetLoader");
        environment.RemoveService("GUI");
    }
    // Parses a GUI asset element and initialises the loader with it.
    void Init(const std::string& text, bool withTable = true) {
        ASSERT_TRUE(xml.Parse(text.data(), text.size()));
        ASSERT_NE(xml.FirstNode(), nullptr);
        loader.Initialize(*xml.FirstNode(), withTable ? &table : nullptr, &settings);
    }
    // Hands the loaded screen to the displayer, which owns it from then on, and returns it for
    // inspection; an unknown name gives null.
    Component* Show(const std::string& name) {
        std::unique_ptr<Component> screen = loader.LoadScreen(name);
        return screen ? displayer.Add(std::move(screen)) : nullptr;
    }

    NRV::Service::Environment environment;
    ComponentDisplayer displayer;
    FakeAssets assets;
    FakeSettings settings;
    FakeTable table;
    // Declared after displayer because it is built from it; members are destroyed in reverse
    // order, so the loader goes before the displayer.
    Loader loader{displayer};
    NRV::Strings::XML xml;
    GuiTest::Recorder recorder;
};

// W and H take effect rather than Width and Height. Visible is hidden by "no", "N" and "False" in
// any case, but not by "0". Edge reads hex and decimal alike. A leading space and a minus sign in
// Style give -2, stored as 0xFFFFFFFE. "#80" is read as hex.
TEST_F(LoaderTest, ComponentAttributesAreRead) {
    Init(R"(<GUIComponent>
  <Title Name="Main" Class="Screen" W="640" H="480">
    <Item Class="Button" ID="1" X="5" Y="6" W="30" H="20" Width="99" Height="99" Caption="Go!"/>
    <Item Class="Label" ID="2" Visible="no"/>
    <Item Class="Label" ID="3" Visible="N"/>
    <Item Class="Label" ID="4" Visible="False"/>
    <Item Class="Label" ID="5" Visible="0" Enabled="nO"/>
    <Item Class="Label" ID="6" Edge="0x10"/>
    <Item Class="Label" ID="7" Edge="16" Color.Window="FF00FF00"/>
    <Item Class="Label" ID="8" Flags="#80" Style=" -2" TextAlignment="0x23"/>
  </Title>
</GUIComponent>)");
    Component* screen = Show("Main");
    ASSERT_NE(screen, nullptr);
    Component* button = screen->GetComponent(1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ClassName(), "Button");
    EXPECT_EQ(button->Width(), 30);
    EXPECT_EQ(button->Height(), 20);
    EXPECT_EQ(button->X(), 5);
    EXPECT_EQ(button->GetCaption(), "Go!");
    for (int id : {2, 3, 4}) {
        EXPECT_FALSE(screen->GetComponent(id)->IsVisible()) << id;
    }
    EXPECT_TRUE(screen->GetComponent(5)->IsVisible());
    EXPECT_FALSE(screen->GetComponent(5)->IsEnabled());
    EXPECT_EQ(screen->GetComponent(6)->Edge(), 0x10u);
    EXPECT_EQ(screen->GetComponent(7)->Edge(), 0x10u);
    EXPECT_EQ(screen->GetComponent(7)->Colour(5), 0xFF00FF00u);
    EXPECT_TRUE(screen->GetComponent(7)->ColourIsExplicit(5));
    EXPECT_EQ(screen->GetComponent(8)->Flags(), 0x80u);
    EXPECT_EQ(screen->GetComponent(8)->Style(), 0xFFFFFFFEu);
    EXPECT_EQ(screen->GetComponent(8)->TextAlignment(), 0x23);
}

// Hidden and disabled are kept from the document's flags, while the deleted and focused states are
// not.
TEST_F(LoaderTest, FlagsFromADocumentCannotMarkAComponentDeletedOrFocused) {
    Init(
        R"(<GUIComponent><S Name="M" Class="Screen"><L Class="Label" ID="1" Flags="0x4F"/></S></GUIComponent>)");
    Component* label = Show("M")->GetComponent(1);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->IsDeleted());
    EXPECT_FALSE(label->HasFocus());
    EXPECT_EQ(label->Flags() & (FLAG_HIDDEN | FLAG_DISABLED), FLAG_HIDDEN | FLAG_DISABLED);
}

// Item 1 has a class that is not registered, and item 3 has no class at all; each is dropped along
// with its children, so only item 4 is left.
TEST_F(LoaderTest, UnregisteredClassesAreSkippedWithTheirChildren) {
    Init(R"(<GUIComponent>
  <S Name="Main" Class="Screen">
    <Item Class="Gadget" ID="1"><Item Class="Button" ID="2"/></Item>
    <Item ID="3"/>
    <Item Class="Button" ID="4"/>
  </S>
</GUIComponent>)");
    NRV::DebugCapture capture;
    Component* screen = Show("Main");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(capture.Contains("ComponentFromXML: Unregistered class Gadget"));
    EXPECT_EQ(screen->GetComponent(2), nullptr);
    EXPECT_EQ(screen->GetComponent(3), nullptr);
    EXPECT_NE(screen->GetComponent(4), nullptr);
    EXPECT_EQ(screen->ChildCount(), 1u);
}

// The screens here have no Name, so the lookup falls back to the caption. ID 7 comes before ID 8
// in the document, so it is the one returned.
TEST_F(LoaderTest, ScreensAreFoundByNameOrCaptionAndTheFirstMatchWins) {
    Init(R"(<GUIComponent>
  <GUIDocument>
    <Component Class="Screen" Caption="Pause" ID="7"><C Class="Button" ID="1"/></Component>
    <Component Class="Screen" Caption="Pause" ID="8"/>
  </GUIDocument>
</GUIComponent>)");
    std::unique_ptr<Component> pause = loader.LoadScreen("Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->ID(), 7);
    EXPECT_EQ(loader.LoadScreenByID(8)->ID(), 8);
    EXPECT_EQ(loader.LoadScreen("Title"), nullptr);
}

// "[FX.Volume]" in the caption is replaced by the setting's value, and the label registers for
// changes so that setting 90 updates it.
TEST_F(LoaderTest, SettingsInCaptionsAreShownAndFollowChanges) {
    settings.values["FX.Volume"] = "80";
    Init(R"(<GUIComponent>
  <S Name="Options" Class="Screen"><L Class="Label" ID="1" Caption="Effects [FX.Volume]%"/></S>
</GUIComponent>)");
    Component* screen = Show("Options");
    Component* label = screen->GetComponent(1);
    EXPECT_EQ(label->GetCaption(), "Effects 80%");
    settings.Set("FX.Volume", "90");
    EXPECT_EQ(label->GetCaption(), "Effects 90%");
    // The test only passes if deleting the label also drops its setting handler; the last Set
    // would otherwise reach freed memory.
    screen->Delete(label);
    displayer.UpdateAll(0);          // destroys it
    settings.Set("FX.Volume", "70"); // must not touch the destroyed label
}

// Expanding "[Loop]" yields "[Loop]" again, so the caption is left as written instead of being
// expanded forever.
TEST_F(LoaderTest, ASettingThatNamesItselfDoesNotLoopForever) {
    settings.values["Loop"] = "[Loop]";
    Init(R"(<GUIComponent><S Name="M" Class="Screen" Caption="x[Loop]"/></GUIComponent>)");
    Component* screen = Show("M");
    EXPECT_EQ(screen->GetCaption(), "x[Loop]");
}

TEST_F(LoaderTest, CaptionsFromTheTableFollowTheLanguage) {
    Init(
        R"(<GUIComponent><S Name="M" Class="Screen"><B Class="Button" ID="12" Flags="0x1080"/></S></GUIComponent>)");
    Component* button = Show("M")->GetComponent(12);
    EXPECT_EQ(button->GetCaption(), "en12");
    settings.Set("GUI.Language", "1");
    EXPECT_EQ(button->GetCaption(), "de12");
}

// Button 1 gets its tip text from the table by id, button 2 from literal text, and button 3's id
// of -1 suppresses a tip even though it has text.
TEST_F(LoaderTest, HotTipsAreMadeOnceWhenTheScreenIsFirstAdded) {
    Init(R"(<GUIComponent>
  <S Name="M" Class="Screen">
    <B Class="Button" ID="1" HottipID="12"/>
    <B Class="Button" ID="2" HotTipText="Place a block"/>
    <B Class="Button" ID="3" HottipID="-1" HotTipText="never"/>
  </S>
</GUIComponent>)");
    std::unique_ptr<Component> owned = loader.LoadScreen("M");
    Component* screen = owned.get();
    EXPECT_EQ(loader.HottipOf(screen->GetComponent(1)), nullptr);
    displayer.Add(std::move(owned));
    GUIHottip* byId = loader.HottipOf(screen->GetComponent(1));
    GUIHottip* byText = loader.HottipOf(screen->GetComponent(2));
    ASSERT_NE(byId, nullptr);
    ASSERT_NE(byText, nullptr);
    EXPECT_EQ(byId->GetCaption(), "en12");
    EXPECT_EQ(byText->GetCaption(), "Place a block");
    EXPECT_EQ(byId->Target(), screen->GetComponent(1));
    EXPECT_EQ(loader.HottipOf(screen->GetComponent(3)), nullptr);
    // One screen plus two tips. Removing the screen and adding it again must not make a second set
    // of tips.
    EXPECT_EQ(displayer.ChildCount(), 3u);
    displayer.Add(displayer.Remove(screen));
    EXPECT_EQ(displayer.ChildCount(), 3u);
    // Deleting a component deletes its hot tip too.
    screen->Delete(screen->GetComponent(1));
    EXPECT_TRUE(byId->IsDeleted());
}

TEST_F(LoaderTest, WithoutATableTextsSaySo) {
    Init(R"(<GUIComponent></GUIComponent>)", false);
    EXPECT_EQ(loader.Text(3), "GUILoader: No Table set");
}

// Colours and custom sections from the document root act as defaults. They are applied only when
// the screen is added to the displayer, after which the shared section (X 20) replaces the
// button's own section (X 0). A section name that does not resolve is logged, not fatal.
TEST_F(LoaderTest, DefaultColoursAndCustomSectionsApplyWhenTheScreenIsAdded) {
    Testkit::RecordedTexture texture(64, 64, 7);
    Zandrel::tImageSection mine, shared;
    mine.Texture = shared.Texture = &texture;
    mine.Width = shared.Width = 10;
    mine.Height = shared.Height = 10;
    shared.X = 20;
    Zandrel::Asset::XAssetImageSection mineAsset(mine), sharedAsset(shared);
    assets.assets[{Zandrel::Asset::AT_IMAGE_SECTION, "Mine"}] = &mineAsset;
    assets.assets[{Zandrel::Asset::AT_IMAGE_SECTION, "Shared"}] = &sharedAsset;
    Init(R"(<GUIComponent CustomSection.Button="Shared" Color.WINDOW="#FF112233">
  <S Name="M" Class="Screen">
    <B Class="Button" ID="1" CustomSection.Button="Mine" Color.Highlight="FF445566"/>
    <B Class="Button" ID="2" CustomSection.ButtonPushed="Missing"/>
  </S>
</GUIComponent>)");
    NRV::DebugCapture capture;
    std::unique_ptr<Component> owned = loader.LoadScreen("M");
    EXPECT_TRUE(capture.Contains("GUIComponent::Section Section (Missing) not found"));
    auto* button = static_cast<GUIButton*>(owned->GetComponent(1));
    ASSERT_NE(button->CustomSection(10), nullptr);
    EXPECT_EQ(button->CustomSection(10)->X, 0);
    displayer.Add(std::move(owned));
    EXPECT_EQ(button->CustomSection(10)->X, 20);
    EXPECT_EQ(button->Colour(5), 0xFF112233u);
    EXPECT_EQ(button->Colour(13), 0xFF445566u);
    EXPECT_EQ(displayer.DefaultCustomSections().at(10).X, 20);
}

// Builds 200 nested components. The loader keeps only MAX_DEPTH levels below the screen, which the
// loop counts by following the first child down.
TEST_F(LoaderTest, DeeplyNestedDocumentsAreCut) {
    std::string text = "<GUIComponent><S Name=\"M\" Class=\"Screen\">";
    for (int i = 0; i < 200; ++i) {
        text += "<C Class=\"GUI.Component\">";
    }
    for (int i = 0; i < 200; ++i) {
        text += "</C>";
    }
    text += "</S></GUIComponent>";
    Init(text);
    std::unique_ptr<Component> screen = loader.LoadScreen("M");
    ASSERT_NE(screen, nullptr);
    int depth = 0;
    for (Component* c = screen.get(); c->ChildCount() > 0; c = c->Child(0)) {
        ++depth;
    }
    EXPECT_EQ(depth, Loader::MAX_DEPTH);
}

} // namespace
