#pragma once

// The running game's services as the play state sees them, for its tests:
// level files in memory, fake level assets, a font of predictable glyphs,
// the player's progress and an unplugged controller (inert until a test
// polls it). Sounds, music, drawn blocks, hot tips, saves, rumbles and the
// controller's menu keys are recorded. "Game" gives a screen with the five
// play buttons ("Show me" hidden), "Pause" the pause box. Replays go
// nowhere until UseReplayFolder() names a folder of the test's own, which
// the host removes again. Input is not the host's: tests register theirs
// as the service "Input".

#include "FakeGameAssets.h"
#include "LevelText.h"
#include "game/CGSGame.h"
#include "game/PadInput.h"
#include "gui/GUIButton.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TM::Testing {

class FakeGameHost : public CGSGame::Host {
public:
    ~FakeGameHost() override {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    NRV::IO::ByteBuffer LoadLevelFile(const std::string& name) override {
        auto it = files.find(name);
        return it == files.end() ? NRV::IO::ByteBuffer() : it->second;
    }
    IGameAssets* LevelAssets() override { return &assets; }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void PlayMusic(const std::string& name) override { music.push_back(name); }
    Zandrel::XFont* Font(const std::string&) override { return &font; }
    std::unique_ptr<GUI::Component> LoadScreen(const std::string& name) override {
        if (name == "Game") {
            auto game = std::make_unique<GUI::Component>(0, 0, 640, 480);
            for (std::int32_t id : {CGSGame::ID_GO, CGSGame::ID_SPEED, CGSGame::ID_OPTIONS,
                                    CGSGame::ID_PAUSE, CGSGame::ID_SHOW_ME}) {
                game->Add(std::make_unique<GUI::GUIButton>(600, (id - 200) * 20, 40, 20, "", id));
            }
            game->GetComponent(CGSGame::ID_GO)->SetCaption("Go!");
            game->GetComponent(CGSGame::ID_SPEED)->SetCaption(">>");
            game->GetComponent(CGSGame::ID_SHOW_ME)->SetVisible(false);
            return game;
        }
        if (name == "Pause") {
            auto pause = std::make_unique<GUI::Component>(0, 0, 640, 480, CGSGame::ID_PAUSE_ROOT);
            pause->Add(
                std::make_unique<GUI::GUIButton>(250, 268, 140, 34, "", CGSGame::ID_CONTINUE));
            return pause;
        }
        return nullptr;
    }
    void DrawBlock(Zandrel::XRenderer&, float x, float y, const BlockDef& def) override {
        blocks.push_back({x, y, def.Kind, def.Color});
    }
    void DrawBlockIcon(Zandrel::XRenderer&, float x, float y, const BlockDef& def,
                       std::uint32_t colour) override {
        icons.push_back({x, y, def.Kind, colour});
    }
    PadInput* Pad() override { return &pad; }
    void Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t) override {
        rumbles.push_back(low > 0x8000 ? "strong" : "soft");
        EXPECT_GT(high, 0u);
    }
    Progress* PlayerProgress() override { return &progress; }
    void SaveProgress() override { ++saves; }
    std::string Text(const GameText& text) override { return text.English; }
    void SetHottipText(const GUI::Component& component, std::int32_t textId) override {
        tips[component.ID()] = textId;
    }
    std::string GameVersion() override { return "9.9.9"; }
    ReplayStore Replays() override { return ReplayStore(folder.string()); }
    std::time_t Now() override { return 1'800'000'000; }

    void Add(const std::string& file, const LevelText& text) {
        Level level;
        BuildLevel(level, text, &assets);
        files[file] = level.Save();
    }
    // The campaign's level file of that number.
    void AddLevel(int number, const LevelText& text) {
        Add("data/level" + std::to_string(number) + ".dat", text);
    }
    std::uint64_t Hash(const std::string& file) { return Progress::HashLevel(files[file]); }
    // A fresh replays folder named after the running test.
    void UseReplayFolder() {
        folder = std::filesystem::temp_directory_path() /
                 ("tinmarch-play-replays-" + std::to_string(::getpid()) + "-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
    }

    struct Drawn {
        float X;
        float Y;
        std::int32_t Kind;
        std::uint32_t Colour;
        bool operator==(const Drawn&) const = default;
    };

    std::map<std::string, NRV::IO::ByteBuffer> files;
    FakeGameAssets assets;
    Testkit::RecordedFont font;
    Progress progress;
    int saves = 0;
    // Empty: no replays folder.
    std::filesystem::path folder;
    std::vector<std::string> sounds;
    std::vector<std::string> music;
    std::vector<Drawn> blocks;
    std::vector<Drawn> icons;
    // Component id to the text id its hot tip was last given.
    std::map<std::int32_t, std::int32_t> tips;
    std::vector<std::string> menuKeys;
    std::vector<std::string> rumbles;
    PadInput pad{[this](const char* key) { menuKeys.push_back(key); }};
};

} // namespace TM::Testing
