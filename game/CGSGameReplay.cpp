// The play state's replays: recording every attempt, saving the solving
// ones, watching a replay and offering "Show me" to a stuck player.

#include "game/CGSGame.h"
#include "game/Campaign.h"
#include "game/GameStates.h"
#include "game/Outcome.h"
#include "game/PlayerPlacing.h"
#include "game/ReplayFile.h"
#include "gui/Component.h"
#include "platform/DebugOutput.h"
#include "platform/Trace.h"
#include "plugins/XRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace TM {

namespace {

// Colours of the watching note: its text, the shadow drawn two pixels lower right, and the
// translucent box behind both.
constexpr std::uint32_t NOTE = 0xFFFFF1CC;
constexpr std::uint32_t NOTE_SHADOW = 0xFF000000;
constexpr std::uint32_t NOTE_BACKING = 0xB0200F05u;

// "data/level7.dat" -> "level7": the name replays give their level by.
std::string LevelNameOf(const std::string& file) {
    // stem() drops only the last extension, so "a.b.dat" gives "a.b".
    return std::filesystem::path(file).stem().string();
}

// "data/level7.dat" -> "data/level7.sol", the level's shipped solution.
std::string SolutionFileOf(const std::string& file) {
    // The folder is kept; a file without an extension gets ".sol" added.
    return std::filesystem::path(file).replace_extension(".sol").string();
}

} // namespace

// Recording ----------------------------------------------------------------

void CGSGame::BeginRecording() {
    // A new attempt starts under the level's name, hash and game version; leaving watch mode
    // changes whether "Show me" may be offered, so the button is set again.
    recorder_.Begin(LevelNameOf(levelFile_), levelHash_, host_->GameVersion());
    savedReplay_.clear();
    watching_ = false;
    watchSolved_ = false;
    ShowShowMe();
}

// The store returns the saved replay's name, or an empty one when nothing was saved; only a real
// name is traced.
void CGSGame::SaveReplay() {
    savedReplay_ = host_->Replays().Save(recorder_.Attempt(), host_->Now());
    if (!savedReplay_.empty()) {
        NRV::Trace::Line("Replay.Saved %s", savedReplay_.c_str());
    }
}

// Leaving while the soldiers walk on an unfinished level counts as a failure; leaving while
// building, or after completion, counts nothing.
void CGSGame::Exit() {
    if (running_ && completeTime_ <= 0.0f) {
        CountFailedAttempt();
    }
}

// A watched replay and a level without a file add nothing to the count, but the button is set
// again in every case.
void CGSGame::CountFailedAttempt() {
    if (!watching_ && !levelFile_.empty()) {
        host_->CountFailedAttempt(levelFile_);
    }
    ShowShowMe();
}

// Offered only while building an unfinished numbered level outside watch mode, after at least
// SHOW_ME_AFTER failures, and only if the level's solution file loads non-empty; that file is
// loaded on every call.
bool CGSGame::ShowMeOffered() const {
    return !watching_ && !running_ && completeTime_ <= 0.0f && levelNumber_ > 0 &&
           host_->FailedAttempts(levelFile_) >= SHOW_ME_AFTER &&
           !host_->LoadLevelFile(SolutionFileOf(levelFile_)).Empty();
}

// Without a screen or without the button in the document there is nothing to show or hide.
void CGSGame::ShowShowMe() {
    if (Screen == nullptr) {
        return;
    }
    if (GUI::Component* button = Screen->GetComponent(ID_SHOW_ME)) {
        button->SetVisible(ShowMeOffered());
    }
}

