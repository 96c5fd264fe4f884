#pragma once

// The editor's test fixture, shared by the test files of its parts.

#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "game/CGSEdit.h"
#include "game/Tinmarch.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIEdit.h"
#include "tests/game/FakeGameAssets.h"
#include "tests/testkit/FakeInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace TM::Testing {

// The game's own files in the source tree.
inline const std::string DATA = TINMARCH_DATA_DIR;

inline constexpr int LEFT = 1;
inline constexpr int RIGHT = 2;

// A headless game application with its per-user folder in a fresh temporary
// folder, the GUI documents from the game's asset project, a fake input
// service, and an editor entered on level "1", which the fixture has made an
// empty 20 x 15 level.
class CGSEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        project = new Zandrel::Asset::XAssetLoader();
        ASSERT_TRUE(project->LoadProject(DATA + "/Tinmarch.assetproject"));
    }
    static void TearDownTestSuite() {
        delete project;
        project = nullptr;
    }

    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() /
                ("cgsedit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
        app_ = std::make_unique<Tinmarch>();
        NRV::Service::Environment::Instance().SetService("Input", &input_);

        const NRV::Strings::XMLElement* group =
            project->AssetElement(Zandrel::Asset::AT_GUI_COMPONENT, -1);
        ASSERT_NE(group, nullptr);
        // What the shell does when it opens its window.
        app_->GuiLoader().Initialize(*group, nullptr, nullptr);

        Level empty;
        Tile emptyTile;
        emptyTile.TileType = TILE_EMPTY;
        empty.SetDefaultTile(emptyTile);
        empty.Init(20, 15);
        ASSERT_TRUE(app_->Levels().Save("data/level1.dat", empty.Save()));

        editor_.Init();
        ASSERT_NE(editor_.Root(), nullptr);
        editor_.EditedLevel().SetAssets(&assets_);
    }

    void TearDown() override {
        NRV::Service::Environment::Instance().RemoveService("Input");
        app_.reset();
        ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(home_);
    }

    GUI::Component* Field(std::int32_t id) const {
        GUI::Component* field = editor_.Root()->GetComponent(id);
        EXPECT_NE(field, nullptr) << id;
        return field;
    }
    std::string Text(std::int32_t id) const { return Field(id)->GetCaption(); }

    // Replaces a field's text the way a player does: select everything,
    // delete, type.
    void Type(std::int32_t id, const std::string& text) {
        auto* edit = dynamic_cast<GUI::GUIEdit*>(Field(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->SetSelection(-1, -1, -1, -1);
        GUI::ComponentEvent del;
        del.Type = GUI::CET_KEY_DOWN;
        del.Key = GUI::KEY_DELETE;
        edit->ProcessEvent(del);
        for (char c : text) {
            GUI::ComponentEvent e;
            e.Type = GUI::CET_CHAR;
            e.Key = std::uint16_t(static_cast<unsigned char>(c));
            edit->ProcessEvent(e);
        }
        ASSERT_EQ(edit->GetCaption(), text) << id;
    }
    // Enter on a button clicks it.
    void Push(std::int32_t id) {
        GUI::ComponentEvent e;
        e.Type = GUI::CET_KEY_DOWN;
        e.Key = GUI::KEY_ENTER;
        Field(id)->ProcessEvent(e);
    }
    void Mouse(int x, int y, int buttons) {
        GUI::ComponentEvent e;
        e.Type = GUI::CET_MOUSE_UPDATE;
        e.X = x;
        e.Y = y;
        e.Buttons = buttons;
        editor_.Root()->ProcessEvent(e);
    }
    // A click at a window point: move there, press, release.
    void Click(int x, int y, int button) {
        Mouse(x, y, 0);
        Mouse(x, y, button);
        Mouse(x, y, 0);
    }
    void Wheel(int value) {
        GUI::ComponentEvent e;
        e.Type = GUI::CET_MOUSE_WHEEL;
        e.X = 300;
        e.Y = 200;
        e.Value = value;
        editor_.Root()->ProcessEvent(e);
    }
    void Press(int key) {
        input_.pressed.insert(key);
        editor_.Update(0.0f);
    }
    void SelectKind(int index) {
        auto* kinds = dynamic_cast<GUI::GUIComboBox*>(Field(CGSEdit::ID_ALLOWANCE_KIND));
        ASSERT_NE(kinds, nullptr);
        kinds->Select(index);
    }

    Level& EditedLevel() { return editor_.EditedLevel(); }
    const Tile& At(int x, int y) { return EditedLevel().GetTile(x, y); }
    std::filesystem::path UserFile(const std::string& name) const {
        return home_ / "NRV Games" / "Tinmarch" / "data" / name;
    }

    static inline Zandrel::Asset::XAssetLoader* project = nullptr;
    std::filesystem::path home_;
    std::unique_ptr<Tinmarch> app_;
    Testkit::FakeInput input_;
    Testing::FakeGameAssets assets_;
    CGSEdit editor_;
};

} // namespace TM::Testing
