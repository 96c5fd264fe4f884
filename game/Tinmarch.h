#pragma once

// The game's application object: the shell with the game's shared tables
// (block catalogue, the section of every tile type, display modes), music
// with cross-fading, the interface sound of buttons, and the assets the
// levels ask for (sounds, value lists, animations, sections) answered
// through the framework's accessors. One instance lives for the whole
// program (game/main.cpp); the game states reach it through Instance().
//
// Construction names the asset project "Tinmarch.assetproject" and the
// settings folder "NRV Games\Tinmarch" and loads the project; the display
// defaults are 640 x 480, 16 bits, windowed. OnInit loads the plug-ins
// (showing the start-up message box when one is missing), sets the
// renderer's states and light, reads the display modes and the tile
// sections, listens to the GUI's output events and posts "App.PushState"
// with the title state "GSMenu". The sound and music plug-ins come after
// the title's first picture, so that it does not wait for them; then the
// title music starts where its fade stands and "Rotate" plays once.
//
// Asset accessors: the levels' seam (IGameAssets) goes through the
// framework's FrameworkAssets part of this object; while the shell offers
// none, every value is empty and every section blank, with a debug message.

#include "core/EventListener.h"
#include "framework/CXFrameApp.h"
#include "game/BlockCatalogue.h"
#include "game/GameAssets.h"
#include "game/LevelFiles.h"
#include "game/MusicFader.h"
#include "game/PadInput.h"
#include "game/Progress.h"
#include "game/Tile.h"
#include "gui/Events.h"
#include "plugins/RenderTypes.h"

#include <array>
#include <string>
#include <vector>

namespace NRV::Gamebase {
class FrameworkAssets;
}

namespace TM {

struct BlockDef;

// Whether an output event is the mouse entering a component made under the
// GUI class name "Button": the one event that plays the "Button" sound.
bool IsButtonEntered(const GUI::OutputEvent& event);

class Tinmarch : public NRV::Gamebase::CXFrameApp,
                 public NRV::EventListener<GUI::OutputEvent>,
                 public IGameAssets {
public:
    static constexpr const char* PROJECT_FILE = "Tinmarch.assetproject";
    static constexpr const char* SETTINGS_FOLDER = "NRV Games\\Tinmarch";

    Tinmarch();
    ~Tinmarch() override;

    // The one application object, or null outside its lifetime.
    static Tinmarch* Instance();

    bool OnInit() override;
    void OnExit() override;
    void OnAudioStarted() override;
    void Update(float elapsed) override;

    using NRV::Gamebase::CXFrameApp::ProcessEvent;
    // Plays "Button" when the mouse enters a button, then passes the event on
    // to the current state; never handles the event.
    bool ProcessEvent(const GUI::OutputEvent& event) override;

    // Changes the music to "sounds/<name>", cross-faded.
    void PlayMusic(const std::string& name);

    // A block's pattern cells as textured 32 x 32 quads in world space with
    // their top-left corner at (x, y), tinted with def.Color.
    void DrawBlock(Zandrel::XRenderer& renderer, float x, float y, const BlockDef& def);
    // The same at 16 x 16 window pixels, tinted with colour.
    void DrawBlockIcon(Zandrel::XRenderer& renderer, float x, float y, const BlockDef& def,
                       std::uint32_t colour);

    const BlockCatalogue& Blocks() const { return blocks_; }
    // The level files: the per-user folder first, then the program's.
    const LevelFiles& Levels() const { return levels_; }
    const std::vector<Zandrel::tDisplayMode>& DisplayModes() const { return displayModes_; }
    const std::array<Zandrel::tImageSection, TILE_TYPE_COUNT>& TileSections() const {
        return tileSections_;
    }
    const MusicFader& Fader() const { return music_; }
    // The game controller, read once per frame.
    PadInput& Pad() { return pad_; }

    // The player's progress, read from the per-user folder in OnInit.
    Progress& PlayerProgress() { return progress_; }
    // Writes the progress beside the configuration file when it changed.
    void SaveProgress();
    // "<per-user folder>/progress.dat"; empty without a per-user folder.
    std::string ProgressPath();
    // A text of the GUI's text table in the player's language; the
    // fallback while the table has none.
    std::string Text(std::int32_t id, const char* fallback);

    // IGameAssets.
    void PlaySound(const std::string& name) override;
    std::string ParameterList(const std::string& list, const std::string& key) override;
    AnimationPosition AnimationStart(const std::string& name) override;
    void AdvanceAnimation(AnimationPosition& position, float milliseconds) override;
    Zandrel::tImageSection TileSection(std::uint32_t type) override;
    Zandrel::tImageSection Section(const std::string& name) override;
    Zandrel::tImageSection AnimationSection(const AnimationPosition& position) override;

private:
    NRV::Gamebase::FrameworkAssets* Accessors(const char* operation);
    void LoadTileSections();

    const BlockCatalogue& blocks_ = BlockCatalogue::Standard();
    std::vector<Zandrel::tDisplayMode> displayModes_;
    std::array<Zandrel::tImageSection, TILE_TYPE_COUNT> tileSections_{};
    MusicFader music_;
    LevelFiles levels_;
    Progress progress_;
    PadInput pad_;
};

} // namespace TM