// The conditions are checked again, so a press that arrives after they stopped holding does
// nothing.
void CGSGame::OnShowMe(const GUI::OutputEvent&) {
    if (!ShowMeOffered()) {
        return;
    }
    const std::string file = SolutionFileOf(levelFile_);
    const NRV::IO::ByteBuffer bytes = host_->LoadLevelFile(file);
    Replay solution;
    std::string error;
    // A solution that cannot be parsed is dropped without a message; error is not shown.
    if (!ReplayFile::Parse(
            std::string_view(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()), file,
            solution, error)) {
        return;
    }
    // The name always comes from the level being played, whatever name the parsed file carried.
    solution.LevelName = LevelNameOf(levelFile_);
    // false: when watching ends, StopWatching gives the freshly loaded level back to the player
    // rather than leaving for the level list.
    StartWatching(std::move(solution), false);
}

// Running ------------------------------------------------------------------

void CGSGame::RunLevel(float seconds) {
    // One step at a time: the level is done at the step its last soldier
    // arrives, and a watched replay acts between steps as it was recorded.
    while (level_.UpdateUpToStep(seconds)) {
        // Checked before the step is recorded, so the final step is recorded once below, just
        // ahead of BeginComplete.
        if (level_.IsDone()) {
            break;
        }
        if (watching_) {
            // Counting steps makes the actions recorded for this step due.
            ++watchStep_;
            // A failed action ends the replay; a replayed Stop clears running_, and no further
            // step may run after it.
            if (!PlayDueActions() || !running_) {
                return;
            }
        } else {
            recorder_.Stepped();
        }
    }
    if (level_.IsDone()) {
        if (!watching_) {
            recorder_.Stepped();
            BeginComplete();
        } else {
            // The watched replay's work is done: the picture stays.
            running_ = false;
            // watchSolved_ freezes WatchBuilding and switches the note to the solved text.
            watchSolved_ = true;
            StopFast();
        }
    } else if (!targetLost_ && !TargetReachable(level_)) {
        // The flag lets the trace line fire once, until StartWatching clears it.
        targetLost_ = true;
        NRV::Trace::Line("Level.NotEnoughSoldiers %u/%u", unsigned(level_.Arrived),
                         unsigned(level_.Target));
    }
}

// Watching -----------------------------------------------------------------

bool CGSGame::StartWatching(Replay replay, bool toSelect) {
    // An empty replay is refused before anything is reset.
    if (replay.Actions.empty()) {
        return false;
    }
    // Afresh: the level as loaded, whatever was built or running.
    LoadCurrentLevel();
    SelectFirstBlock();
    running_ = false;
    targetLost_ = false;
    messageTime_ = 0.0f;
    watched_ = std::move(replay);
    watching_ = true;
    watchToSelect_ = toSelect;
    watchSolved_ = false;
    // A replay without a hash never counts as made for a changed level.
    watchChanged_ = watched_.LevelHash && *watched_.LevelHash != levelHash_;
    watchNext_ = 0;
    watchStep_ = 0;
    watchTime_ = 0.0f;
    // While watching, the Go button is the way out of the replay.
    SetCaption(ID_GO, "Stop");
    ShowShowMe();
    NRV::Trace::Line("Replay.Watch %s%s", levelFile_.c_str(), watchChanged_ ? " changed" : "");
    // Actions recorded for step 0 play at once; if one fails, the replay has already ended, so the
    // result can be ignored.
    PlayDueActions();
    return true;
}

void CGSGame::WatchBuilding(float seconds) {
    // The negated test also turns away a NaN.
    if (watchSolved_ || !(seconds >= 0.0f)) {
        return;
    }
    watchTime_ += seconds;
    // Only while building: during a run, RunLevel moves the steps on. Example: watchStep_ 4, next
    // action at step 7 (gap 3), and five steps' worth of time stored; taken is 3, the action
    // plays, and two steps' worth is left for the next pass.
    while (!running_ && watchNext_ < watched_.Actions.size() && watchTime_ >= Level::STEP_SECONDS) {
        // Due actions are played as soon as they are due, so the next one
        // lies at least a step ahead; nothing moves until then.
        const std::uint32_t next = watched_.Actions[watchNext_].Step;
        // If the next action is not ahead, a gap of 1 still moves the count on, so the loop cannot
        // stall.
        const std::uint32_t gap = next > watchStep_ ? next - watchStep_ : 1;
        const double whole = std::floor(double(watchTime_) / double(Level::STEP_SECONDS));
        // Cut to the gap, so the count never jumps past the next action.
        const auto taken = std::uint32_t(std::min(whole, double(gap)));
        watchStep_ += taken;
        // The floor of zero keeps float rounding from leaving a small negative remainder.
        watchTime_ =
            std::max(0.0f, float(double(watchTime_) - taken * double(Level::STEP_SECONDS)));
        if (!PlayDueActions()) {
            return;
        }
    }
}

