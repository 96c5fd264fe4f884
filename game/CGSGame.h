#pragma once

// The play state ("GSGame"): plays the numbered level files
// "data/level1.dat", "data/level2.dat", ... in order, starting at the first
// one the player has not solved, and moves to "GSDone" when the next file is
// missing or empty. Pushed as "GSGame( Level=<file> )" (by the level select)
// it plays that one file and goes back to "GSLevels" once it is solved.
//
// A solved level is recorded in the player's progress (blocks placed and
// logic steps from "Go!" to done) and shown for COMPLETE_SECONDS with the
// result before the next level or the select; the buttons and the mouse do
// nothing meanwhile. While soldiers still to come plus soldiers walking
// cannot reach the target any more, a line says so until "Stop".
//
// Each level starts in building: the wheel chooses a block among the kinds
// the level still allows, the left button places it (over the player's own
// blocks too, giving back their allowance), the right button takes a
// player block back. "Go!" releases the soldiers; "Stop" resets the level
// for another try. Once the level's target of soldiers has arrived the next
// file loads. There is no losing. Pause (button, P or losing the window
// focus) freezes everything; Escape and the options button push
// "GSOptions( Game=1 )", during which this state does nothing.
//
// Logic runs in the level's own 0.02 s steps from the frame time, twice as
// fast with the speed button on; the shell's fixed step is unused.
//
// Replays (CGSGameReplay.cpp): every attempt is recorded (ReplayRecorder);
// a solving one is saved in the per-user "replays" folder and, when it is
// the level's best, marked in the progress. Pushed as "GSGame( Level=<file>,
// Watch=1 )" the state plays the level's best replay instead: clicks on the
// level do nothing, button 200 reads "Stop" and leaves for the select, speed
// and pause work. After SHOW_ME_AFTER attempts at a campaign level that did
// not solve it (Stop, or leaving while the soldiers march), button 204
// "Show me" plays the level's shipped solution the same way, without
// marking the level solved; its "Stop" gives the level back to build.
// A replay made on another version of the level plays with a note.
//
// Everything the state needs from the running game goes through a Host:
// level files, sounds, music, fonts, GUI documents, block drawing and the
// input service. The default host asks TM::Tinmarch::Instance() (and the
// service registry for "Input"); every piece may be missing, so the state
// also works headless, without renderer, sound, input or GUI. Handlers are
// bound to this object on the screen's components: the screen must not
// outlive the state's use of it (the state manager deletes it on removal).

#include "framework/GUIGameState.h"
#include "game/BlockCatalogue.h"
#include "game/GameTexts.h"
#include "game/Level.h"
#include "game/PlayCursor.h"
#include "game/PlayerPlacing.h"
#include "game/Progress.h"
#include "game/Replay.h"
#include "game/ReplayRecorder.h"
#include "game/ReplayStore.h"
#include "util/ByteBuffer.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Zandrel {
class XFont;
class XInput;
class XRenderer;
} // namespace Zandrel

namespace GUI {
class Component;
struct OutputEvent;
} // namespace GUI

namespace TM {

class IGameAssets;
class PadInput;

class CGSGame : public NRV::Gamebase::GUIGameState<Zandrel::XRenderer> {
public:
    // Input key codes the state polls.
    static constexpr int KEY_ESCAPE = 1;
    static constexpr int KEY_P = 25;
    static constexpr int KEY_N = 49;
    static constexpr int KEY_LEFT_BUTTON = 216;
    static constexpr int KEY_RIGHT_BUTTON = 217;
    // Play without a mouse: the cell cursor, block choice, placing, taking
    // back and "Go!"/"Stop".
    static constexpr int KEY_BACKSPACE = 14;
    static constexpr int KEY_Q = 16;
    static constexpr int KEY_E = 18;
    static constexpr int KEY_G = 34;
    static constexpr int KEY_SPACE = 57;
    static constexpr int KEY_UP = 200;
    static constexpr int KEY_PAGE_UP = 201;
    static constexpr int KEY_LEFT = 203;
    static constexpr int KEY_RIGHT = 205;
    static constexpr int KEY_DOWN = 208;
    static constexpr int KEY_PAGE_DOWN = 209;
    static constexpr int KEY_DELETE = 211;

    // Component IDs of the "Game" and "Pause" documents.
    static constexpr std::int32_t ID_GO = 200;
    static constexpr std::int32_t ID_SPEED = 201;
    static constexpr std::int32_t ID_OPTIONS = 202;
    static constexpr std::int32_t ID_PAUSE = 203;
    static constexpr std::int32_t ID_SHOW_ME = 204;
    static constexpr std::int32_t ID_CONTINUE = 300;
    static constexpr std::int32_t ID_PAUSE_ROOT = 301;
    // Attempts at a campaign level that did not solve it before "Show me".
    static constexpr int SHOW_ME_AFTER = 3;
    // Hot tip texts of the speed button: what a push does next.
    static constexpr std::int32_t TEXT_TIP_FAST = 721;
    static constexpr std::int32_t TEXT_TIP_NORMAL = 724;

