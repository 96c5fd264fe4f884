#include "game/CGSGame.h"

#include "core/Environment.h"
#include "framework/IGameStateManager.h"
#include "game/Campaign.h"
#include "game/GameStates.h"
#include "game/MenuStates.h"
#include "game/Outcome.h"
#include "game/PadInput.h"
#include "game/PlayerPlacing.h"
#include "game/Tinmarch.h"
#include "gui/Component.h"
#include "gui/GUIHottip.h"
#include "gui/GUIScreen.h"
#include "gui/Loader.h"
#include "gui/TextLayout.h"
#include "input/XInput.h"
#include "platform/DebugOutput.h"
#include "platform/Trace.h"
#include "plugins/XRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace TM {

namespace {

// The wheel reports notches; anything larger is a broken event, and turning
// through every block a few times is as far as a real turn ever goes.
constexpr int MAX_WHEEL_STEPS = 64;

const BlockCatalogue& Catalogue() {
    return BlockCatalogue::Standard();
}

} // namespace

// Default host -------------------------------------------------------------

CGSGame::Host& CGSGame::Host::Default() {
    static Host host;
    return host;
}

NRV::IO::ByteBuffer CGSGame::Host::LoadLevelFile(const std::string& name) {
    Tinmarch* app = Tinmarch::Instance();
    return app ? app->Levels().Load(name) : NRV::IO::ByteBuffer();
}

IGameAssets* CGSGame::Host::LevelAssets() {
    return Tinmarch::Instance();
}

void CGSGame::Host::PlaySound(const std::string& name) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->PlaySound(name);
    }
}

void CGSGame::Host::PlayMusic(const std::string& name) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->PlayMusic(name);
    }
}

Zandrel::XFont* CGSGame::Host::Font(const std::string& name) {
    Tinmarch* app = Tinmarch::Instance();
    return app ? app->Font(name) : nullptr;
}

std::unique_ptr<GUI::Component> CGSGame::Host::LoadScreen(const std::string& name) {
    Tinmarch* app = Tinmarch::Instance();
    return app ? app->GuiLoader().LoadScreen(name) : nullptr;
}

Zandrel::XInput* CGSGame::Host::Input() {
    NRV::IService* service = NRV::Service::Environment::Instance().GetService("Input");
    if (auto* input = dynamic_cast<Zandrel::XInput*>(service)) {
        return input;
    }
    Tinmarch* app = Tinmarch::Instance();
    return app ? app->Input() : nullptr;
}

void CGSGame::Host::DrawBlock(Zandrel::XRenderer& renderer, float x, float y, const BlockDef& def) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->DrawBlock(renderer, x, y, def);
    }
}

void CGSGame::Host::DrawBlockIcon(Zandrel::XRenderer& renderer, float x, float y,
                                  const BlockDef& def, std::uint32_t colour) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->DrawBlockIcon(renderer, x, y, def, colour);
    }
}

PadInput* CGSGame::Host::Pad() {
    Tinmarch* app = Tinmarch::Instance();
    return app ? &app->Pad() : nullptr;
}

void CGSGame::Host::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
    if (PadInput* pad = Pad()) {
        pad->Rumble(low, high, milliseconds);
    }
}

Progress* CGSGame::Host::PlayerProgress() {
    Tinmarch* app = Tinmarch::Instance();
    return app ? &app->PlayerProgress() : nullptr;
}

void CGSGame::Host::SaveProgress() {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->SaveProgress();
    }
}

std::string CGSGame::Host::Text(const GameText& text) {
    return Translate(text);
}

void CGSGame::Host::SetHottipText(const GUI::Component& component, std::int32_t textId) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        if (GUI::GUIHottip* tip = app->GuiLoader().HottipOf(&component)) {
            tip->SetCaption(app->GuiLoader().Text(textId));
        }
    }
}

// State --------------------------------------------------------------------

void RegisterPlayState() {
    RegisterState<CGSGame>("GSGame");
}

CGSGame::CGSGame(Host& host) : host_(&host), level_(host.LevelAssets()) {
    SelectBlock(BlockEmpty, 0);
}

CGSGame::~CGSGame() = default;

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSGame::Clone() const {
    auto copy = std::make_unique<CGSGame>(*this);
    copy->SetClassName(ClassName());
    return copy;
}

std::uint32_t CGSGame::Allowance(std::int32_t kind) const {
    return kind >= 0 && kind < BLOCK_KIND_COUNT ? allowance_[kind] : 0;
}

