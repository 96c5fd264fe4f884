#include "game/CGSGame.h"

#include "core/Environment.h"
#include "framework/IGameStateManager.h"
#include "game/GameStates.h"
#include "game/Tinmarch.h"
#include "gui/Component.h"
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

// Cells by floor division, so that a point just left of or above the grid
// names a cell outside it rather than the grid's first column or row.
std::int32_t CellOf(std::int32_t pixel) {
    return pixel >= 0 ? pixel / Level::CELL_SIZE : -((-(pixel + 1)) / Level::CELL_SIZE) - 1;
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
    levelNumber_ = 1;
    LoadCurrentLevel();
    SelectFirstBlock();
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

void CGSGame::LoadCurrentLevel() {
    const std::string name = "data/level" + std::to_string(levelNumber_) + ".dat";
    NRV::IO::ByteBuffer bytes = host_->LoadLevelFile(name);
    if (bytes.Empty()) {
        PostStateEvent("App.ChangeState", "GSDone");
        return;
    }
    level_.Load(bytes);
    NRV::Trace::Line("Level.Loaded %d %s", int(levelNumber_), name.c_str());
    level_.StoreUnitStarts();
    std::copy(std::begin(level_.BlockAllowance), std::end(level_.BlockAllowance), allowance_);
    messageTime_ = MESSAGE_SECONDS;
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
    ++levelNumber_;
    LoadCurrentLevel();
    SelectFirstBlock();
    running_ = false;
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

void CGSGame::StopFast() {
    fast_ = false;
    SetCaption(ID_SPEED, ">>");
}

void CGSGame::Update(float seconds) {
    if (!IsOnTop()) {
        return;
    }
    Zandrel::XInput* input = host_->Input();
    auto pressed = [input](int key) { return input != nullptr && input->ReleasedKeyPressed(key); };

    if (pressed(KEY_P)) {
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
        PostStateEvent("App.PushState", "GSOptions( Game=1 )");
        return;
    }
    if (paused_) {
        return;
    }
    if (messageTime_ > 0.0f) {
        messageTime_ = std::max(0.0f, messageTime_ - seconds);
    }
    if (pressed(KEY_N)) {
        NextLevel();
        SetCaption(ID_GO, "Go!");
    }
    if (running_) {
        level_.Update(fast_ ? seconds * 2.0f : seconds);
        if (level_.IsDone()) {
            NextLevel();
            SetCaption(ID_GO, "Go!");
        }
        return;
    }
    if (pressed(KEY_LEFT_BUTTON)) {
        ClickLeft();
    } else if (pressed(KEY_RIGHT_BUTTON)) {
        ClickRight();
    }
}

Point CGSGame::CellUnderMouse() const {
    return {CellOf(mouseWorld_.X), CellOf(mouseWorld_.Y)};
}

void CGSGame::GiveBack(const std::map<Point, std::uint32_t>& removed) {
    for (const auto& [origin, kind] : removed) {
        if (kind < std::uint32_t(BLOCK_KIND_COUNT)) {
            allowance_[kind] += 1;
        }
    }
}

void CGSGame::ClickLeft() {
    if (!mouseOverLevel_) {
        return;
    }
    const Point cell = CellUnderMouse();
    const std::int32_t kind = currentBlock_.Kind;
    if (!level_.CanPlaceBlock(cell.X, cell.Y, currentBlock_, true)) {
        return;
    }
    if (kind != BlockEmpty && Allowance(kind) == 0) {
        NRV::DebugPrint("CGSGame::ClickLeft No block of kind %d left", int(kind));
        return;
    }
    std::map<Point, std::uint32_t> removed;
    level_.PlaceBlock(cell.X, cell.Y, currentBlock_, std::uint32_t(currentVariant_), true, removed);
    host_->PlaySound(kind != BlockEmpty ? "Place" : "Pick");
    GiveBack(removed);
    if (kind != BlockEmpty) {
        allowance_[kind] -= 1;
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
    if (!mouseOverLevel_) {
        return;
    }
    const Point cell = CellUnderMouse();
    const BlockDef* empty = Catalogue().Find(BlockEmpty, 0);
    if (empty == nullptr || !level_.CanPlaceBlock(cell.X, cell.Y, *empty, true)) {
        return;
    }
    host_->PlaySound("Pick");
    std::map<Point, std::uint32_t> removed;
    level_.PlaceBlock(cell.X, cell.Y, *empty, 0, true, removed);
    GiveBack(removed);
}

void CGSGame::OnGoStop(const GUI::OutputEvent&) {
    running_ = !running_;
    SetCaption(ID_GO, running_ ? "Stop" : "Go!");
    if (!running_) {
        level_.ResetForPlay();
        StopFast();
    }
}

void CGSGame::OnSpeed(const GUI::OutputEvent&) {
    fast_ = !fast_;
    SetCaption(ID_SPEED, fast_ ? ">" : ">>");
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
    mouseWorld_ = TruncatedPoint(level_.WindowToWorld({float(event.Param1), float(event.Param2)}));
    mouseOverLevel_ = true;
}

void CGSGame::OnMouseEnteredButton(const GUI::OutputEvent&) {
    mouseOverLevel_ = false;
}

void CGSGame::OnMouseWheel(const GUI::OutputEvent& event) {
    if (!AnyAllowance()) {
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
    if (!paused_) {
        // Centred on the block's first cell and deliberately not snapped to
        // the grid: the cell it lands in is the one under the pointer.
        host_->DrawBlock(renderer, float(mouseWorld_.X - 16), float(mouseWorld_.Y - 16),
                         currentBlock_);
    }
    // Paused, the level's title and hint would lie under the pause line.
    if (!running_ && !paused_) {
        DrawMessages(renderer);
    }
    DrawCounter(renderer);
    DrawInventory(renderer);
    if (paused_) {
        DrawPause(renderer);
    }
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
        renderer.SetBlendMode(6);
        DrawShadowed(renderer, font, Centred(*font, 0, 640, level_.Text1), 180, level_.Text1,
                     fade(WHITE), fade(BLACK));
        constexpr int LEFT = 60;
        constexpr int TOP = 210;
        constexpr int WIDTH = 500;
        constexpr int HEIGHT = 240;
        constexpr int LINE = 20;
        const std::vector<std::string> lines = GUI::SplitTextLines(font, level_.Text2, WIDTH);
        for (std::size_t i = 0; i < lines.size() && int(i + 1) * LINE <= HEIGHT; ++i) {
            DrawShadowed(renderer, font, Centred(*font, LEFT, WIDTH, lines[i]), TOP + LINE * int(i),
                         lines[i], fade(GREY), fade(BLACK));
        }
    }
    if (currentBlock_.Kind != BlockEmpty) {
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
        const std::string text = "Game Paused - Press P to continue";
        renderer.DrawText(font, float(Centred(*font, 0, 640, text)), 230.0f, text, WHITE, 0);
    }
}

} // namespace TM