    static constexpr std::uint32_t BLOCK_COLOR = PlayerPlacing::BLOCK_COLOR;
    // Seconds the level's title and description stay after a load.
    static constexpr float MESSAGE_SECONDS = 5.0f;
    // Seconds the "Level complete" moment lasts.
    static constexpr float COMPLETE_SECONDS = 1.5f;
    // The translucent backing under those texts and its margin around them.
    static constexpr std::uint32_t MESSAGE_BACKING = 0xB0200F05u;
    static constexpr int MESSAGE_MARGIN = 10;

    // The running game's services. Every operation copes with their
    // absence: no bytes, no sound, null font, null screen, no input.
    class Host {
    public:
        virtual ~Host() = default;
        // The process-wide host over TM::Tinmarch::Instance().
        static Host& Default();

        // The whole file; empty when it is missing.
        virtual NRV::IO::ByteBuffer LoadLevelFile(const std::string& name);
        virtual IGameAssets* LevelAssets();
        virtual void PlaySound(const std::string& name);
        virtual void PlayMusic(const std::string& name);
        virtual Zandrel::XFont* Font(const std::string& name);
        virtual std::unique_ptr<GUI::Component> LoadScreen(const std::string& name);
        // The service "Input", else the application's input object.
        virtual Zandrel::XInput* Input();
        virtual void DrawBlock(Zandrel::XRenderer& renderer, float x, float y, const BlockDef& def);
        virtual void DrawBlockIcon(Zandrel::XRenderer& renderer, float x, float y,
                                   const BlockDef& def, std::uint32_t colour);
        // The game controller, or null.
        virtual PadInput* Pad();
        // Strengths 0..65535 of the low and high motors, milliseconds.
        virtual void Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds);
        // The player's progress, or null; SaveProgress writes it if changed.
        virtual Progress* PlayerProgress();
        virtual void SaveProgress();
        virtual std::string Text(const GameText& text);
        // The hot tip made for the component shows the GUI text of that id
        // (nothing happens when the component has no tip).
        virtual void SetHottipText(const GUI::Component& component, std::int32_t textId);
        // The game's version, as "tinmarch --version" prints it.
        virtual std::string GameVersion();
        // The player's replays; a store without folder when there is none.
        virtual ReplayStore Replays();
        // Seconds since the epoch, for the names of saved replays.
        virtual std::time_t Now();

        // Attempts at a level file that did not solve it, in this run of
        // the program.
        int FailedAttempts(const std::string& file) const;
        void CountFailedAttempt(const std::string& file);

    private:
        std::map<std::string, int> failedAttempts_;
    };

    // The host is used, not owned, and must outlive the state.
    explicit CGSGame(Host& host = Host::Default());
    CGSGame(const CGSGame&) = default;
    CGSGame& operator=(const CGSGame&) = delete;
    ~CGSGame() override;

    std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> Clone() const override;
    void Init() override;
    // Leaving while the soldiers march counts as an attempt that failed.
    void Exit() override;
    void Display(Zandrel::XRenderer& renderer) override;
    void Update(float seconds) override;
    void UpdateFixed() override {}
    void OnAppDeactivated() override;

    // GUI handlers, bound on entry to the buttons and the screen.
    void OnGoStop(const GUI::OutputEvent& event);
    void OnSpeed(const GUI::OutputEvent& event);
    void OnOptions(const GUI::OutputEvent& event);
    void OnPauseToggle(const GUI::OutputEvent& event);
    void OnMouseMoved(const GUI::OutputEvent& event);
    void OnMouseOffLevel(const GUI::OutputEvent& event);
    void OnMouseWheel(const GUI::OutputEvent& event);
    void OnShowMe(const GUI::OutputEvent& event);

    const Level& CurrentLevel() const { return level_; }
    // 0 for a level that is not part of the campaign.
    std::int32_t LevelNumber() const { return levelNumber_; }
    const std::string& LevelFile() const { return levelFile_; }
    // Seconds left of the "Level complete" moment; 0 outside it.
    float CompleteTime() const { return completeTime_; }
    const LevelResult& Result() const { return result_; }
    bool NewBest() const { return newBest_; }
    // Whether the "not enough soldiers" line shows.
    bool TargetLost() const { return targetLost_; }
    bool Running() const { return running_; }
    bool Fast() const { return fast_; }
    bool Paused() const { return paused_; }
    float MessageTime() const { return messageTime_; }
    const BlockDef& CurrentBlock() const { return currentBlock_; }
    std::int32_t CurrentVariant() const { return currentVariant_; }
    std::uint32_t Allowance(std::int32_t kind) const;
    Point MouseWorld() const { return mouseWorld_; }
    const PlayCursor& Cursor() const { return cursor_; }

