/*
 * Application shell. The constructor registers the states, sets the project and the per-user level
 * folders, and picks a default display mode. OnInit starts the plugins and the renderer, loads
 * progress, reads display modes, caches the tile sections, listens for GUI events and pushes the
 * title state. Update drives music and the gamepad, and ProcessEvent forwards GUI events to the
 * states. Asset lookups go through Accessors and give empty values when it finds none. Translate
 * reaches the shell through the global instance.
 */
#include "game/Tinmarch.h"

#include "assets/AppPath.h"
#include "core/Environment.h"
#include "framework/FrameworkAssets.h"
#include "game/DisplayModes.h"
#include "game/GameStates.h"
#include "game/GameTexts.h"
#include "gui/Component.h"
#include "platform/DebugOutput.h"
#include "plugins/XRenderer.h"
#include "plugins/XSound.h"

namespace TM {

namespace {

// Set by the constructor; the destructor clears it only if it still points at that object.
Tinmarch* instance = nullptr;

constexpr std::uint32_t LIGHT_COLOUR = 0xFF808080u;
constexpr float CELL = 32.0f;
constexpr float ICON_CELL = 16.0f;

Zandrel::Asset::tAnimationPos ToFramework(const AnimationPosition& position) {
    return {position.AnimationId, position.Frame, position.Time};
}

AnimationPosition FromFramework(const Zandrel::Asset::tAnimationPos& position) {
    return {position.AnimationId, position.Frame, position.Time};
}

// Besides skipping undrawn cells, the range check keeps the index into tileSections_ inside the
// array.
bool IsDrawnTile(const Tile& tile) {
    return tile.TileType != TILE_NEVER_WRITTEN && tile.TileType != TILE_EMPTY &&
           tile.TileType < TILE_TYPE_COUNT;
}

} // namespace

// Only mouse-enter events raised by a Button component count, so other components entered make no
// sound.
bool IsButtonEntered(const GUI::OutputEvent& event) {
    return event.Type == GUI::OET_MOUSE_ENTERED && event.Raiser &&
           event.Raiser->ClassName() == "Button";
}

// levels_ starts with an empty user folder and is rebuilt after SetProject, so the user folder
// comes from UserDataPath once the project and settings folder are known.
Tinmarch::Tinmarch() : levels_("", Zandrel::Asset::AppPath("%s", "")) {
    instance = this;
    RegisterGameStates();
    SetProject(PROJECT_FILE, SETTINGS_FOLDER);
    levels_ = LevelFiles(UserDataPath(""), Zandrel::Asset::AppPath("%s", ""));
    // Default mode: 640 x 480 in a window.
    NRV::DisplaySettings& display = DisplayMode();
    display.Width = 640;
    display.Height = 480;
    display.Format = 4;
    display.Fullscreen = false;
}

Tinmarch::~Tinmarch() {
    Displayer().RemoveListener(this);
    if (instance == this) {
        instance = nullptr;
    }
}

Tinmarch* Tinmarch::Instance() {
    return instance;
}

bool Tinmarch::OnInit() {
    DeferAudio();
    if (!InitPlugins()) {
        // Both plugin failure and a missing renderer show the startup error and make OnInit fail.
        ShowStartupError();
        return false;
    }
    Zandrel::XRenderer* renderer = Renderer();
    if (!renderer) {
        ShowStartupError();
        return false;
    }
    renderer->SetState(22, 26);
    renderer->SetState(23, 26);
    renderer->SetState(24, 26);
    renderer->SetState(21, LIGHT_COLOUR);
    Zandrel::tLight light{};
    light.Color = LIGHT_COLOUR;
    renderer->SetLight(light);

    // Progress is loaded only when there is a user folder; see ProgressPath.
    if (const std::string path = ProgressPath(); !path.empty()) {
        progress_.LoadFile(path);
    }

    displayModes_ = ReadDisplayModes(*renderer);
    // Runs after the plugins are up, since each section is looked up through the asset accessors.
    LoadTileSections();
    // Only this object listens: it passes every event on to the states, so
    // a state sees each event once.
    Displayer().AddListener(this);
    // Made by name like every other state, so a missing title state is only
    // the manager's warning.
    PostStateEvent("App.PushState", "GSMenu");
    return true;
}

void Tinmarch::OnAudioStarted() {
    music_.Resume(Framework::Music(), MusicVolume());
    PlaySound("Rotate");
}

void Tinmarch::OnExit() {
    StateManager().PopAll();
    SaveProgress();
}

void Tinmarch::SaveProgress() {
    if (const std::string path = ProgressPath(); !path.empty()) {
        progress_.SaveFile(path);
    }
}

std::string Tinmarch::ProgressPath() {
    // No user folder means no progress path, so progress is neither loaded nor saved.
    return levels_.UserFolder().empty() ? std::string() : UserDataPath(Progress::FILE_NAME);
}

std::string Tinmarch::Text(std::int32_t id, const char* fallback) {
    // Without a GUI service the loader is not asked, and the fallback text is used.
    if (NRV::Service::Environment::Instance().GetService("GUI") != nullptr) {
        std::string text = GuiLoader().Text(id);
        // The loader's word for a missing table is no text for a player.
        if (!text.empty() && !text.starts_with("GUILoader:")) {
            return text;
        }
    }
    return fallback;
}

void Tinmarch::Update(float elapsed) {
    music_.Update(Framework::Music(), elapsed, MusicVolume());
    // After the states' Update: the play state has claimed it or not.
    pad_.EnableRumble(RumbleOn());
    pad_.Poll(elapsed);
}

bool Tinmarch::ProcessEvent(const GUI::OutputEvent& event) {
    if (IsButtonEntered(event)) {
        PlaySound("Button");
    }
    StateManager().ProcessEvent(event);
    return false;
}

void Tinmarch::PlayMusic(const std::string& name) {
    music_.Play(Framework::Music(), "sounds/" + name);
}

void Tinmarch::DrawBlock(Zandrel::XRenderer& renderer, float x, float y, const BlockDef& def) {
    // A block is 2 x 2 cells; cell (dx, dy) is a 32-pixel quad at (x + 32 * dx, y + 32 * dy), so
    // cell (1, 0) starts at (x + 32, y). Each quad is tinted with the block's colour.
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            const TM::Tile& tile = def.Cell(dx, dy);
            if (!IsDrawnTile(tile)) {
                continue;
            }
            Zandrel::Vector3 p{x + CELL * float(dx), y + CELL * float(dy), 0};
            renderer.DrawQuad(p, p + Zandrel::Vector3{CELL, 0, 0}, p + Zandrel::Vector3{0, CELL, 0},
                              p + Zandrel::Vector3{CELL, CELL, 0}, tileSections_[tile.TileType],
                              def.Color);
        }
    }
}