const char* CGSGame::BlockDescription(std::int32_t kind) {
    switch (kind) {
    case BlockSingle:
        return "A single blocking walkable block";
    case BlockLong:
        return "A long blocking walkable block";
    case BlockDiagonal:
        return "A blocking walkable ramp";
    case BlockLongDiagonal:
        return "A long blocking walkable ramp";
    case BlockBridge:
        return "A blocking walkable bridge block";
    case BlockStairs:
        return "A set of stairs";
    default:
        return "";
    }
}

void CGSGame::Init() {
    paused_ = false;
    host_->PlayMusic("ingame1.mid.ogg");
    blockColor_ = BLOCK_COLOR;
    level_.SetAssets(host_->LevelAssets());

    if (Screen != nullptr) {
        const auto moved = GUI::OutputHandler::Bind<&CGSGame::OnMouseMoved>(this);
        const auto wheel = GUI::OutputHandler::Bind<&CGSGame::OnMouseWheel>(this);
        if (std::unique_ptr<GUI::Component> document = host_->LoadScreen("Game")) {
            MoveBackdrop(*document);
            // The document covers the whole screen, so the mouse events over
            // the level are its own rather than the screen's.
            GUI::Component* added = Screen->Add(std::move(document));
            if (added != nullptr) {
                added->AddHandler(GUI::OET_MOUSE_MOVED, moved);
                added->AddHandler(GUI::OET_MOUSE_WHEEL, wheel);
            }
        }
        const std::pair<std::int32_t, GUI::OutputHandler> buttons[] = {
            {ID_GO, GUI::OutputHandler::Bind<&CGSGame::OnGoStop>(this)},
            {ID_SPEED, GUI::OutputHandler::Bind<&CGSGame::OnSpeed>(this)},
            {ID_OPTIONS, GUI::OutputHandler::Bind<&CGSGame::OnOptions>(this)},
            {ID_PAUSE, GUI::OutputHandler::Bind<&CGSGame::OnPauseToggle>(this)},
            {ID_SHOW_ME, GUI::OutputHandler::Bind<&CGSGame::OnShowMe>(this)},
        };
        for (const auto& [id, handler] : buttons) {
            if (GUI::Component* button = Screen->GetComponent(id)) {
                button->AddHandler(GUI::OET_BUTTON_PUSHED, handler);
                button->AddHandler(GUI::OET_MOUSE_ENTERED,
                                   GUI::OutputHandler::Bind<&CGSGame::OnMouseEnteredButton>(this));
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
    levelNumber_ = fromSelect_ ? Campaign::NumberOf(levelFile_) : ContinueNumber();
    LoadCurrentLevel();
    SelectFirstBlock();
    if (fromSelect_ && Params.find("Watch") != Params.end()) {
        const Progress* progress = host_->PlayerProgress();
        const Progress::Record* record = progress ? progress->Find(levelFile_) : nullptr;
        Replay best;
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
    if (from != nullptr && to != nullptr && !from->Image().empty() && to->Image().empty()) {
        to->SetImage(from->Image());
        from->SetImage({});
    }
}

int CGSGame::ContinueNumber() {
    const Progress* progress = host_->PlayerProgress();
    if (progress == nullptr) {
        return 1;
    }
    const std::vector<CampaignLevel> campaign =
        Campaign::Scan([this](const std::string& name) { return host_->LoadLevelFile(name); });
    return int(Campaign::FirstUnsolved(Campaign::Solved(campaign, *progress))) + 1;
}

void CGSGame::LoadCurrentLevel() {
    const std::string name = fromSelect_ ? levelFile_ : Campaign::FileName(levelNumber_);
    NRV::IO::ByteBuffer bytes = host_->LoadLevelFile(name);
    completeTime_ = 0.0f;
    targetLost_ = false;
    if (bytes.Empty()) {
        if (fromSelect_) {
            BackToSelect();
        } else {
            PostStateEvent("App.ChangeState", "GSDone");
        }
        return;
    }
    levelFile_ = name;
    levelHash_ = Progress::HashLevel(bytes);
    if (Progress* progress = host_->PlayerProgress()) {
        progress->SetLastPlayed(name);
        host_->SaveProgress();
    }
    level_.Load(bytes);
    NRV::Trace::Line("Level.Loaded %d %s", int(levelNumber_), name.c_str());
    level_.StoreUnitStarts();
    std::copy(std::begin(level_.BlockAllowance), std::end(level_.BlockAllowance), allowance_);
    messageTime_ = MESSAGE_SECONDS;
    BeginRecording();
}

void CGSGame::SelectBlock(std::int32_t kind, std::int32_t variant) {
    const BlockDef* def = Catalogue().Find(kind, variant);
    if (def == nullptr) {
        def = Catalogue().Find(BlockEmpty, 0);
        variant = 0;
    }
    currentBlock_ = *def;
    currentBlock_.Color = blockColor_;
    currentVariant_ = variant;
}

void CGSGame::SelectFirstBlock() {
    std::int32_t kind = BlockEmpty;
    for (std::int32_t k = 0; k < BLOCK_KIND_COUNT; ++k) {
        if (allowance_[k] > 0) {
            kind = k;
            break;
        }
    }
    SelectBlock(kind, 0);
    if (fast_) {
        StopFast();
    }
}

void CGSGame::SelectNextKind() {
    const std::int32_t start = currentBlock_.Kind;
    std::int32_t kind = start;
    do {
        kind = (kind + 1) % BLOCK_KIND_COUNT;
    } while (kind != start && allowance_[kind] == 0);
    SelectBlock(kind == start ? BlockEmpty : kind, 0);
}

void CGSGame::NextLevel() {
    if (fromSelect_) {
        running_ = false;
        BackToSelect();
        return;
    }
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

std::uint32_t CGSGame::BlocksPlaced() const {
    return PlayerPlacing::Placed(level_, allowance_);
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
    result_ = {BlocksPlaced(), level_.StepsRun};
    previousBest_.reset();
    newBest_ = false;
    SaveReplay();
    if (Progress* progress = host_->PlayerProgress()) {
        const Progress::Record* record = progress->Find(levelFile_);
        if (record != nullptr && record->Hash == levelHash_) {
            previousBest_ = record->Best;
        }
        newBest_ =
            progress->RecordSolved(levelFile_, levelHash_, result_, savedReplay_) && previousBest_;
        host_->SaveProgress();
    }
    NRV::Trace::Line("Level.Complete %s %u %u%s", levelFile_.c_str(), unsigned(result_.Blocks),
                     unsigned(result_.Steps), newBest_ ? " best" : "");
    completeTime_ = COMPLETE_SECONDS;
    targetLost_ = false;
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
    return Manager() == nullptr || Manager()->TopState() == this;
}

bool CGSGame::AnyAllowance() const {
    return std::any_of(std::begin(allowance_), std::end(allowance_),
                       [](std::uint32_t count) { return count > 0; });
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
    if (!IsOnTop()) {
        return;
    }
    Zandrel::XInput* input = host_->Input();
    auto pressed = [input](int key) { return input != nullptr && input->ReleasedKeyPressed(key); };
    PadInput* pad = host_->Pad();
    const bool padStart = pad != nullptr && pad->ForPlay() && pad->Pressed(PadInput::Button::Start);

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
    if (paused_) {
        // The pause box's button takes the arrows.
        MenuStates::FocusOnArrows();
        return;
    }
    if (pad != nullptr) {
        pad->ClaimForPlay();
    }
    if (messageTime_ > 0.0f) {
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
        RunLevel(fast_ ? seconds * 2.0f : seconds);
        RumbleFor(before);
        return;
    }
    if (watching_) {
        WatchBuilding(fast_ ? seconds * 2.0f : seconds);
        return;
    }
    recorder_.Build(seconds);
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

Point CGSGame::CellUnderMouse() const {
    return {CellOf(mouseWorld_.X, Level::CELL_SIZE), CellOf(mouseWorld_.Y, Level::CELL_SIZE)};
}

void CGSGame::ClickLeft() {
    if (!mouseOverLevel_ || watching_) {
        return;
    }
    const Point cell = CellUnderMouse();
    const std::int32_t kind = currentBlock_.Kind;
    const PlayerPlacing::Result placed = PlayerPlacing::Place(
        level_, allowance_, cell, kind, std::uint32_t(currentVariant_), currentBlock_.Color);
    if (placed == PlayerPlacing::Result::NoneLeft) {
        NRV::DebugPrint("CGSGame::ClickLeft No block of kind %d left", int(kind));
    }
    if (placed != PlayerPlacing::Result::Placed) {
        return;
    }
    if (kind != BlockEmpty) {
        recorder_.Placed(kind, std::uint32_t(currentVariant_), cell);
    } else {
        recorder_.Taken(cell);
    }
    host_->PlaySound(kind != BlockEmpty ? "Place" : "Pick");
    if (kind != BlockEmpty) {
        if (allowance_[kind] == 0) {
            currentVariant_ = 0;
            SelectNextKind();
        }
    } else {
        SelectNextKind();
    }
    currentBlock_.Color = blockColor_;
}

void CGSGame::ClickRight() {
    if (!mouseOverLevel_ || watching_) {
        return;
    }
    if (PlayerPlacing::Take(level_, allowance_, CellUnderMouse())) {
        recorder_.Taken(CellUnderMouse());
        host_->PlaySound("Pick");
    }
}

void CGSGame::OnGoStop(const GUI::OutputEvent&) {
    if (completeTime_ > 0.0f) {
        return;
    }
    if (watching_) {
        StopWatching();
        return;
    }
    running_ = !running_;
    targetLost_ = false;
    SetCaption(ID_GO, running_ ? "Stop" : "Go!");
    if (running_) {
        recorder_.Went();
        ShowShowMe();
    } else {
        level_.ResetForPlay();
        StopFast();
        recorder_.Stopped();
        CountFailedAttempt();
    }
}

void CGSGame::OnSpeed(const GUI::OutputEvent&) {
    fast_ = !fast_;
    ShowSpeed();
}

void CGSGame::OnOptions(const GUI::OutputEvent&) {
    PostStateEvent("App.PushState", "GSOptions( Game=1 )");
}

void CGSGame::OnPauseToggle(const GUI::OutputEvent&) {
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
    GUI::Component* resume =
        document->ID() == ID_CONTINUE ? document.get() : document->GetComponent(ID_CONTINUE);
    if (resume != nullptr) {
        resume->AddHandler(GUI::OET_BUTTON_PUSHED,
                           GUI::OutputHandler::Bind<&CGSGame::OnPauseToggle>(this));
    }
    Screen->Add(std::move(document));
}

void CGSGame::OnAppDeactivated() {
    if (IsOnTop() && !paused_) {
        OnPauseToggle(GUI::OutputEvent{});
    }
}

void CGSGame::OnMouseMoved(const GUI::OutputEvent& event) {
    const Point world =
        TruncatedPoint(level_.WindowToWorld({float(event.Param1), float(event.Param2)}));
    cursor_.PointerOverLevel(true);
    cursor_.PointerAt({std::int32_t(event.Param1), std::int32_t(event.Param2)}, world);
    if (cursor_.PointerMoved() && host_->Pad() != nullptr) {
        host_->Pad()->NoteOtherInput();
    }
    FollowCursor();
}

void CGSGame::OnMouseEnteredButton(const GUI::OutputEvent&) {
    cursor_.PointerOverLevel(false);
    FollowCursor();
}

void CGSGame::OnMouseWheel(const GUI::OutputEvent& event) {
    if (!AnyAllowance() || watching_) {
        return;
    }
    const std::intptr_t value = event.Param4;
    const int direction = value > 0 ? 1 : -1;
    const std::intptr_t magnitude = value > 0 ? value : -value;
    const int steps = int(std::min<std::intptr_t>(magnitude, MAX_WHEEL_STEPS));
    for (int i = 0; i < steps; ++i) {
        StepWheel(direction);
    }
    if (steps > 0 && currentBlock_.Kind != BlockEmpty) {
        host_->PlaySound("Rotate");
    }
}

void CGSGame::StepWheel(int direction) {
    std::int32_t kind = currentBlock_.Kind;
    std::int32_t variant = currentVariant_;
    if (direction > 0) {
        if (std::size_t(variant) + 1 < Catalogue().VariantCount(kind)) {
            ++variant;
        } else {
            variant = 0;
            do {
                kind = (kind + 1) % BLOCK_KIND_COUNT;
            } while (allowance_[kind] == 0);
        }
    } else {
        if (variant > 0) {
            --variant;
        } else {
            do {
                kind = (kind + BLOCK_KIND_COUNT - 1) % BLOCK_KIND_COUNT;
            } while (allowance_[kind] == 0);
            variant = std::int32_t(Catalogue().VariantCount(kind)) - 1;
        }
    }
    SelectBlock(kind, variant);
}

// Drawing ------------------------------------------------------------------

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t GREY = 0xFFC0C0C0;
constexpr std::uint32_t DESCRIPTION = 0xC0FFFFFF;
constexpr std::uint32_t DESCRIPTION_SHADOW = 0xC0000000;
constexpr std::uint32_t VEIL = 0x80000000;
constexpr std::uint32_t GOLD = 0xFFFFE070;
constexpr std::uint32_t LOST = 0xFFFFB0A0;
constexpr float SCREEN_WIDTH = 640.0f;
constexpr float SCREEN_HEIGHT = 480.0f;

// The text with a shadow 2 pixels right and down, shadow first.
void DrawShadowed(Zandrel::XRenderer& renderer, Zandrel::XFont* font, int x, int y,
                  const std::string& text, std::uint32_t colour, std::uint32_t shadow) {
    renderer.DrawText(font, float(x + 2), float(y + 2), text, shadow, 0);
    renderer.DrawText(font, float(x), float(y), text, colour, 0);
}

int Centred(Zandrel::XFont& font, int left, int width, const std::string& text) {
    return left + (width - font.TextWidth(text)) / 2;
}

} // namespace

void CGSGame::Display(Zandrel::XRenderer& renderer) {
    level_.Display(renderer);
    if (!paused_ && !watching_) {
        // Centred on the block's first cell and deliberately not snapped to
        // the grid: the cell it lands in is the one under the pointer.
        host_->DrawBlock(renderer, float(mouseWorld_.X - 16), float(mouseWorld_.Y - 16),
                         currentBlock_);
        DrawCursor(renderer);
        DrawCursorHint(renderer);
    }
    // Paused, the level's title and hint would lie under the pause line.
    if (!running_ && !paused_) {
        DrawMessages(renderer);
    }
    DrawCounter(renderer);
    DrawInventory(renderer);
    if (watching_ && !paused_) {
        DrawWatching(renderer);
    }
    if (completeTime_ > 0.0f) {
        DrawComplete(renderer);
    } else if (running_ && targetLost_ && !paused_) {
        DrawTargetLost(renderer);
    }
    if (paused_) {
        DrawPause(renderer);
    }
}

void CGSGame::DrawComplete(Zandrel::XRenderer& renderer) {
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    renderer.DrawBox(0, 160, SCREEN_WIDTH, 130, VEIL, VEIL, VEIL, VEIL, 0);
    renderer.SetBlendMode(6);
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    const std::string title = host_->Text(Texts::LEVEL_COMPLETE);
    const float width = float(font->TextWidth(title)) * 2.0f;
    renderer.DrawTextScaled(font, (SCREEN_WIDTH - width) / 2.0f + 2.0f, 174.0f, title, 2.0f, 2.0f,
                            BLACK, 0);
    renderer.DrawTextScaled(font, (SCREEN_WIDTH - width) / 2.0f, 172.0f, title, 2.0f, 2.0f, GOLD,
                            0);
    auto result = [this](const LevelResult& r) {
        return host_->Text(Texts::BLOCKS) + " " + std::to_string(r.Blocks) + "    " +
               host_->Text(Texts::STEPS) + " " + std::to_string(r.Steps);
    };
    const std::string line = result(result_);
    DrawShadowed(renderer, font, Centred(*font, 0, 640, line), 228, line, WHITE, BLACK);
    std::string best;
    if (newBest_) {
        best = host_->Text(Texts::NEW_BEST);
    } else if (previousBest_) {
        best = host_->Text(Texts::BEST) + ": " + result(*previousBest_);
    }
    if (!best.empty()) {
        DrawShadowed(renderer, font, Centred(*font, 0, 640, best), 256, best,
                     newBest_ ? GOLD : GREY, BLACK);
    }
}

void CGSGame::DrawTargetLost(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    const std::string text = host_->Text(Texts::NOT_ENOUGH);
    const int x = Centred(*font, 0, 640, text);
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    renderer.DrawBox(float(x - 12), 196.0f, float(font->TextWidth(text) + 24), 34.0f, VEIL, VEIL,
                     VEIL, VEIL, 0);
    renderer.SetBlendMode(6);
    DrawShadowed(renderer, font, x, 204, text, LOST, BLACK);
}

void CGSGame::DrawMessages(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    if (messageTime_ > 0.0f) {
        auto fade = [this](std::uint32_t colour) {
            if (messageTime_ >= 1.0f) {
                return colour;
            }
            const auto alpha = std::uint32_t(messageTime_ * 255.0f);
            return (colour & 0x00FFFFFFu) | (alpha << 24);
        };
        constexpr int TITLE_TOP = 180;
        constexpr int LEFT = 60;
        constexpr int TOP = 210;
        constexpr int WIDTH = 500;
        constexpr int HEIGHT = 240;
        constexpr int LINE = 20;
        const std::vector<std::string> lines = GUI::SplitTextLines(font, level_.Text2, WIDTH);
        const int shown = std::min(int(lines.size()), HEIGHT / LINE);
        // A backing under the texts: levels with a high grid have blocks
        // where the texts run, and the letters would vanish in them.
        int left = 640;
        int right = 0;
        auto cover = [&](int x, const std::string& text) {
            if (!text.empty()) {
                left = std::min(left, x);
                right = std::max(right, x + font->TextWidth(text));
            }
        };
        cover(Centred(*font, 0, 640, level_.Text1), level_.Text1);
        for (int i = 0; i < shown; ++i) {
            const std::string& line = lines[std::size_t(i)];
            cover(Centred(*font, LEFT, WIDTH, line), line);
        }
        left = std::max(left - MESSAGE_MARGIN, 0);
        right = std::min(right + MESSAGE_MARGIN, 640);
        const int boxBottom = (shown > 0 ? TOP + LINE * (shown - 1) : TITLE_TOP) +
                              font->TextHeight() + MESSAGE_MARGIN;
        const auto backingAlpha =
            std::uint32_t(float(MESSAGE_BACKING >> 24) * std::min(messageTime_, 1.0f));
        const std::uint32_t backing = (MESSAGE_BACKING & 0x00FFFFFFu) | (backingAlpha << 24);
        if (right > left) {
            renderer.SetBlendMode(4);
            renderer.SetTexture(0, nullptr);
            renderer.DrawBox(float(left), float(TITLE_TOP - MESSAGE_MARGIN), float(right - left),
                             float(boxBottom - (TITLE_TOP - MESSAGE_MARGIN)), backing, backing,
                             backing, backing, 0);
        }
        renderer.SetBlendMode(6);
        DrawShadowed(renderer, font, Centred(*font, 0, 640, level_.Text1), TITLE_TOP, level_.Text1,
                     fade(WHITE), fade(BLACK));
        for (int i = 0; i < shown; ++i) {
            const std::size_t n = std::size_t(i);
            DrawShadowed(renderer, font, Centred(*font, LEFT, WIDTH, lines[n]), TOP + LINE * i,
                         lines[n], fade(GREY), fade(BLACK));
        }
    }
    if (currentBlock_.Kind != BlockEmpty && !watching_) {
        const std::string text = BlockDescription(currentBlock_.Kind);
        if (!text.empty()) {
            renderer.SetBlendMode(6);
            DrawShadowed(renderer, font, Centred(*font, 0, 640, text), 10, text, DESCRIPTION,
                         DESCRIPTION_SHADOW);
        }
    }
}

void CGSGame::DrawCounter(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Out %d  In %u/%u", int(level_.Out), unsigned(level_.Arrived),
                  unsigned(level_.Target));
    DrawShadowed(renderer, font, Centred(*font, 200, 240, text), 460, text, WHITE, BLACK);
}

void CGSGame::DrawInventory(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("GUI");
    int y = 0;
    for (std::int32_t kind = 0; kind < BLOCK_KIND_COUNT; ++kind) {
        if (allowance_[kind] == 0) {
            continue;
        }
        const BlockDef* def = BlockCatalogue::Standard().Find(kind, 0);
        if (def == nullptr) {
            continue;
        }
        host_->DrawBlockIcon(renderer, 10.0f, float(y + 10), *def, blockColor_);
        const int w = def->Cell(1, 0).TileType != TILE_NEVER_WRITTEN ? 32 : 16;
        const int h = def->Cell(0, 1).TileType != TILE_NEVER_WRITTEN ? 32 : 16;
        if (font != nullptr) {
            const std::string count = std::to_string(allowance_[kind]);
            renderer.DrawTextScaled(font, float(w + 17), float(y + 17), count, 2.0f, 2.0f, BLACK,
                                    0);
            renderer.DrawTextScaled(font, float(w + 15), float(y + 15), count, 2.0f, 2.0f, WHITE,
                                    0);
        }
        y += h + 32;
    }
}

void CGSGame::DrawPause(Zandrel::XRenderer& renderer) {
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    renderer.DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, VEIL, VEIL, VEIL, VEIL, 0);
    renderer.SetBlendMode(3);
    if (Zandrel::XFont* font = host_->Font("TIG")) {
        const PadInput* pad = host_->Pad();
        const std::string text = pad != nullptr && pad->LastInputFromPad()
                                     ? host_->Text(Texts::PAD_PAUSED)
                                     : std::string("Game Paused - Press P to continue");
        renderer.DrawText(font, float(Centred(*font, 0, 640, text)), 230.0f, text, WHITE, 0);
    }
}

} // namespace TM