    // Replays.
    const ReplayRecorder& Recorder() const { return recorder_; }
    // The name of the replay saved for the last solve; "" when none was.
    const std::string& SavedReplay() const { return savedReplay_; }
    bool Watching() const { return watching_; }
    // Whether the watched replay was made on another version of the level.
    bool WatchedLevelChanged() const { return watchChanged_; }
    bool ShowMeOffered() const;

    // The text drawn for a block kind in building; "" for kinds without one.
    static const char* BlockDescription(std::int32_t kind);

protected:
    // Where the state goes when its one chosen level is done, skipped or
    // missing: the level select. A test-play goes back to the editor.
    virtual void BackToSelect();
    // Escape: the options over the game.
    virtual void OnEscape();

private:
    void MoveBackdrop(GUI::Component& document);
    void LoadCurrentLevel();
    void SelectFirstBlock();
    void SelectNextKind();
    void SelectBlock(std::int32_t kind, std::int32_t variant);
    void NextLevel();
    int ContinueNumber();
    void BeginComplete();
    void EndComplete();
    std::uint32_t BlocksPlaced() const;
    void EnableRunButtons(bool enable);
    void StepWheel(int direction);
    void ClickLeft();
    void ClickRight();
    // The keys of play without a mouse (CGSGameKeys.cpp): the cursor and
    // the block choice at any time, "Go!"/"Stop"; placing and taking back
    // only in building.
    void CursorKeys(Zandrel::XInput* input, float seconds);
    bool PlaceKeys(Zandrel::XInput* input);
    void ChooseBlock(int direction);
    // The preview point and whether it may place follow the cursor or the
    // mouse, whichever leads.
    void FollowCursor();
    // The controller in play: cursor, block choice, Go/Stop and the
    // trigger's double speed at any time; placing and taking back only in
    // building.
    void PadCursor(PadInput& pad, float seconds);
    void PadPlace(PadInput& pad);
    void DrawCursor(Zandrel::XRenderer& renderer);
    void DrawCursorHint(Zandrel::XRenderer& renderer);
    // What a controller feels: a soft pulse for a soldier home, a strong
    // one for a splash (counted by the splashes in the level).
    struct LevelMoments {
        std::uint32_t arrived = 0;
        std::size_t splashes = 0;
    };
    LevelMoments Moments() const;
    void RumbleFor(const LevelMoments& before);
    Point CellUnderMouse() const;
    void SetCaption(std::int32_t id, const std::string& caption);
    void StopFast();
    bool IsOnTop() const;
    bool AnyAllowance() const;
    // The speed button's caption and tip follow fast_.
    void ShowSpeed();

    // Replays (CGSGameReplay.cpp).
    void BeginRecording();
    void SaveReplay();
    // Runs the marching level by the frame time, one logic step at a time.
    void RunLevel(float seconds);
    void CountFailedAttempt();
    void ShowShowMe();
    bool StartWatching(Replay replay, bool toSelect);
    void WatchBuilding(float seconds);
    // Plays the watched replay's actions due at its clock; false when one
    // could not happen (watching then goes on without the rest).
    bool PlayDueActions();
    void StopWatching();
    void DrawWatching(Zandrel::XRenderer& renderer);

    void DrawMessages(Zandrel::XRenderer& renderer);
    void DrawCounter(Zandrel::XRenderer& renderer);
    void DrawInventory(Zandrel::XRenderer& renderer);
    void DrawPause(Zandrel::XRenderer& renderer);
    void DrawComplete(Zandrel::XRenderer& renderer);
    void DrawTargetLost(Zandrel::XRenderer& renderer);

    Host* host_;
    Level level_;
    std::int32_t levelNumber_ = 1;
    std::string levelFile_;
    std::uint64_t levelHash_ = 0;
    // Played from the level select: one file, then back there.
    bool fromSelect_ = false;
    float completeTime_ = 0.0f;
    LevelResult result_;
    std::optional<LevelResult> previousBest_;
    bool newBest_ = false;
    bool targetLost_ = false;
    bool running_ = false;
    BlockDef currentBlock_;
    std::int32_t currentVariant_ = 0;
    std::uint32_t allowance_[BLOCK_KIND_COUNT] = {};
    Point mouseWorld_;
    // False while the mouse is over one of the state's buttons: the world
    // point is then the last one the mouse crossed, and a click on a button
    // must not also place or take back a block there.
    bool mouseOverLevel_ = true;
    PlayCursor cursor_;
    // Arrow keys: left, right, up, down.
    HeldRepeat arrows_[4];
    bool triggerHeld_ = false;
    std::uint32_t blockColor_ = BLOCK_COLOR;
    bool fast_ = false;
    float messageTime_ = 0.0f;
    bool paused_ = false;

    ReplayRecorder recorder_;
    std::string savedReplay_;
    Replay watched_;
    bool watching_ = false;
    // Watching from the select: "Stop" goes back there.
    bool watchToSelect_ = false;
    bool watchChanged_ = false;
    bool watchSolved_ = false;
    std::size_t watchNext_ = 0;
    std::uint32_t watchStep_ = 0;
    float watchTime_ = 0.0f;
};

} // namespace TM