bool CGSGame::PlayDueActions() {
    using Type = ReplayAction::Type;
    // Plays every action whose step has come, in stored order, and stops at the first one still
    // ahead.
    while (watchNext_ < watched_.Actions.size() &&
           watched_.Actions[watchNext_].Step <= watchStep_) {
        // The index moves on before the action is tried, so a failed action is never tried again.
        const ReplayAction& action = watched_.Actions[watchNext_++];
        bool done = true;
        switch (action.What) {
        case Type::Place:
            // A placement counts only while building and only when it is reported as Placed; any
            // other result ends the replay.
            done = !running_ && PlayerPlacing::Place(level_, allowance_, {action.X, action.Y},
                                                     action.Kind, action.Variant,
                                                     blockColor_) == PlayerPlacing::Result::Placed;
            if (done) {
                host_->PlaySound("Place");
            }
            break;
        case Type::Take:
            done = !running_ && PlayerPlacing::Take(level_, allowance_, {action.X, action.Y});
            if (done) {
                host_->PlaySound("Pick");
            }
            break;
        case Type::Go:
            // A Go during a run, or a Stop while building, cannot be played back.
            done = !running_;
            running_ = true;
            break;
        case Type::Stop:
            done = running_;
            running_ = false;
            level_.ResetForPlay();
            break;
        }
        if (!done) {
            NRV::DebugPrint("CGSGame::PlayDueActions Step %u of the replay cannot happen here",
                            unsigned(action.Step));
            // Moving the index past the end keeps any later action from playing.
            watchNext_ = watched_.Actions.size();
            return false;
        }
    }
    return true;
}

void CGSGame::StopWatching() {
    watching_ = false;
    running_ = false;
    // The watched actions are freed; a new StartWatching brings its own.
    watched_ = Replay();
    StopFast();
    // From the level list, going back with Focus lets the list choose this level again.
    if (watchToSelect_) {
        PostStateEvent("App.ChangeState", "GSLevels( Focus=" + levelFile_ + " )");
        return;
    }
    // "Show me" is over: the level, fresh, is the player's again.
    LoadCurrentLevel();
    SelectFirstBlock();
    SetCaption(ID_GO, "Go!");
}

void CGSGame::DrawWatching(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    std::vector<std::string> lines = {
        host_->Text(watchSolved_ ? Texts::REPLAY_SOLVED : Texts::WATCHING)};
    if (watchChanged_) {
        lines.push_back(host_->Text(Texts::REPLAY_LEVEL_CHANGED));
    }
    constexpr int TOP = 8;
    constexpr int LINE = 22;
    int width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, font->TextWidth(line));
    }
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    renderer.DrawBox(float((640 - width) / 2 - 12), float(TOP - 4), float(width + 24),
                     float(LINE * int(lines.size()) + 6), NOTE_BACKING, NOTE_BACKING, NOTE_BACKING,
                     NOTE_BACKING, 0);
    renderer.SetBlendMode(6);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int x = (640 - font->TextWidth(lines[i])) / 2;
        const int y = TOP + LINE * int(i);
        renderer.DrawText(font, float(x + 2), float(y + 2), lines[i], NOTE_SHADOW, 0);
        renderer.DrawText(font, float(x), float(y), lines[i], NOTE, 0);
    }
}

} // namespace TM
