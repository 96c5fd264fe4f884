/*
 * Runs the play state. Init binds the GUI handlers, chooses between one file from the level select
 * and the campaign, loads it, and may start watching a saved replay. Each frame, Update handles
 * input in a fixed order: pause, escape, the level-complete moment, skipping with N, cursor
 * movement, and then either running the level, watching, or building with clicks and keys.
 * OnGoStop switches between building and running; a Stop resets the level and counts a failed
 * attempt. BeginComplete records the result, progress and replay, and after COMPLETE_SECONDS
 * EndComplete moves on through NextLevel to the next campaign file or back to the select.
 */
#include "game/CGSGame.h"

#include "framework/IGameStateManager.h"
#include "game/Campaign.h"
#include "game/GameStates.h"
#include "game/LevelFiles.h"
#include "game/MenuStates.h"
#include "game/PadInput.h"
#include "gui/Component.h"
#include "gui/GUIScreen.h"
#include "input/XInput.h"
#include "platform/DebugOutput.h"
#include "platform/Trace.h"
#include "plugins/XRenderer.h"

#include <algorithm>

namespace TM {

// Makes the state creatable under the name "GSGame".
void RegisterPlayState() {
    RegisterState<CGSGame>("GSGame");
}

CGSGame::CGSGame(Host& host) : host_(&host), level_(host.LevelAssets()) {
    // The state starts with the empty block selected, at variant 0.
    SelectBlock(BlockEmpty, 0);
}

CGSGame::~CGSGame() = default;

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSGame::Clone() const {
    // The defaulted copy copies host_ as a pointer, so the clone shares the host. The class name
    // is set on the copy explicitly.
    auto copy = std::make_unique<CGSGame>(*this);
    copy->SetClassName(ClassName());
    return copy;
}

void CGSGame::Init() {
    paused_ = false;
    host_->PlayMusic("ingame1.mid.ogg");
    blockColor_ = BLOCK_COLOR;
    // The assets are fetched from the host again on every entry.
    level_.SetAssets(host_->LevelAssets());

    if (Screen != nullptr) {
        // Each handler is made once and then bound to both the document and the screen.
        const auto moved = GUI::OutputHandler::Bind<&CGSGame::OnMouseMoved>(this);
        const auto wheel = GUI::OutputHandler::Bind<&CGSGame::OnMouseWheel>(this);
        if (std::unique_ptr<GUI::Component> document = host_->LoadScreen("Game")) {
            MoveBackdrop(*document);
            // The document covers the whole screen, so the mouse events over
            // the level are its own rather than the screen's. A pointer that
            // jumps from the level straight onto a button sends it no move,
            // so it tells that the level was left.
            GUI::Component* added = Screen->Add(std::move(document));
            if (added != nullptr) {
                added->AddHandler(GUI::OET_MOUSE_MOVED, moved);
                added->AddHandler(GUI::OET_MOUSE_WHEEL, wheel);
                added->AddHandler(GUI::OET_MOUSE_ONTO_CHILD,
                                  GUI::OutputHandler::Bind<&CGSGame::OnMouseOffLevel>(this));
            }
        }
        const std::pair<std::int32_t, GUI::OutputHandler> buttons[] = {
            {ID_GO, GUI::OutputHandler::Bind<&CGSGame::OnGoStop>(this)},
            {ID_SPEED, GUI::OutputHandler::Bind<&CGSGame::OnSpeed>(this)},
            {ID_OPTIONS, GUI::OutputHandler::Bind<&CGSGame::OnOptions>(this)},
            {ID_PAUSE, GUI::OutputHandler::Bind<&CGSGame::OnPauseToggle>(this)},
            {ID_SHOW_ME, GUI::OutputHandler::Bind<&CGSGame::OnShowMe>(this)},
        };
        // A button missing from the document is only reported; the state runs without it.
        for (const auto& [id, handler] : buttons) {
            if (GUI::Component* button = Screen->GetComponent(id)) {
                button->AddHandler(GUI::OET_BUTTON_PUSHED, handler);
            } else {
                NRV::DebugPrint("CGSGame::Init Button %d missing", int(id));
            }
        }
        Screen->AddHandler(GUI::OET_MOUSE_MOVED, moved);
        Screen->AddHandler(GUI::OET_MOUSE_WHEEL, wheel);
    }

    running_ = false;
    fast_ = false;
    messageTime_ = 0.0f;
    completeTime_ = 0.0f;
    fromSelect_ = false;
    // Only names the select can offer are played; anything else starts the
    // campaign as "Play" does.
    const auto chosen = Params.find("Level");
    if (chosen != Params.end()) {
        const std::string& file = chosen->second;
        constexpr std::string_view prefix = "data/level";
        constexpr std::string_view suffix = ".dat";
        // "data/level7.dat" passes with the name "7". "data/level.dat" (14 characters) fails,
        // because the path must be longer than the 10-character prefix plus the 4-character
        // suffix.
        if (file.size() > prefix.size() + suffix.size() && file.starts_with(prefix) &&
            file.ends_with(suffix) &&
            LevelFiles::IsValidLevelName(
                file.substr(prefix.size(), file.size() - prefix.size() - suffix.size()))) {
            fromSelect_ = true;
            levelFile_ = file;
        } else {
            NRV::DebugPrint("CGSGame::Init Not a level name: %s", file.c_str());
        }
    }
    // A chosen file gets its campaign number from its name; otherwise play continues at the first
    // level the player has not solved.
    levelNumber_ = fromSelect_ ? Campaign::NumberOf(levelFile_) : ContinueNumber();
    LoadCurrentLevel();
    SelectFirstBlock();
    // Watch is honoured only for a valid chosen file. If no replay can be started, the level is
    // left in building.
    if (fromSelect_ && Params.find("Watch") != Params.end()) {
        const Progress* progress = host_->PlayerProgress();
        const Progress::Record* record = progress ? progress->Find(levelFile_) : nullptr;
        Replay best;
        // The chain stops at the first failure: no record, a replay that will not load, or one
        // that StartWatching refuses.
        if (record == nullptr || !host_->Replays().Load(record->Replay, best) ||
            !StartWatching(std::move(best), true)) {
            NRV::DebugPrint("CGSGame::Init No replay to watch for %s", levelFile_.c_str());
        }
    }
}

void CGSGame::MoveBackdrop(GUI::Component& document) {
    // The document's picture is the sky behind the level. Drawn by the
    // document, a child of the screen, it would cover the level the screen
    // draws beneath its children; as the screen's own picture the GUI draws
    // it behind everything.
    auto* from = dynamic_cast<GUI::GUIScreen*>(&document);
    auto* to = dynamic_cast<GUI::GUIScreen*>(Screen);
    // The picture moves only when the document has one and the screen has none, so a picture the
    // screen already has is kept.
    if (from != nullptr && to != nullptr && !from->Image().empty() && to->Image().empty()) {
        to->SetImage(from->Image());
        from->SetImage({});
    }
}

int CGSGame::ContinueNumber() {
    const Progress* progress = host_->PlayerProgress();
    // Without progress, play starts at level 1.
    if (progress == nullptr) {
        return 1;
    }
    const std::vector<CampaignLevel> campaign =
        Campaign::Scan([this](const std::string& name) { return host_->LoadLevelFile(name); });
    // Numbers levels from one past FirstUnsolved's result, so a result of 2 continues at level 3.
    return int(Campaign::FirstUnsolved(Campaign::Solved(campaign, *progress))) + 1;
}

void CGSGame::LoadCurrentLevel() {
    const std::string name = fromSelect_ ? levelFile_ : Campaign::FileName(levelNumber_);
    NRV::IO::ByteBuffer bytes = host_->LoadLevelFile(name);
    completeTime_ = 0.0f;
    targetLost_ = false;
    // An empty file ends play. A chosen level goes back to the select; in the campaign, a number
    // past the last file reaches GSDone.
    if (bytes.Empty()) {
        if (fromSelect_) {
            BackToSelect();
        } else {
            PostStateEvent("App.ChangeState", "GSDone");
        }
        return;
    }
    // levelFile_ changes only once the file has loaded.
    levelFile_ = name;
    // The hash ties progress to this exact file content. BeginComplete takes an earlier best only
    // when it was recorded with the same hash.
    levelHash_ = Progress::HashLevel(bytes);
    if (Progress* progress = host_->PlayerProgress()) {
        progress->SetLastPlayed(name);
        host_->SaveProgress();
    }
    level_.Load(bytes);
    NRV::Trace::Line("Level.Loaded %d %s", int(levelNumber_), name.c_str());
    level_.StoreUnitStarts();
    // allowance_ is the working copy used while building; level_.BlockAllowance keeps the level's
    // own counts.
    std::copy(std::begin(level_.BlockAllowance), std::end(level_.BlockAllowance), allowance_);
    messageTime_ = MESSAGE_SECONDS;
    BeginRecording();
}

void CGSGame::NextLevel() {
    // A chosen level is played only once; after it, play returns to the select.
    if (fromSelect_) {
        running_ = false;
        BackToSelect();
        return;
    }
    // A number with no file behind it leads LoadCurrentLevel to post GSDone.
    ++levelNumber_;
    LoadCurrentLevel();
    SelectFirstBlock();
    running_ = false;
}

void CGSGame::OnEscape() {
    PostStateEvent("App.PushState", "GSOptions( Game=1 )");
}

void CGSGame::BackToSelect() {
    PostStateEvent("App.ChangeState", "GSLevels( Focus=" + levelFile_ + ", Advance=1 )");
}

void CGSGame::EnableRunButtons(bool enable) {
    if (Screen == nullptr) {
        return;
    }
    for (std::int32_t id : {ID_GO, ID_SPEED}) {
        if (GUI::Component* button = Screen->GetComponent(id)) {
            button->Enable(enable);
        }
    }
}

void CGSGame::BeginComplete() {
    // Blocks placed and the steps the level ran make up the result.
    result_ = {BlocksPlaced(), level_.StepsRun};
    previousBest_.reset();
    newBest_ = false;
    SaveReplay();
    if (Progress* progress = host_->PlayerProgress()) {
        const Progress::Record* record = progress->Find(levelFile_);
        // An earlier best counts only when it was recorded for the same file content.
        if (record != nullptr && record->Hash == levelHash_) {
            previousBest_ = record->Best;
        }
        // newBest_ needs RecordSolved to return true and an earlier best of this content to exist,
        // so a first solve never sets it.
        newBest_ =
            progress->RecordSolved(levelFile_, levelHash_, result_, savedReplay_) && previousBest_;
        host_->SaveProgress();
    }
    NRV::Trace::Line("Level.Complete %s %u %u%s", levelFile_.c_str(), unsigned(result_.Blocks),
                     unsigned(result_.Steps), newBest_ ? " best" : "");
    completeTime_ = COMPLETE_SECONDS;
    targetLost_ = false;
    // Speed goes back to normal, and Go and Speed stay disabled until EndComplete enables them.
    StopFast();
    EnableRunButtons(false);
}

void CGSGame::EndComplete() {
    completeTime_ = 0.0f;
    EnableRunButtons(true);
    SetCaption(ID_GO, "Go!");
    NextLevel();
}

bool CGSGame::IsOnTop() const {
    // With no manager, the state counts as on top.
    return Manager() == nullptr || Manager()->TopState() == this;
}

void CGSGame::SetCaption(std::int32_t id, const std::string& caption) {
    if (Screen == nullptr) {
        return;
    }
    if (GUI::Component* component = Screen->GetComponent(id)) {
        component->SetCaption(caption);
    }
}

void CGSGame::ShowSpeed() {
    // The caption shows what the next push does: ">>" while normal, ">" while fast.
    SetCaption(ID_SPEED, fast_ ? ">" : ">>");
    if (Screen != nullptr) {
        if (GUI::Component* button = Screen->GetComponent(ID_SPEED)) {
            host_->SetHottipText(*button, fast_ ? TEXT_TIP_NORMAL : TEXT_TIP_FAST);
        }
    }
}

void CGSGame::StopFast() {
    fast_ = false;
    ShowSpeed();
}

void CGSGame::Update(float seconds) {
    // Under an overlay such as the options, nothing is polled, so presses made there do not reach
    // play.
    if (!IsOnTop()) {
        return;
    }
    Zandrel::XInput* input = host_->Input();
    // A missing input counts as nothing pressed.
    auto pressed = [input](int key) { return input != nullptr && input->ReleasedKeyPressed(key); };
    PadInput* pad = host_->Pad();
    const bool padStart = pad != nullptr && pad->ForPlay() && pad->Pressed(PadInput::Button::Start);

    // P and the pad's Start toggle the pause; the frame ends there either way.
    if (pressed(KEY_P) || padStart) {
        paused_ = !paused_;
        if (!paused_ && Screen != nullptr) {
            // Leaving a pause the button or the focus loss began also takes
            // its box away; otherwise it would stay over the running game.
            if (GUI::Component* box = Screen->GetComponent(ID_PAUSE_ROOT)) {
                if (GUI::ComponentContainer* parent = box->Parent()) {
                    parent->Delete(box);
                }
            }
            Screen->Enable(true);
        }
        return;
    }
    if (pressed(KEY_ESCAPE)) {
        OnEscape();
        return;
    }
    // While paused, nothing below runs, not even the message timers.
    if (paused_) {
        // The pause box's button takes the arrows.
        MenuStates::FocusOnArrows();
        return;
    }
    if (pad != nullptr) {
        pad->ClaimForPlay();
    }
    if (messageTime_ > 0.0f) {
        // The timer is clamped so it never goes below zero.
        messageTime_ = std::max(0.0f, messageTime_ - seconds);
    }
    if (completeTime_ > 0.0f) {
        // Presses made during the moment are used up here, so none of them
        // lands on the next level.
        for (int key : {KEY_N, KEY_LEFT_BUTTON, KEY_RIGHT_BUTTON, KEY_G, KEY_SPACE, KEY_DELETE,
                        KEY_BACKSPACE}) {
            pressed(key);
        }
        completeTime_ -= seconds;
        if (completeTime_ <= 0.0f) {
            EndComplete();
        }
        return;
    }
    if (watching_) {
        // Presses while watching are used up here, so that none of them
        // lands on the level once the player has it back.
        pressed(KEY_N);
        pressed(KEY_LEFT_BUTTON);
        pressed(KEY_RIGHT_BUTTON);
    } else if (pressed(KEY_N)) {
        // Skipping while the soldiers march counts as an attempt that failed.
        if (running_) {
            CountFailedAttempt();
        }
        NextLevel();
        SetCaption(ID_GO, "Go!");
    }
    CursorKeys(input, seconds);
    if (pad != nullptr && pad->ForPlay()) {
        PadCursor(*pad, seconds);
    }
    if (running_) {
        const LevelMoments before = Moments();
        // Fast mode doubles the time handed to the level rather than changing the step.
        RunLevel(fast_ ? seconds * 2.0f : seconds);
        // Comparing the level's moments before and after the run decides the rumble.
        RumbleFor(before);
        return;
    }
    if (watching_) {
        WatchBuilding(fast_ ? seconds * 2.0f : seconds);
        return;
    }
    recorder_.Build(seconds);
    // A left click wins over a right click in the same frame. Placing keys come next, and the pad
    // places only when no key did.
    if (pressed(KEY_LEFT_BUTTON)) {
        cursor_.TakeByPointer();
        FollowCursor();
        ClickLeft();
    } else if (pressed(KEY_RIGHT_BUTTON)) {
        cursor_.TakeByPointer();
        FollowCursor();
        ClickRight();
    } else if (!PlaceKeys(input) && pad != nullptr && pad->ForPlay()) {
        PadPlace(*pad);
    }
}

void CGSGame::OnGoStop(const GUI::OutputEvent&) {
    // Ignored during the level-complete moment, while the buttons are disabled.
    if (completeTime_ > 0.0f) {
        return;
    }
    if (watching_) {
        StopWatching();
        return;
    }
    // Each push toggles running, and the caption shows what the next push does.
    running_ = !running_;
    targetLost_ = false;
    SetCaption(ID_GO, running_ ? "Stop" : "Go!");
    if (running_) {
        recorder_.Went();
        ShowShowMe();
    } else {
        // Stopping resets the level, returns to normal speed, tells the recorder, and counts a
        // failed attempt.
        level_.ResetForPlay();
        StopFast();
        recorder_.Stopped();
        CountFailedAttempt();
    }
}

void CGSGame::OnSpeed(const GUI::OutputEvent&) {
    // Toggles double speed, which Update applies to the time it feeds in.
    fast_ = !fast_;
    ShowSpeed();
}

void CGSGame::OnOptions(const GUI::OutputEvent&) {
    PostStateEvent("App.PushState", "GSOptions( Game=1 )");
}

void CGSGame::OnPauseToggle(const GUI::OutputEvent&) {
    // Unpausing removes the pause box from whichever parent holds it.
    if (paused_) {
        if (Screen != nullptr) {
            if (GUI::Component* box = Screen->GetComponent(ID_PAUSE_ROOT)) {
                if (GUI::ComponentContainer* parent = box->Parent()) {
                    parent->Delete(box);
                }
            }
        }
        paused_ = false;
        return;
    }
    paused_ = true;
    if (Screen == nullptr) {
        return;
    }
    std::unique_ptr<GUI::Component> document = host_->LoadScreen("Pause");
    if (document == nullptr) {
        return;
    }
    // The continue button may be the document's root itself.
    GUI::Component* resume =
        document->ID() == ID_CONTINUE ? document.get() : document->GetComponent(ID_CONTINUE);
    if (resume != nullptr) {
        resume->AddHandler(GUI::OET_BUTTON_PUSHED,
                           GUI::OutputHandler::Bind<&CGSGame::OnPauseToggle>(this));
    }
    // The screen takes ownership of the box. Update and this handler later find it by
    // ID_PAUSE_ROOT to remove it.
    Screen->Add(std::move(document));
}

void CGSGame::OnAppDeactivated() {
    if (IsOnTop() && !paused_) {
        // Losing the focus pauses through the same path as the button, so the pause box appears.
        OnPauseToggle(GUI::OutputEvent{});
    }
}

} // namespace TM