// Same 2 x 2 layout at 16 pixels a cell, tinted with the caller's colour instead of the block's.
void Tinmarch::DrawBlockIcon(Zandrel::XRenderer& renderer, float x, float y, const BlockDef& def,
                             std::uint32_t colour) {
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            const TM::Tile& tile = def.Cell(dx, dy);
            if (IsDrawnTile(tile)) {
                renderer.DrawSection(x + ICON_CELL * float(dx), y + ICON_CELL * float(dy),
                                     tileSections_[tile.TileType], colour, ICON_CELL, ICON_CELL, 0);
            }
        }
    }
}

NRV::Gamebase::FrameworkAssets* Tinmarch::Accessors(const char* operation) {
    // The shell carries the accessors once its asset part is in; until then
    // the cross-cast finds none.
    auto* accessors = dynamic_cast<NRV::Gamebase::FrameworkAssets*>(this);
    if (!accessors) {
        // With no accessors, every call prints this message with its own operation name and then
        // returns null.
        NRV::DebugPrint("Tinmarch::%s No asset accessors", operation);
    }
    return accessors;
}

void Tinmarch::LoadTileSections() {
    for (std::uint32_t type = 0; type < TILE_TYPE_COUNT; ++type) {
        const char* name = TileSectionName(type);
        // A type with no section name gets an empty section, so TileSection never returns stale
        // data for it.
        tileSections_[type] = name ? Section(name) : Zandrel::tImageSection{};
    }
}

void Tinmarch::PlaySound(const std::string& name) {
    auto* accessors = Accessors("PlaySound");
    // Needs both the accessors and a sound plugin; without either, the sound is skipped without a
    // message from here.
    if (accessors && Framework::Sound()) {
        Framework::Sound()->Play(accessors->Sound(name), 0);
    }
}

std::string Tinmarch::ParameterList(const std::string& list, const std::string& key) {
    auto* accessors = Accessors("ParameterList");
    return accessors ? accessors->ParameterList(list, key) : std::string();
}

AnimationPosition Tinmarch::AnimationStart(const std::string& name) {
    auto* accessors = Accessors("AnimationStart");
    return accessors ? FromFramework(accessors->AnimationPos(name)) : AnimationPosition{};
}

void Tinmarch::AdvanceAnimation(AnimationPosition& position, float milliseconds) {
    if (auto* accessors = Accessors("AdvanceAnimation")) {
        // Converted to the framework form, advanced, and copied back; without accessors the
        // position stays unchanged.
        Zandrel::Asset::tAnimationPos framework = ToFramework(position);
        accessors->AdvanceAnimationPos(framework, milliseconds);
        position = FromFramework(framework);
    }
}

Zandrel::tImageSection Tinmarch::TileSection(std::uint32_t type) {
    // A type outside the table gives an empty section instead of reading past the array.
    return type < TILE_TYPE_COUNT ? tileSections_[type] : Zandrel::tImageSection{};
}

Zandrel::tImageSection Tinmarch::Section(const std::string& name) {
    auto* accessors = Accessors("Section");
    return accessors ? accessors->Section(name) : Zandrel::tImageSection{};
}

Zandrel::tImageSection Tinmarch::AnimationSection(const AnimationPosition& position) {
    auto* accessors = Accessors("AnimationSection");
    return accessors ? accessors->AnimationSection(ToFramework(position))
                     : Zandrel::tImageSection{};
}

} // namespace TM

namespace TM {

std::string Translate(const GameText& text) {
    Tinmarch* app = Tinmarch::Instance();
    // Before the shell exists, or after it is gone, the English text is used.
    return app != nullptr ? app->Text(text.Id, text.English) : std::string(text.English);
}

} // namespace TM
